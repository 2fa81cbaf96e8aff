#pragma once

// A project whose form binds every event that the form and every control of the palette
// publish, each to a handler of the event's own signature that writes "Control.Event" when it
// runs (context menus and gestures handled, drags accepted).

#include "runtime/controls/ControlEvents.h"
#include "runtime/engine/EventTable.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/core/Component.h"

#include <QMap>
#include <QString>
#include <QWidget>

namespace quenvaris::testing {

struct EveryEventProject
{
    QString mainUnit;
    QString formUnit;
    QString form;
    // The control's name for each class placed, "Form2" for the form.
    QMap<QString, const QMetaObject *> controls;
};

inline QString everyEventHandler(const QString &control, const runtime::ControlEvent &event)
{
    QString body = QStringLiteral("  WriteLn('%1.%2');\r\n").arg(control, event.name);
    if (event.parameters.contains(QLatin1String("var Handled")))
        body += QStringLiteral("  Handled := True;\r\n");
    if (event.parameters.contains(QLatin1String("var Accept")))
        body += QStringLiteral("  Accept := True;\r\n");
    return QStringLiteral("procedure %1%2(%3);\r\nbegin\r\n%4end;\r\n\r\n")
        .arg(control, event.name, event.parameters, body);
}

inline EveryEventProject everyEventProject()
{
    using namespace quenvaris::runtime;
    EveryEventProject p;
    QString handlers;
    QString controls;
    QStringList formEvents;
    int placed = 0;
    for (const QMetaObject *meta : eventTableClasses()) {
        const QList<ControlEvent> events = publishedControlEvents(meta);
        if (meta == &TZELScriptForm::staticMetaObject) {
            for (const ControlEvent &event : events) {
                formEvents << QStringLiteral("    '%1=Form2%1'").arg(event.name);
                handlers += everyEventHandler(QStringLiteral("Form2"), event);
            }
            p.controls.insert(QStringLiteral("Form2"), meta);
            continue;
        }
        if (events.isEmpty() || !meta->inherits(&QWidget::staticMetaObject))
            continue;
        const QString name = platform::Component::classNameOf(meta).mid(1) + QLatin1Char('1');
        p.controls.insert(name, meta);
        QString assigned;
        for (const ControlEvent &event : events) {
            assigned += QStringLiteral("    %1 = %2%1\r\n").arg(event.name, name);
            handlers += everyEventHandler(name, event);
        }
        controls += QStringLiteral("  object %1: %2\r\n    Left = %3\r\n    Top = %4\r\n"
                                   "    Width = 120\r\n    Height = 60\r\n%5  end\r\n")
                        .arg(name, platform::Component::classNameOf(meta))
                        .arg(10 + (placed % 4) * 130)
                        .arg(10 + (placed / 4) * 70)
                        .arg(assigned);
        ++placed;
    }
    p.form = QStringLiteral("object Form2: TZELScriptForm\r\n  Caption = 'Every event'\r\n"
                            "  ClientHeight = 240\r\n  ClientWidth = 540\r\n"
                            "  SaveEvents.Strings = (\r\n%1)\r\n%2end\r\n")
                 .arg(formEvents.join(QStringLiteral("\r\n")), controls);
    p.formUnit = QStringLiteral("{$FORM TForm2, Unit2.form}\r\n\r\n") + handlers
                 + QStringLiteral("begin\r\nend;\r\n");
    p.mainUnit = QStringLiteral("uses Unit2;\r\nvar F: TForm2;\r\nbegin\r\n"
                                "  F := TForm2.Create(MyApplication);\r\n  F.Show;\r\nend;\r\n");
    return p;
}

} // namespace quenvaris::testing
