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
// menu, Accept a drag. Lives as a child of the object it raises for.
class EventRaiser : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QVariantList &args)>;

    // False when the object cannot raise that event at all; a Kept event is bound and never
    // raised.
    static bool attach(QObject *object, const ControlEvent &event, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EventRaiser(QObject *object, ControlEvent event, Handler handler);
    void watch(QWidget *widget);
    void raise(QVariantList &args);
    // Each answers whether the control is not to see the event.
    bool raiseFor(QWidget *watched, QEvent *event);
    bool raiseMouse(QWidget *watched, QEvent *event);
    bool raiseKey(QWidget *watched, QEvent *event);
    bool raiseKeyPress(QWidget *watched, QEvent *event);
    bool raiseFocus(QEvent *event);
    bool raiseContextPopup(QWidget *watched, QEvent *event);
    bool raiseGesture(QEvent *event);
    bool raiseDrag(QEvent *event);
    bool raiseOwn(QEvent::Type type);
    void raiseResizeCheck(QResizeEvent *event);
    QPoint toSender(QWidget *watched, QPointF position) const;
    bool cameFromInnerWidget(QWidget *watched, QPoint at) const;
    bool keyCameFromInnerWidget(QWidget *watched) const;

    QObject *m_object;
    ControlEvent m_event;
    Handler m_handler;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_replaying = false;
    // A window's key events, watched for the whole window (KeyPreview).
    bool m_window = false;

private Q_SLOTS:
    void fire();
};

} // namespace quenvaris::runtime
