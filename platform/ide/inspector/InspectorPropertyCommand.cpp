/*
 * Wraps a published-property change of several objects as one undo step and keeps a form's
 * SaveProps list in line with its unstored properties. The constructor snapshots each object's
 * current value and, for a form, its whole SaveProps list, so it must run before anything is
 * written; redo and undo then write through the same property path and both call the change
 * callback.
 */
#include "InspectorPropertyCommand.h"

#include "PropertyPath.h"

#include "platform/core/PublishedProperties.h"
#include "platform/ide/project/ScriptFormBase.h"

namespace quenvaris::platform {

void syncSaveProp(QObject *object, const QString &path)
{
    auto *form = qobject_cast<TScriptForm *>(object);
    // Only a form's own top-level property has a SaveProps entry; a path such as "Font.Size" leads
    // into a sub-object and is skipped.
    if (!form || path.contains(u'.'))
        return;
    const auto property = publishedProperty(form->metaObject(), path);
    // Stored properties are written to form files as properties, so only unstored ones are copied
    // into SaveProps.
    if (!property || property->isStored())
        return;
    form->setSaveProp(QString::fromLatin1(property->name()), valueAsDefaultText(form, *property));
}

QString propertyChangeText(const QString &path)
{
    return QStringLiteral("Change %1").arg(path);
}

InspectorPropertyCommand::InspectorPropertyCommand(const QList<QObject *> &objects,
                                                   const QString &path, const QVariant &value,
                                                   std::function<void()> changed,
                                                   QUndoCommand *parent)
    : QUndoCommand(propertyChangeText(path), parent)
    , m_path(path)
    , m_value(value)
    , m_changed(std::move(changed))
{
    for (QObject *object : objects) {
        auto *form = qobject_cast<TScriptForm *>(object);
        m_targets.push_back(
            {object, readPropertyPath(object, path), form ? form->SaveProps() : QStringList()});
    }
}

void InspectorPropertyCommand::redo()
{
    // Reset on each redo so succeeded reflects the latest run; error keeps only the message of the
    // last setter that threw.
    m_succeeded = true;
    m_error.clear();
    for (const Target &target : m_targets) {
        // A QPointer turns null when its object is destroyed, so targets deleted since the
        // snapshot are skipped.
        if (!target.object)
            continue;
        try {
            if (writePropertyPath(target.object, m_path, m_value))
                syncSaveProp(target.object, m_path);
            else
                m_succeeded = false;
        } catch (const std::exception &e) {
            // A setter that refuses the value (a name already taken); undo stacks have no place for
            // exceptions.
            m_succeeded = false;
            m_error = QString::fromUtf8(e.what());
        }
    }
    if (m_changed)
        m_changed();
}

void InspectorPropertyCommand::undo()
{
    for (const Target &target : m_targets) {
        if (!target.object)
            continue;
        try {
            writePropertyPath(target.object, m_path, target.oldValue);
            if (auto *form = qobject_cast<TScriptForm *>(target.object.data()))
                form->setSaveProps(target.oldSaveProps);
        } catch (const std::exception &e) {
            qWarning("Cannot put back %s: %s", qPrintable(m_path), e.what());
        }
    }
    if (m_changed)
        m_changed();
}

} // namespace quenvaris::platform
