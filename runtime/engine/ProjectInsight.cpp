#include "ProjectInsight.h"

#include "runtime/engine/MyApplication.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/core/Component.h"
#include "platform/ide/IDEEngine.h"
#include "platform/script/ScriptEngine.h"

#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

namespace quenvaris::runtime {

using platform::Component;
using platform::TIDEProjectFile;
using platform::script::InsightEntry;
using platform::script::ScriptEngine;

namespace {

const QString ApplicationName = QStringLiteral("MyApplication");

// The components a script reaches by name: not the unnamed sub-objects of a device.
void collectComponents(Component *owner, QList<Component *> &into)
{
    for (Component *component : owner->components()) {
        if (component->isSubComponent() || component->name().isEmpty())
            continue;
        into << component;
        collectComponents(component, into);
    }
}

// Methods that Qt's own classes declare (deleteLater, close) are no part of the scripts' object
// model.
void dropQtMethods(QList<InsightEntry> &entries)
{
    static const QSet<QString> qtMethods = [] {
        QSet<QString> names;
        const QMetaObject *meta = &QWidget::staticMetaObject;
        for (int i = 0; i < meta->methodCount(); ++i)
            names.insert(QString::fromLatin1(meta->method(i).name()));
        return names;
    }();
    entries.removeIf([](const InsightEntry &entry) {
        return entry.kind == InsightEntry::Kind::Method && qtMethods.contains(entry.name);
    });
}

QList<Component *> formComponents(const TIDEProjectFile *file)
{
    QList<Component *> components;
    if (file && file->IsForm())
        collectComponents(file->Form(), components);
    return components;
}

// The dotted names written before the place ("MainForm.Led1." -> MainForm, Led1), and the column at
// which the first of them starts.
QStringList chainBefore(const QString &text, int line, int column, int *chainColumn)
{
    const QStringList lines = text.split(u'\n');
    if (line < 1 || line > lines.size())
        return {};
    const QString before = lines.at(line - 1).left(std::max(column - 1, 0));
    static const QRegularExpression chain(
        QStringLiteral("((?:[A-Za-z_][A-Za-z0-9_]*\\s*\\.\\s*)+)[A-Za-z0-9_]*$"));
    const QRegularExpressionMatch match = chain.match(before);
    if (!match.hasMatch())
        return {};
    *chainColumn = int(match.capturedStart(1)) + 1;
    QStringList names;
    for (const QString &part : match.captured(1).split(u'.', Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    }
    return names;
}

} // namespace

QList<InsightEntry> ProjectInsight::namesInScope(const TIDEProjectFile *unit, int line,
                                                 int column) const
{
    QList<InsightEntry> entries = collect(unit, line, column);
    dropQtMethods(entries);
    return entries;
}

QList<InsightEntry> ProjectInsight::collect(const TIDEProjectFile *unit, int line, int column) const
{
    if (!m_engine || !unit)
        return {};
    ScriptEngine scripts;
    const TIDEProjectFile *formOfClass = nullptr;
    for (const auto &file : m_engine->Files()) {
        scripts.setUnit(file->UnitName,
                        file->Language == platform::slBasic ? platform::script::Dialect::Basic
                                                            : platform::script::Dialect::Pascal,
                        file->Script);
    }
    QHash<QString, const TIDEProjectFile *> formFiles;
    for (const auto &file : m_engine->Files()) {
        const auto directive = scripts.formDirective(file->UnitName);
        if (!directive)
            continue;
        formFiles.insert(directive->className.toLower(), file.get());
        scripts.host().addClass(directive->className, &TZELScriptForm::staticMetaObject, {});
        QHash<QString, const QMetaObject *> components;
        for (Component *component : formComponents(file.get()))
            components.insert(component->name(), component->object()->metaObject());
        scripts.host().setClassComponents(directive->className, components);
    }

    int chainColumn = 0;
    const QStringList chain = chainBefore(unit->Script, line, column, &chainColumn);
    if (chain.size() == 1 && chain.front().compare(ApplicationName, Qt::CaseInsensitive) == 0)
        return platform::script::CodeInsight::membersOf(&TMyApplication::staticMetaObject);

    QList<InsightEntry> entries = scripts.namesInScope(unit->UnitName, line, column);
    if (chain.size() == 1) {
        // A form's members include its components.
        const QString &first = chain.front();
        if (first.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0
            || first.compare(QLatin1String("Me"), Qt::CaseInsensitive) == 0)
            formOfClass = unit;
        const QList<InsightEntry> before = formOfClass ? QList<InsightEntry>()
                                                       : scripts.namesInScope(unit->UnitName, line,
                                                                              chainColumn);
        for (const InsightEntry &entry : before) {
            if (entry.name.compare(first, Qt::CaseInsensitive) == 0) {
                formOfClass = formFiles.value(entry.type.toLower());
                break;
            }
        }
        for (Component *component : formComponents(formOfClass))
            entries << InsightEntry{component->name(), InsightEntry::Kind::Variable,
                                    component->className(), component->object()->metaObject()};
        return entries;
    }
    if (!chain.isEmpty())
        return entries;
    // Components are known to the script engine by their names in small letters.
    for (Component *component : formComponents(unit)) {
        for (InsightEntry &entry : entries) {
            if (entry.kind == InsightEntry::Kind::Variable
                && entry.name.compare(component->name(), Qt::CaseInsensitive) == 0)
                entry.name = component->name();
        }
    }
    entries << InsightEntry{ApplicationName, InsightEntry::Kind::Variable,
                            QStringLiteral("TMyApplication"), &TMyApplication::staticMetaObject};
    return entries;
}

} // namespace quenvaris::runtime
