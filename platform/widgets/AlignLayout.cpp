/*
 * Keeps the aligned TControl children of a widget docked to its edges. watchParentForAlignment
 * attaches one AlignWatcher to a parent as an event filter and finds it again by its object name.
 * On each resize of the parent the watcher passes the new size to every direct TControl child and
 * then runs alignControls. That function makes passes in the order top, bottom, left, right,
 * client, and each control takes a strip from the remaining client rectangle in child order.
 */
#include "AlignLayout.h"

#include "Control.h"

#include <QEvent>
#include <QResizeEvent>

#include <array>

namespace quenvaris::platform {

namespace {

// This object name is how watchParentForAlignment detects an existing watcher among the parent's
// direct children.
const char *const watcherName = "quenvaris_align_watcher";

class AlignWatcher : public QObject
{
public:
    // As a child of the watched widget, the watcher is deleted together with it under QObject
    // ownership.
    explicit AlignWatcher(QWidget *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(watcherName));
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent()) {
            auto *widget = static_cast<QWidget *>(watched);
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            // Every direct TControl child is told the new size, aligned or not, before the docking
            // pass runs.
            for (QObject *child : widget->children()) {
                if (auto *control = qobject_cast<TControl *>(child))
                    control->parentResized(size);
            }
            alignControls(widget);
        }
        // Returning false lets the resize still reach the parent widget.
        return false;
    }
};

} // namespace

void watchParentForAlignment(QWidget *parent)
{
    // Null parents and parents that already have a watcher are skipped, so repeated calls install
    // only one filter.
    if (!parent || parent->findChild<QObject *>(QLatin1String(watcherName),
                                                Qt::FindDirectChildrenOnly))
        return;
    new AlignWatcher(parent);
}

void alignControls(QWidget *parent)
{
    if (!parent)
        return;
    // Example: a 200x100 contents rect with a top control 20 high and a bottom one 10 high leaves
    // the client rect from y 20 to 89, which an alClient control then fills as 200x70.
    QRect client = parent->contentsRect();
    constexpr std::array order{TControl::alTop, TControl::alBottom, TControl::alLeft,
                               TControl::alRight, TControl::alClient};
    for (TControl::TAlign align : order) {
        for (QObject *child : parent->children()) {
            auto *control = qobject_cast<TControl *>(child);
            if (!control || control->Align() != align || !control->Visible())
                continue;
            // With AlignWithMargins the control keeps its margins free on every side.
            QMargins m;
            if (control->AlignWithMargins()) {
                const TMargins *margins = control->Margins();
                m = QMargins(margins->Left(), margins->Top(), margins->Right(), margins->Bottom());
            }
            // Margins enlarge the slot: a top control 20 high with margins of 3 takes 26 rows and
            // is placed at 3,3 with the client width less 6.
            const int h = control->height() + m.top() + m.bottom();
            const int w = control->width() + m.left() + m.right();
            QRect r;
            switch (align) {
            case TControl::alTop:
                r = QRect(client.left(), client.top(), client.width(), h);
                client.setTop(client.top() + r.height());
                break;
            case TControl::alBottom:
                r = QRect(client.left(), client.bottom() + 1 - h, client.width(), h);
                client.setBottom(r.top() - 1);
                break;
            case TControl::alLeft:
                r = QRect(client.left(), client.top(), w, client.height());
                client.setLeft(client.left() + r.width());
                break;
            case TControl::alRight:
                r = QRect(client.right() + 1 - w, client.top(), w, client.height());
                client.setRight(r.left() - 1);
                break;
            default:
                r = client;
                break;
            }
            r = r.marginsRemoved(m);
            // Margins wider than the slot would give negative sizes, so these are clamped to zero.
            r.setWidth(qMax(0, r.width()));
            r.setHeight(qMax(0, r.height()));
            // Setting the geometry only when it differs avoids needless move and resize events on
            // the child.
            if (control->geometry() != r)
                control->setGeometry(r);
        }
    }
}

} // namespace quenvaris::platform
