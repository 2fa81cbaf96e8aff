#include "TitleRoom.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace quenvaris::platform {

namespace {

// Title bars draw their text bold, often in a larger font than the window's own, and keep a
// few pixels free at its ends.
constexpr qreal titleFontScale = 1.25;
constexpr int textMargins = 16;

} // namespace

void keepTitleWhole(QWidget *window)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    // Window managers put their own buttons on a dialog's title bar, often all of them.
    bar.titleBarFlags = window->windowFlags() | Qt::WindowSystemMenuHint
                        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    bar.titleBarState = 0;
    const int probeWidth = 2000;
    bar.rect = QRect(0,
                     0,
                     probeWidth,
                     window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    const QRect label = window->style()->subControlRect(QStyle::CC_TitleBar,
                                                        &bar,
                                                        QStyle::SC_TitleBarLabel,
                                                        window);
    QFont titleFont = window->font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * titleFontScale);
    else
        titleFont.setPixelSize(qRound(titleFont.pixelSize() * titleFontScale));
    const int text = QFontMetrics(titleFont).horizontalAdvance(bar.text) + textMargins;
    const int needed = text + (probeWidth - label.width());
    // A minimum width set here stays; the layout still sets the minimum height.
    window->setMinimumWidth(qMax(window->minimumSizeHint().width(), needed));
}

} // namespace quenvaris::platform
