#include "EventRaiser.h"

#include "InputValues.h"

#include "platform/core/Component.h"
#include "platform/widgets/Control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

namespace quenvaris::runtime {

namespace {

using M = EventMoment;
using Types = ControlEventTypes;

bool isInputMoment(M moment)
{
    switch (moment) {
    case M::Click:
    case M::DblClick:
    case M::MouseDown:
    case M::MouseUp:
    case M::MouseMove:
    case M::MouseActivate:
    case M::KeyDown:
    case M::KeyPress:
    case M::KeyUp:
    case M::Enter:
    case M::Exit:
    case M::ContextPopup:
        return true;
    default:
        return false;
    }
}

} // namespace

EventRaiser::EventRaiser(QObject *object, ControlEvent event, Handler handler)
    : QObject(object)
    , m_object(object)
    , m_event(std::move(event))
    , m_handler(std::move(handler))
{}

bool EventRaiser::attach(QObject *object, const ControlEvent &event, Handler handler)
{
    if (!object || event.moment == M::Create || event.moment == M::Close)
        return false;
    if (event.moment == M::Kept)
        return true;
    if (event.moment == M::Signal) {
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || method.name() != event.signal)
                continue;
            auto *raiser = new EventRaiser(object, event, std::move(handler));
            const QMetaMethod fire = raiser->metaObject()->method(
                raiser->metaObject()->indexOfSlot("fire()"));
            QObject::connect(object, method, raiser, fire);
            return true;
        }
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return false;
    auto *raiser = new EventRaiser(object, event, std::move(handler));
    const bool key = event.moment == M::KeyDown || event.moment == M::KeyPress
                     || event.moment == M::KeyUp;
    if (key && widget->isWindow()) {
        // A form with KeyPreview sees the keys of its controls before they do: it watches
        // every key that reaches its window.
        raiser->m_window = true;
        qApp->installEventFilter(raiser);
        return true;
    }
    raiser->watch(widget);
    if (event.moment == M::DragOver || event.moment == M::DragDrop)
        widget->setAcceptDrops(true);
    if (event.moment == M::Gesture) {
        for (Qt::GestureType type : {Qt::TapGesture,
                                     Qt::TapAndHoldGesture,
                                     Qt::PanGesture,
                                     Qt::PinchGesture,
                                     Qt::SwipeGesture})
            widget->grabGesture(type);
    }
    return true;
}

// The widget and, for input, the inner widgets that take the input in its place (the edit's
// line, the tree's view and viewport); other controls placed on it raise their own events.
void EventRaiser::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    m_watched.emplace_back(widget);
    if (m_event.moment == M::MouseMove)
        widget->setMouseTracking(true);
    if (!isInputMoment(m_event.moment))
        return;
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!platform::Component::fromObject(child) && !child->isWindow())
            watch(child);
    }
}

void EventRaiser::fire()
{
    QVariantList args{QVariant::fromValue(m_object)};
    raise(args);
}

void EventRaiser::raise(QVariantList &args)
{
    platform::Component *component = platform::Component::fromObject(m_object);
    // Nothing but OnDestroy reaches a form or control on its way out.
    if (component && component->isDestroying() && m_event.moment != M::Signal)
        return;
    // The handler may free the control or its form: that waits until the event is over.
    const platform::DeliveryGuard delivering(component);
    m_handler(args);
}

bool EventRaiser::eventFilter(QObject *watched, QEvent *event)
{
    // A window's key raiser sees every event of the application: keys only, first.
    if (m_window && event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || m_replaying)
        return false;
    // Disabled by the script, the form file or a disabled parent: no handler hears the user.
    if (!widget->isEnabled() && platform::isInputRefusedWhenDisabled(event->type()))
        return false;
    if (m_window) {
        auto *self = static_cast<QWidget *>(m_object);
        QWidget *focus = QApplication::focusWidget();
        const bool preview = self->property("KeyPreview").toBool();
        // Once per key: where it first arrives (with KeyPreview), or when the form itself has
        // it, be it its own or one that a control left to it.
        const bool first = focus && self->isAncestorOf(focus) ? widget == focus : widget == self;
        if (!(preview ? first : widget == self))
            return false;
    }
    return raiseFor(widget, event);
}

QPoint EventRaiser::toSender(QWidget *watched, QPointF position) const
{
    auto *self = static_cast<QWidget *>(m_object);
    return watched == self ? position.toPoint() : watched->mapTo(self, position.toPoint());
}

// Input that an inner widget did not take travels on to the control: raised where it arrived.
bool EventRaiser::cameFromInnerWidget(QWidget *watched, QPoint at) const
{
    auto *self = static_cast<QWidget *>(m_object);
    if (watched != self || m_window)
        return false;
    QWidget *inner = self->childAt(at);
    if (!inner || platform::Component::fromObject(inner))
        return false;
    return std::any_of(m_watched.begin(), m_watched.end(), [&](const auto &w) {
        return w == inner || w->isAncestorOf(inner);
    });
}

bool EventRaiser::keyCameFromInnerWidget(QWidget *watched) const
{
    auto *self = static_cast<QWidget *>(m_object);
    QWidget *focus = QApplication::focusWidget();
    if (watched != self || m_window || !focus || focus == self)
        return false;
    return std::any_of(m_watched.begin(), m_watched.end(), [&](const auto &w) {
        return w == focus;
    });
}

bool EventRaiser::raiseFor(QWidget *watched, QEvent *event)
{
    switch (m_event.moment) {
    case M::Click:
    case M::DblClick:
    case M::MouseDown:
    case M::MouseUp:
    case M::MouseMove:
    case M::MouseActivate:
        return raiseMouse(watched, event);
    case M::KeyDown:
    case M::KeyUp:
        return raiseKey(watched, event);
    case M::KeyPress:
        return raiseKeyPress(watched, event);
    case M::Enter:
    case M::Exit:
        return raiseFocus(event);
    case M::ContextPopup:
        return raiseContextPopup(watched, event);
    case M::Gesture:
        return watched == m_object && raiseGesture(event);
    case M::DragOver:
    case M::DragDrop:
        return watched == m_object && raiseDrag(event);
    case M::CanResize:
    case M::ConstrainedResize:
        if (watched == m_object && event->type() == QEvent::Resize)
            raiseResizeCheck(static_cast<QResizeEvent *>(event));
        return false;
    default:
        return watched == m_object && raiseOwn(event->type());
    }
}

bool EventRaiser::raiseMouse(QWidget *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    static const QHash<int, QEvent::Type> types{
        {int(M::Click), QEvent::MouseButtonRelease},
        {int(M::DblClick), QEvent::MouseButtonDblClick},
        {int(M::MouseDown), QEvent::MouseButtonPress},
        {int(M::MouseUp), QEvent::MouseButtonRelease},
        {int(M::MouseMove), QEvent::MouseMove},
        {int(M::MouseActivate), QEvent::MouseButtonPress},
    };
    if (type != types.value(int(m_event.moment)))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = toSender(watched, mouse->position());
    if (cameFromInnerWidget(watched, at))
        return false;
    const QVariant sender = QVariant::fromValue(m_object);
    const int shift = shiftState(mouse->modifiers(), mouse->buttons());
    switch (m_event.moment) {
    case M::Click:
        if (mouse->button() == Qt::LeftButton
            && static_cast<QWidget *>(m_object)->rect().contains(at))
            fire();
        return false;
    case M::DblClick:
        fire();
        return false;
    case M::MouseMove: {
        QVariantList args{sender, shift, at.x(), at.y()};
        raise(args);
        return false;
    }
    case M::MouseActivate: {
        QVariantList args{sender,
                          mouseButton(mouse->button()),
                          shift,
                          at.x(),
                          at.y(),
                          1 /* HTCLIENT */,
                          int(Types::maDefault)};
        raise(args);
        const int answer = args.value(6).toInt();
        return answer == Types::maActivateAndEat || answer == Types::maNoActivateAndEat;
    }
    default: {
        QVariantList args{sender, mouseButton(mouse->button()), shift, at.x(), at.y()};
        raise(args);
        return false;
    }
    }
}

bool EventRaiser::raiseKey(QWidget *watched, QEvent *event)
{
    const QEvent::Type wanted = m_event.moment == M::KeyDown ? QEvent::KeyPress
                                                             : QEvent::KeyRelease;
    if (event->type() != wanted || keyCameFromInnerWidget(watched))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    QVariantList args{QVariant::fromValue(m_object),
                      virtualKey(key->key()),
                      shiftState(key->modifiers())};
    raise(args);
    // Key := 0: the control never sees the key.
    return args.value(1).toInt() == 0;
}

bool EventRaiser::raiseKeyPress(QWidget *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || keyCameFromInnerWidget(watched))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QChar typed = typedCharacter(key);
    if (typed.isNull())
        return false;
    QVariantList args{QVariant::fromValue(m_object), QString(typed)};
    raise(args);
    const QString answer = args.value(1).toString();
    if (answer == QString(typed))
        return false;
    // Key := #0 swallows the key; another character is typed in its place.
    if (!answer.isEmpty() && answer.front() != QChar(0)) {
        const QChar replaced = answer.front();
        const int code = replaced == QChar(13) ? Qt::Key_Return : int(replaced.toUpper().unicode());
        QKeyEvent again(QEvent::KeyPress, code, key->modifiers(), QString(replaced));
        m_replaying = true;
        QCoreApplication::sendEvent(watched, &again);
        m_replaying = false;
    }
    return true;
}

bool EventRaiser::raiseFocus(QEvent *event)
{
    if (event->type() != (m_event.moment == M::Enter ? QEvent::FocusIn : QEvent::FocusOut))
        return false;
    // Switching windows or opening a menu leaves the control's focus as it was.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        fire();
    return false;
}

bool EventRaiser::raiseContextPopup(QWidget *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    const auto *menu = static_cast<QContextMenuEvent *>(event);
    const QPoint at = toSender(watched, menu->pos());
    if (cameFromInnerWidget(watched, at))
        return false;
    TPointValue position;
    position.X = at.x();
    position.Y = at.y();
    QVariantList args{QVariant::fromValue(m_object),
                      QVariant::fromValue<QObject *>(&position),
                      false};
    raise(args);
    // Handled: the control shows no menu of its own.
    return args.value(2).toBool();
}

bool EventRaiser::raiseGesture(QEvent *event)
{
    if (event->type() != QEvent::Gesture)
        return false;
    auto *gestures = static_cast<QGestureEvent *>(event);
    if (gestures->gestures().isEmpty())
        return false;
    QGesture *gesture = gestures->gestures().front();
    TGestureEventInfo info;
    info.GestureID = int(gesture->gestureType());
    const QPoint at = static_cast<QWidget *>(m_object)->mapFromGlobal(gesture->hotSpot().toPoint());
    info.X = at.x();
    info.Y = at.y();
    QVariantList args{QVariant::fromValue(m_object), QVariant::fromValue<QObject *>(&info), false};
    raise(args);
    const bool handled = args.value(2).toBool();
    if (handled)
        gestures->accept(gesture);
    return handled;
}

bool EventRaiser::raiseDrag(QEvent *event)
{
    const QEvent::Type type = event->type();
    const QVariant sender = QVariant::fromValue(m_object);
    if (m_event.moment == M::DragDrop) {
        if (type != QEvent::Drop)
            return false;
        auto *drop = static_cast<QDropEvent *>(event);
        const QPoint at = drop->position().toPoint();
        QVariantList args{sender, QVariant::fromValue<QObject *>(drop->source()), at.x(), at.y()};
        raise(args);
        drop->acceptProposedAction();
        return true;
    }
    if (type == QEvent::DragLeave) {
        QVariantList args{sender,
                          QVariant::fromValue<QObject *>(nullptr),
                          0,
                          0,
                          int(Types::dsDragLeave),
                          false};
        raise(args);
        return true;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove)
        return false;
    auto *drag = static_cast<QDropEvent *>(event);
    const QPoint at = drag->position().toPoint();
    const int state = type == QEvent::DragEnter ? Types::dsDragEnter : Types::dsDragMove;
    QVariantList args{sender,
                      QVariant::fromValue<QObject *>(drag->source()),
                      at.x(),
                      at.y(),
                      state,
                      true};
    raise(args);
    drag->setAccepted(args.value(5).toBool());
    return true;
}

// After the size changed: a size that OnCanResize refuses is undone, one it changes or that
// OnConstrainedResize's limits leave out is set instead, right after the resize.
void EventRaiser::raiseResizeCheck(QResizeEvent *event)
{
    auto *self = static_cast<QWidget *>(m_object);
    const QSize now = event->size();
    QSize wanted = now;
    if (m_event.moment == M::CanResize) {
        QVariantList args{QVariant::fromValue(m_object), now.width(), now.height(), true};
        raise(args);
        wanted = args.value(3).toBool() ? QSize(args.value(1).toInt(), args.value(2).toInt())
                                        : event->oldSize();
    } else {
        const int maxWidth = self->maximumWidth() >= QWIDGETSIZE_MAX ? 0 : self->maximumWidth();
        const int maxHeight = self->maximumHeight() >= QWIDGETSIZE_MAX ? 0 : self->maximumHeight();
        QVariantList args{QVariant::fromValue(m_object),
                          self->minimumWidth(),
                          self->minimumHeight(),
                          maxWidth,
                          maxHeight};
        raise(args);
        // 0 sets no limit.
        auto fit = [](int size, int low, int high) {
            size = qMax(size, low);
            return high > 0 ? qMin(size, high) : size;
        };
        wanted = QSize(fit(now.width(), args.value(1).toInt(), args.value(3).toInt()),
                       fit(now.height(), args.value(2).toInt(), args.value(4).toInt()));
    }
    if (!wanted.isValid() || wanted == now)
        return;
    // Once the resize has been delivered: the control takes the new size first.
    QMetaObject::invokeMethod(
        this,
        [this, wanted] {
            m_replaying = true;
            static_cast<QWidget *>(m_object)->resize(wanted);
            m_replaying = false;
        },
        Qt::QueuedConnection);
}

// The moments of the control or form itself: entering, leaving, size, showing, activation and
// painting.
bool EventRaiser::raiseOwn(QEvent::Type type)
{
    static const QHash<int, QEvent::Type> types{
        {int(M::MouseEnter), QEvent::Enter},
        {int(M::MouseLeave), QEvent::Leave},
        {int(M::Resize), QEvent::Resize},
        {int(M::Show), QEvent::Show},
        {int(M::Hide), QEvent::Hide},
        {int(M::Activate), QEvent::WindowActivate},
        {int(M::Deactivate), QEvent::WindowDeactivate},
        {int(M::Paint), QEvent::Paint},
    };
    if (type == types.value(int(m_event.moment), QEvent::None))
        fire();
    return false;
}

} // namespace quenvaris::runtime
