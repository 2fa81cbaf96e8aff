#include "KeyRouting.h"

#include "ControlEvents.h"
#include "EventRaiser.h"
#include "InputValues.h"
#include "VirtualKeys.h"

#include "platform/core/Component.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quenvaris::runtime {

namespace {

// The form or control a widget belongs to: itself, or the nearest one holding it in its window.
QObject *componentOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (platform::Component::fromObject(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Who hears a key, in turn: the form when it previews its controls' keys, then the control.
QList<QObject *> listeners(QObject *control, QObject *form)
{
    QList<QObject *> objects;
    if (form && form != control && form->property("KeyPreview").toBool())
        objects << form;
    if (control)
        objects << control;
    return objects;
}

bool movesTheFocus(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

KeyRouting::KeyRouting(QObject *parent)
    : QObject(parent)
{}

void KeyRouting::install()
{
    static QPointer<KeyRouting> routing;
    if (routing || !qApp)
        return;
    routing = new KeyRouting(qApp);
    qApp->installEventFilter(routing);
}

bool KeyRouting::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || m_replaying)
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver)
        return false;
    // Once per key, where it arrives first: Qt hands a key that a widget leaves on to its
    // parents, which on the platform never hear it.
    QWidget *focus = QApplication::focusWidget();
    if (receiver != (focus ? focus : receiver->window()))
        return false;
    QObject *control = componentOf(receiver);
    QObject *form = componentOf(receiver->window());
    auto *key = static_cast<QKeyEvent *>(event);
    return type == QEvent::KeyPress ? keyDown(receiver, key, control, form)
                                    : keyUp(key, control, form);
}

bool KeyRouting::keyDown(QWidget *receiver, QKeyEvent *key, QObject *control, QObject *form)
{
    if (movesTheFocus(key))
        return false;
    const QList<QObject *> objects = listeners(control, form);
    const int shift = shiftState(key->modifiers());
    const int code = virtualKey(key);
    bool downTaken = false;
    for (QObject *object : objects) {
        for (EventRaiser *raiser : EventRaiser::boundTo(object, EventMoment::KeyDown)) {
            QVariantList args{QVariant::fromValue(object), code, shift};
            raiser->raise(args);
            // Taken only by the handler's own 0: a key that has no code comes with 0.
            downTaken = downTaken || (code != 0 && args.value(1).toInt() == 0);
        }
        if (downTaken)
            break;
    }
    const QChar typed = typedCharacter(key);
    if (typed.isNull())
        return downTaken;
    QChar character = typed;
    for (QObject *object : objects) {
        for (EventRaiser *raiser : EventRaiser::boundTo(object, EventMoment::KeyPress)) {
            QVariantList args{QVariant::fromValue(object), QString(character)};
            raiser->raise(args);
            const QString answer = args.value(1).toString();
            if (answer.isEmpty() || answer.front() == QChar(0))
                return true;
            character = answer.front();
        }
    }
    if (character == typed)
        return false;
    // Another character is typed in its place.
    const int replaced = character == QChar(13) ? int(Qt::Key_Return)
                                                : int(character.toUpper().unicode());
    QKeyEvent again(QEvent::KeyPress, replaced, key->modifiers(), QString(character));
    m_replaying = true;
    QCoreApplication::sendEvent(receiver, &again);
    m_replaying = false;
    return true;
}

bool KeyRouting::keyUp(QKeyEvent *key, QObject *control, QObject *form)
{
    // A held key repeats going down only, as on the platform.
    if (key->isAutoRepeat())
        return false;
    const int shift = shiftState(key->modifiers());
    const int code = virtualKey(key);
    for (QObject *object : listeners(control, form)) {
        for (EventRaiser *raiser : EventRaiser::boundTo(object, EventMoment::KeyUp)) {
            QVariantList args{QVariant::fromValue(object), code, shift};
            raiser->raise(args);
            if (code != 0 && args.value(1).toInt() == 0)
                return true;
        }
    }
    return false;
}

} // namespace quenvaris::runtime
