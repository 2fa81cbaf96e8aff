#pragma once

#include "DemoForm.h"

#include "platform/ide/project/ScriptLanguage.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace quenvaris::demos {

// One demo project: a new project of the dialect whose form the design function fills and
// whose form unit gets the script routines the form's events name.
struct Demo
{
    QString name; // the project's folder and file name
    platform::TScriptLanguage language;
    QString caption;
    QSize clientSize;
    std::function<void(DemoForm &)> design;
    QString routines; // script text added to the form unit, lines ending in CR LF
};

Demo trackerDemo();
Demo systemMonitorDemo();

// Parts that both demos lay out alike.
namespace layout {
// The header band across the top of the form with its title and subtitle.
QWidget *header(DemoForm &f, const QString &title, const QString &subtitle, TColor from,
                TColor to);
// The page below the header that holds the cards.
runtime::TMyPanel *page(DemoForm &f);
// A white card with its title in small capitals at the top left.
runtime::TMyPanel *card(DemoForm &f, const QString &name, QWidget *parent, int left, int top,
                        int width, int height, const QString &title);
// A card for a chart: in the colour of the chart's own margin, so that the chart fills it.
runtime::TMyPanel *chartCard(DemoForm &f, const QString &name, QWidget *parent, int left,
                             int top, int width, int height, const QString &title);
} // namespace layout

} // namespace quenvaris::demos
