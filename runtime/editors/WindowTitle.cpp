#include "WindowTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace quenvaris::runtime {

void widenToShowTitle(QWidget *window)
{
    QString caption = window->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty())
        caption += QStringLiteral(" \u2014 ") + program;
    // Title bars use a bold face of about the application's size; the icon and the three
    // buttons take about 130 pixels more.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) + 130;
    window->setMinimumWidth(qMax(window->minimumWidth(), wanted));
    if (window->width() < wanted)
        window->resize(wanted, window->height());
}

} // namespace quenvaris::runtime
