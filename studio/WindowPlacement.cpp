/*
 * Centres a top-level window over another window, or over the primary screen without one, and
 * keeps it inside that screen's available area.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quenvaris::studio {

void centreOn(QWidget *window, const QWidget *over)
{
    // The size it will have on screen: its own, but never below what its layout needs.
    if (window->testAttribute(Qt::WA_Resized))
        window->resize(window->size().expandedTo(window->minimumSizeHint()));
    else
        window->adjustSize();
    // No screen leaves an invalid area, and then the window is only centred, without clamping.
    QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(over ? over->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // Right and bottom are clamped before left and top, so a window larger than the area keeps
        // its top-left corner on screen.
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    window->move(frame.topLeft());
}

} // namespace quenvaris::studio
