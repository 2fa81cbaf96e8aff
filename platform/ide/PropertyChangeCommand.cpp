/*
 * An undoable command that sets one property path to one value on several objects at once. The
 * constructor records each object's current value, redo writes the new value to all of them, and
 * undo writes each recorded value back. Both end by calling the optional changed callback.
 */
#include "PropertyChangeCommand.h"

#include "PropertyPath.h"

namespace quenvaris::platform {

QString propertyChangeText(const QString &path)
{
    return QStringLiteral("Change %1").arg(path);
}

PropertyChangeCommand::PropertyChangeCommand(const QList<QObject *> &objects, const QString &path,
                                             const QVariant &value,
                                             std::function<void()> changed,
                                             QUndoCommand *parent)
    : QUndoCommand(propertyChangeText(path), parent)
    , m_path(path)
    , m_value(value)
    , m_changed(std::move(changed))
{
    // Old values are read here, so the command must be built before anything changes the property;
    // otherwise undo would restore the already-changed value.
    for (QObject *object : objects)
        m_targets.push_back({object, readPropertyPath(object, path)});
}

void PropertyChangeCommand::redo()
{
    // Every target is still attempted after a failed write. m_succeeded ends false if any write
    // reports failure, and a target with a null object is skipped.
    m_succeeded = true;
    for (const Target &target : m_targets) {
        if (target.object && !writePropertyPath(target.object, m_path, m_value))
            m_succeeded = false;
    }
    if (m_changed)
        m_changed();
}

void PropertyChangeCommand::undo()
{
    for (const Target &target : m_targets) {
        if (!target.object)
            continue;
        // Each write back is guarded on its own, so one object that throws only logs a warning and
        // the remaining objects are still restored.
        try {
            writePropertyPath(target.object, m_path, target.oldValue);
        } catch (const std::exception &e) {
            qWarning("Cannot put back %s: %s", qPrintable(m_path), e.what());
        }
    }
    if (m_changed)
        m_changed();
}

} // namespace quenvaris::platform
