#include "TabOrder.h"

#include "platform/core/Component.h"
#include "platform/streaming/StoredTabOrder.h"

#include <QWidget>

#include <algorithm>

namespace quenvaris::runtime {

namespace {

void appendInTabOrder(QWidget *container, QList<QWidget *> &chain)
{
    QList<QWidget *> controls;
    for (QObject *child : container->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && platform::Component::fromObject(widget))
            controls << widget;
    }
    std::stable_sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) {
        return platform::beforeInTabOrder(platform::Component::fromObject(a),
                                          platform::Component::fromObject(b));
    });
    for (QWidget *control : controls) {
        chain << control;
        appendInTabOrder(control, chain);
    }
}

bool isTabStop(const QWidget *control)
{
    return control->focusPolicy() & Qt::TabFocus;
}

// Whether Tab already goes from `previous` (and the widgets inside it) to `control`. Forms are
// mostly read in their tab order already, and Qt's reordering walks the whole focus chain on
// each call: with thousands of controls, calling it for every pair takes seconds.
bool followsInFocusChain(QWidget *previous, QWidget *control)
{
    QWidget *window = previous->window();
    for (QWidget *next = previous->nextInFocusChain(); next && next != previous;
         next = next->nextInFocusChain()) {
        if (next == control)
            return true;
        if (next == window || next->window() != window)
            return false;
        if (!previous->isAncestorOf(next) && isTabStop(next))
            return false;
    }
    return false;
}

} // namespace

QList<QWidget *> tabOrderChain(QWidget *form)
{
    QList<QWidget *> chain;
    if (form)
        appendInTabOrder(form, chain);
    return chain;
}

void focusFirstControl(QWidget *form)
{
    const QList<QWidget *> chain = tabOrderChain(form);
    QWidget *previous = nullptr;
    for (QWidget *control : chain) {
        if (!isTabStop(control))
            continue;
        if (previous && !followsInFocusChain(previous, control))
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    const auto first = std::find_if(chain.begin(), chain.end(), [form](QWidget *control) {
        return isTabStop(control) && control->isEnabled() && control->isVisibleTo(form);
    });
    if (first != chain.end())
        (*first)->setFocus(Qt::TabFocusReason);
}

} // namespace quenvaris::runtime
