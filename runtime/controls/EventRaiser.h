#pragma once

#include "ControlEvents.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <vector>

class QResizeEvent;
class QWidget;

namespace quenvaris::runtime {

// The point a handler receives (MousePos: TPoint), read as MousePos.X and MousePos.Y.
class TPointValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)
public:
    int X = 0;
    int Y = 0;
};

// What OnGesture's handler receives: the gesture (Qt's gesture type) and where it happened.
class TGestureEventInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int GestureID MEMBER GestureID)
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)
public:
    int GestureID = 0;
    int X = 0;
    int Y = 0;
};

// Raises one published event of a form or control from the moment that stands for it (a
// signal of the control, or the widget's own input, focus, size and show events) and hands
// the handler its parameters: Sender first, then what the event's signature lists. Parameters
// passed by reference come back changed: Key := #0 swallows a key, Handled := True a context
// menu, Accept a drag. Lives as a child of the object it raises for. Keys are routed to the
// raisers by KeyRouting, which knows the focus and the form's KeyPreview.
class EventRaiser : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QVariantList &args)>;

    // False when the object cannot raise that event at all; a Kept event is bound and never
    // raised.
    static bool attach(QObject *object, const ControlEvent &event, Handler handler);
    // The raisers bound to the object's event of that moment, in the order of binding.
    static QList<EventRaiser *> boundTo(QObject *object, EventMoment moment);

    EventMoment moment() const { return m_event.moment; }
    void raise(QVariantList &args);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EventRaiser(QObject *object, ControlEvent event, Handler handler);
    void watch(QWidget *widget);
    static void orderInputFilters(QWidget *widget);
    // Each answers whether the control is not to see the event.
    bool raiseFor(QWidget *watched, QEvent *event);
    bool raiseMouse(QWidget *watched, QEvent *event);
    bool raiseFocus(QEvent *event);
    bool raiseContextPopup(QWidget *watched, QEvent *event);
    bool raiseGesture(QEvent *event);
    bool raiseDrag(QEvent *event);
    bool raiseOwn(QEvent *event);
    bool raiseActivation(QEvent::Type type);
    void raiseResizeCheck(QResizeEvent *event);
    QPoint toSender(QWidget *watched, QPointF position) const;
    bool belongsElsewhere(QWidget *watched, QPoint at) const;

    QObject *m_object;
    ControlEvent m_event;
    Handler m_handler;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_replaying = false;
    // OnEnter: the control holds the focus of its form, so that getting the window back does
    // not enter it again. OnActivate: the form is the program's active form.
    bool m_entered = false;
    // OnClick: the button went down for the second time of a double click.
    bool m_doubleClicked = false;

private Q_SLOTS:
    void fire();
};

} // namespace quenvaris::runtime
