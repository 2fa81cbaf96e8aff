/*
 * Builds, as text, a two-unit script project in Pascal or Basic. Its form places one instance of
 * each widget class from the event table and binds every published event of the form and of each
 * control to a generated handler. everyEventHandler turns one event into the studio's handler
 * stub, with a body that prints "Control.Event" and sets any var Handled or var Accept to True.
 * everyEventProject collects these handlers into the form unit, lays the controls out on a grid in
 * the form text and writes the matching main unit. writeEveryEventProject then stores everything
 * through any folder type that offers write.
 */
#pragma once

// A project whose form binds every event that the form and every control of the palette
// publish, each to a handler of the event's own signature, as the studio writes it, that writes
// "Control.Event" when it runs (context menus and gestures handled, drags accepted).

#include "runtime/controls/ControlEvents.h"
#include "runtime/engine/EventTable.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/core/Component.h"
#include "platform/ide/hooks/PublishedEvents.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace quenvaris::testing {

struct EveryEventProject
{
    // Script of Unit1, which creates TForm2 owned by MyApplication and shows it.
    QString mainUnit;
    // Script of Unit2: the form directive followed by every handler, in event-table order.
    QString formUnit;
    // Text of Unit2.form, holding the form's SaveEvents list and one object block per placed
    // control.
    QString form;
    QString extension; // of the units: "pascal" or "basic"
    // The control's name for each class placed, "Form2" for the form.
    QMap<QString, const QMetaObject *> controls;
};

// The handler as the studio's Events tab writes it, with a body that says it ran.
inline QString everyEventHandler(platform::TScriptLanguage language,
                                 const QString &control,
                                 const runtime::ControlEvent &event)
{
    // Pascal quotes strings with ' and ends statements with ;, while Basic uses " and no
    // terminator. For example, the Pascal body line is "  WriteLn('MyLed1.OnClick');".
    const bool pascal = language == platform::slPascal;
    const QString quote = pascal ? QStringLiteral("'") : QStringLiteral("\"");
    QString body = QStringLiteral("  WriteLn(%1%2.%3%1)%4\r\n")
                       .arg(quote, control, event.name, pascal ? QStringLiteral(";") : QString());
    // Only events whose parameters include var Handled or var Accept get the assignment, written
    // as "Handled := True;" in Pascal and "Handled = True" in Basic.
    for (const char *set : {"Handled", "Accept"}) {
        if (event.parameters.contains(QStringLiteral("var %1").arg(QLatin1String(set))))
            body += QStringLiteral("  %1 %2 True%3\r\n")
                        .arg(QLatin1String(set),
                             pascal ? QStringLiteral(":=") : QStringLiteral("="),
                             pascal ? QStringLiteral(";") : QString());
    }
    // The handler name joins the control and event names: control MyLed1 and an event named
    // OnClick give MyLed1OnClick.
    const QString stub = platform::handlerStub(language,
                                               control + event.name,
                                               event.parameters,
                                               QStringLiteral("\r\n"));
    // The stub's one body line, indented and empty, gives way to the body.
    const QString emptyBody = QStringLiteral("\r\n  \r\n");
    // at points just past the first CRLF of the marker, so the stub keeps that line break. The
    // splice then resumes after the whole six-character marker, so the body, which ends in its own
    // CRLF, replaces the indented empty line.
    const qsizetype at = stub.indexOf(emptyBody) + 2;
    // An extra CRLF follows each handler, so the handlers in formUnit stay apart from one another.
    return stub.left(at) + body + stub.mid(at + emptyBody.size() - 2) + QStringLiteral("\r\n");
}

inline EveryEventProject everyEventProject(platform::TScriptLanguage language)
{
    using namespace quenvaris::runtime;
    EveryEventProject p;
    QString handlers;
    QString controls;
    QStringList formEvents;
    int placed = 0;
    for (const QMetaObject *meta : eventTableClasses()) {
        const QList<ControlEvent> events = publishedControlEvents(meta);
        // The form gets no object block of its own; its events go into the SaveEvents list as
        // 'Event=Form2Event' pairs.
        if (meta == &TZELScriptForm::staticMetaObject) {
            for (const ControlEvent &event : events) {
                formEvents << QStringLiteral("    '%1=Form2%1'").arg(event.name);
                handlers += everyEventHandler(language, QStringLiteral("Form2"), event);
            }
            p.controls.insert(QStringLiteral("Form2"), meta);
            continue;
        }
        // A class with no events, or one that is not a widget, is neither placed on the form nor
        // given handlers.
        if (events.isEmpty() || !meta->inherits(&QWidget::staticMetaObject))
            continue;
        // The control name drops the class's first letter and adds 1, so TMyLed becomes MyLed1.
        const QString name = platform::Component::classNameOf(meta).mid(1) + QLatin1Char('1');
        p.controls.insert(name, meta);
        QString assigned;
        for (const ControlEvent &event : events) {
            assigned += QStringLiteral("    %1 = %2%1\r\n").arg(event.name, name);
            handlers += everyEventHandler(language, name, event);
        }
        // Controls are laid out four to a row, 130 pixels apart across and 70 down. The fifth one
        // placed (placed = 4) sits at Left 10, Top 80.
        controls += QStringLiteral("  object %1: %2\r\n    Left = %3\r\n    Top = %4\r\n"
                                   "    Width = 120\r\n    Height = 60\r\n%5  end\r\n")
                        .arg(name, platform::Component::classNameOf(meta))
                        .arg(10 + (placed % 4) * 130)
                        .arg(10 + (placed / 4) * 70)
                        .arg(assigned);
        ++placed;
    }
    // The SaveEvents entries are joined with CRLF and no trailing break, so the closing
    // parenthesis follows the last entry directly.
    p.form = QStringLiteral("object Form2: TZELScriptForm\r\n  Caption = 'Every event'\r\n"
                            "  ClientHeight = 240\r\n  ClientWidth = 540\r\n"
                            "  SaveEvents.Strings = (\r\n%1)\r\n%2end\r\n")
                 .arg(formEvents.join(QStringLiteral("\r\n")), controls);
    if (language == platform::slPascal) {
        // The Pascal form unit ends with an empty begin/end block; the Basic unit has none.
        p.formUnit = QStringLiteral("{$FORM TForm2, Unit2.form}\r\n\r\n") + handlers
                     + QStringLiteral("begin\r\nend;\r\n");
        p.mainUnit = QStringLiteral("uses Unit2;\r\nvar F: TForm2;\r\nbegin\r\n"
                                    "  F := TForm2.Create(MyApplication);\r\n  F.Show;\r\n"
                                    "end;\r\n");
    } else {
        p.formUnit = QStringLiteral("#FORM TForm2, Unit2.form\r\n\r\n") + handlers;
        p.mainUnit = QStringLiteral("USES Unit2\r\nDIM F AS TForm2\r\n"
                                    "F = TForm2.Create(MyApplication)\r\nF.Show\r\n");
    }
    // The extension also decides which Language number writeEveryEventProject writes.
    p.extension = language == platform::slPascal ? QStringLiteral("pascal")
                                                 : QStringLiteral("basic");
    return p;
}

// Names a test case of each dialect.
inline std::string dialectCaseName(const ::testing::TestParamInfo<platform::TScriptLanguage> &info)
{
    // Gives gtest readable case suffixes instead of parameter indices.
    return info.param == platform::slPascal ? "Pascal" : "Basic";
}

// Writes the project into the folder; answers the project file's path.
template<class Folder>
QString writeEveryEventProject(Folder &dir, const EveryEventProject &p)
{
    const QString unit1 = QStringLiteral("Unit1.") + p.extension;
    const QString unit2 = QStringLiteral("Unit2.") + p.extension;
    dir.write(unit1, p.mainUnit.toUtf8());
    dir.write(unit2, p.formUnit.toUtf8());
    dir.write(QStringLiteral("Unit2.form"), p.form.toUtf8());
    // The number is 1 for Basic and 0 for Pascal, and it is written for both units because they
    // share one dialect.
    const int language = p.extension == QLatin1String("basic") ? 1 : 0;
    // Answers what dir.write returns for the project file.
    return dir.write(QStringLiteral("Every.IoT"),
                     QStringLiteral("[Files]\r\nFile1=%1\r\nLanguage1=%3\r\nFile2=%2\r\n"
                                    "Language2=%3\r\nFileCount=2\r\nMainUnit=Unit1\r\n")
                         .arg(unit1, unit2)
                         .arg(language)
                         .toUtf8());
}

} // namespace quenvaris::testing
