/*
 * Answers code insight for the unit being edited. It loads every project unit's current text into
 * a fresh script engine and declares each form directive's class as a TZELScriptForm carrying the
 * components of its design form. The chain of names before the cursor decides what is returned:
 * MyApplication gives only the application's members, and a single name gives the engine's names
 * plus the components of the form that name stands for. With no chain, component names get back
 * their designed case and MyApplication is appended. In every case, methods declared by QWidget or
 * its bases are dropped at the end.
 */
#include "ProjectInsight.h"

#include "runtime/engine/MyApplication.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/core/Component.h"
#include "platform/ide/IDEEngine.h"
#include "platform/script/ScriptEngine.h"

#include <QHash>
#include <QMetaMethod>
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
    // Depth-first: each named component is followed by its own named components. A skipped
    // sub-component or unnamed component takes its children with it.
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
    // Built once from QWidget's meta-object, whose method list includes the methods of its bases,
    // such as QObject's deleteLater.
    static const QSet<QString> qtMethods = [] {
        QSet<QString> names;
        const QMetaObject *meta = &QWidget::staticMetaObject;
        for (int i = 0; i < meta->methodCount(); ++i)
            names.insert(QString::fromLatin1(meta->method(i).name()));
        return names;
    }();
    entries.removeIf([](const InsightEntry &entry) {
        // Only methods are dropped; a variable or property with one of these names stays.
        return entry.kind == InsightEntry::Kind::Method && qtMethods.contains(entry.name);
    });
}

QList<Component *> formComponents(const TIDEProjectFile *file)
{
    QList<Component *> components;
    // A null file, or a unit without a design form, gives an empty list.
    if (file && file->IsForm())
        collectComponents(file->Form(), components);
    return components;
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
    // Without an engine or a unit, nothing is in scope.
    if (!m_engine || !unit)
        return {};
    ScriptEngine scripts;
    const TIDEProjectFile *formOfClass = nullptr;
    // Every unit's text is loaded before any form directive is read from this engine.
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
        // Keyed in lower case, so a variable's type found below matches however its case was
        // written.
        formFiles.insert(directive->className.toLower(), file.get());
        scripts.host().addClass(directive->className, &TZELScriptForm::staticMetaObject, {});
        QHash<QString, const QMetaObject *> components;
        for (Component *component : formComponents(file.get()))
            components.insert(component->name(), component->object()->metaObject());
        scripts.host().setClassComponents(directive->className, components);
    }

    int chainColumn = 0;
    const QStringList chain
        = platform::script::dottedNamesBefore(unit->Script, line, column, &chainColumn);
    // For example, "myapplication." gives the chain ["myapplication"], and the answer is
    // TMyApplication's members alone, without the unit's own names.
    if (chain.size() == 1 && chain.front().compare(ApplicationName, Qt::CaseInsensitive) == 0)
        return platform::script::CodeInsight::membersOf(&TMyApplication::staticMetaObject);

    QList<InsightEntry> entries = scripts.namesInScope(unit->UnitName, line, column);
    if (chain.size() == 1) {
        // A form's members include its components.
        const QString &first = chain.front();
        // Self or Me stands for the unit being edited, whose design form supplies the components.
        if (first.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0
            || first.compare(QLatin1String("Me"), Qt::CaseInsensitive) == 0)
            formOfClass = unit;
        // Otherwise, the names in scope just before the chain's start are searched for the chain's
        // name, and that name's declared type picks the form file. For example, a variable "Form2"
        // of type TForm2 makes "Form2." list TForm2's design components.
        const QList<InsightEntry> before = formOfClass ? QList<InsightEntry>()
                                                       : scripts.namesInScope(unit->UnitName, line,
                                                                              chainColumn);
        for (const InsightEntry &entry : before) {
            if (entry.name.compare(first, Qt::CaseInsensitive) == 0) {
                formOfClass = formFiles.value(entry.type.toLower());
                break;
            }
        }
        // A null or non-form file adds nothing, so an unknown name gives only the engine's
        // entries.
        for (Component *component : formComponents(formOfClass))
            entries << InsightEntry{component->name(), InsightEntry::Kind::Variable,
                                    component->className(), component->object()->metaObject()};
        return entries;
    }
    // A chain longer than one name is answered by the script engine alone.
    if (!chain.isEmpty())
        return entries;
    // Components are known to the script engine by their names in small letters.
    QHash<QString, QString> componentNames;
    for (Component *component : formComponents(unit))
        componentNames.insert(component->name().toLower(), component->name());
    if (!componentNames.isEmpty()) {
        // Only variables are renamed. For example, an entry "button1" becomes "Button1" when the
        // form has a component named that way.
        for (InsightEntry &entry : entries) {
            if (entry.kind != InsightEntry::Kind::Variable)
                continue;
            const auto name = componentNames.constFind(entry.name.toLower());
            if (name != componentNames.cend())
                entry.name = *name;
        }
    }
    // Appended last, so it is offered in every unit even when the unit never names it.
    entries << InsightEntry{ApplicationName, InsightEntry::Kind::Variable,
                            QStringLiteral("TMyApplication"), &TMyApplication::staticMetaObject};
    return entries;
}

} // namespace quenvaris::runtime
