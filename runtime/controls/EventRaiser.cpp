#include "EventRaiser.h"

#include "InputValues.h"
#include "KeyRouting.h"

#include "platform/core/Component.h"
#include "platform/widgets/Control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGestureEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace quenvaris::runtime {

namespace {

using M = EventMoment;
using Types = ControlEventTypes;

bool isKeyMoment(M moment)
{
    return moment == M::KeyDown || moment == M::KeyPress || moment == M::KeyUp;
}

// The place of a moment among those one input event of Qt raises: the platform's order (a
// press activates, then goes down; a second press double-clicks, then goes down; a release
// clicks, then goes up).
int inputRank(M moment)
{
    static const M order[] = {M::MouseActivate,
                              M::DblClick,
                              M::MouseDown,
                              M::Click,
                              M::MouseUp,
                              M::MouseMove,
                              M::Enter,
                              M::Exit,
                              M::ContextPopup};
    const auto found = std::find(std::begin(order), std::end(order), moment);
    return found == std::end(order) ? -1 : int(found - std::begin(order));
}

bool isInputMoment(M moment)
{
    return inputRank(moment) >= 0;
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
    if (isKeyMoment(event.moment)) {
        KeyRouting::install();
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
    if (isInputMoment(event.moment))
        orderInputFilters(widget);
    return true;
}

QList<EventRaiser *> EventRaiser::boundTo(QObject *object, EventMoment moment)
{
    QList<EventRaiser *> raisers;
    if (!object)
        return raisers;
    for (EventRaiser *raiser : object->findChildren<EventRaiser *>(Qt::FindDirectChildrenOnly)) {
        if (raiser->m_event.moment == moment)
            raisers << raiser;
    }
    return raisers;
}

// Qt asks the filter installed last first: the control's input raisers are installed again,
// the one that is to run first last, whatever order the form file bound them in.
void EventRaiser::orderInputFilters(QWidget *widget)
{
    QList<EventRaiser *> raisers;
    for (EventRaiser *raiser : widget->findChildren<EventRaiser *>(Qt::FindDirectChildrenOnly)) {
        if (isInputMoment(raiser->m_event.moment))
            raisers << raiser;
    }
    std::stable_sort(raisers.begin(), raisers.end(), [](EventRaiser *a, EventRaiser *b) {
        return inputRank(a->m_event.moment) > inputRank(b->m_event.moment);
    });
    for (EventRaiser *raiser : raisers) {
        for (const QPointer<QWidget> &watched : raiser->m_watched) {
            if (watched)
                watched->installEventFilter(raiser);
        }
    }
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
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || m_replaying)
        return false;
    // Disabled by the script, the form file or a disabled parent: no handler hears the user.
    if (!widget->isEnabled() && platform::isInputRefusedWhenDisabled(event->type()))
        return false;
    return raiseFor(widget, event);
}

QPoint EventRaiser::toSender(QWidget *watched, QPointF position) const
{
    auto *self = static_cast<QWidget *>(m_object);
    return watched == self ? position.toPoint() : watched->mapTo(self, position.toPoint());
}

// Qt hands the mouse input that a widget leaves on to its parent. Only the control under the
// mouse raises it: not a control or form holding that control, and not the control again for
// what one of its inner widgets has raised already. A disabled control lets the input through
// to the one holding it, as on the platform.
bool EventRaiser::belongsElsewhere(QWidget *watched, QPoint at) const
{
    auto *self = static_cast<QWidget *>(m_object);
    QWidget *inner = self->childAt(at);
    for (QWidget *w = inner; w && w != self; w = w->parentWidget()) {
        if (platform::Component::fromObject(w) && w->isEnabled())
            return true;
    }
    if (!inner || watched != self)
        return false;
    return std::any_of(m_watched.begin(), m_watched.end(), [&](const auto &w) {
        return w && w != self && (w == inner || w->isAncestorOf(inner));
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
        return watched == m_object && raiseOwn(event);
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
    const bool secondPress = type == QEvent::MouseButtonDblClick
                             && (m_event.moment == M::MouseDown || m_event.moment == M::Click);
    if (type != types.value(int(m_event.moment)) && !secondPress)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = toSender(watched, mouse->position());
    if (belongsElsewhere(watched, at))
        return false;
    // The release that ends a double click clicks no more.
    if (secondPress && m_event.moment == M::Click) {
        m_doubleClicked = true;
        return false;
    }
    const QVariant sender = QVariant::fromValue(m_object);
    const int shift = shiftState(mouse->modifiers(), mouse->buttons())
                      | (secondPress ? int(Types::ssDouble) : 0);
    switch (m_event.moment) {
    case M::Click:
        if (mouse->button() == Qt::LeftButton && !std::exchange(m_doubleClicked, false)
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

bool EventRaiser::raiseFocus(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    // Switching windows or opening a menu leaves the control's focus as it was: the control the
    // form shows first is entered when the form first gets the focus, and never again for it.
    const bool windowSwitch = !entersControl(static_cast<QFocusEvent *>(event)->reason());
    if (m_event.moment == M::Exit) {
        if (type == QEvent::FocusOut && !windowSwitch)
            fire();
        return false;
    }
    if (type == QEvent::FocusOut) {
        if (!windowSwitch)
            m_entered = false;
        return false;
    }
    if (!m_entered || !windowSwitch) {
        m_entered = true;
        fire();
    }
    return false;
}

bool EventRaiser::raiseContextPopup(QWidget *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    const auto *menu = static_cast<QContextMenuEvent *>(event);
    const QPoint at = toSender(watched, menu->pos());
    if (belongsElsewhere(watched, at))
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

// A form is activated and deactivated between the windows of the program: another program
// taking the keyboard, a form minimised and restored, leave it the program's active form.
bool EventRaiser::raiseActivation(QEvent::Type type)
{
    QWidget *nowActive = QApplication::activeWindow();
    const bool another = nowActive && nowActive != m_object;
    if (type == QEvent::WindowDeactivate) {
        if (!another)
            return false;
        m_entered = false;
        if (m_event.moment == M::Deactivate)
            fire();
        return false;
    }
    if (type == QEvent::WindowActivate && m_event.moment == M::Activate && !m_entered) {
        m_entered = true;
        fire();
    }
    return false;
}

// The moments of the control or form itself: entering, leaving, size, showing and painting.
bool EventRaiser::raiseOwn(QEvent *event)
{
    static const QHash<int, QEvent::Type> types{
        {int(M::MouseEnter), QEvent::Enter},
        {int(M::MouseLeave), QEvent::Leave},
        {int(M::Resize), QEvent::Resize},
        {int(M::Show), QEvent::Show},
        {int(M::Hide), QEvent::Hide},
        {int(M::Paint), QEvent::Paint},
    };
    const QEvent::Type type = event->type();
    if (m_event.moment == M::Activate || m_event.moment == M::Deactivate)
        return raiseActivation(type);
    if (type != types.value(int(m_event.moment), QEvent::None))
        return false;
    // OnShow and OnHide follow Visible: the window system's own show and hide events (a form
    // minimised or restored, and the showing that follows show()) leave it as it is.
    if ((type == QEvent::Show || type == QEvent::Hide) && event->spontaneous())
        return false;
    fire();
    return false;
}

} // namespace quenvaris::runtime
