#include "EventRelay.h"

#include "platform/core/Component.h"

#include <QMetaMethod>

namespace quenvaris::runtime {

namespace {

// "OnClick" -> click, clicked, clickd; "OnValueChange" -> valueChange, ...
QStringList signalCandidates(const QString &eventName)
{
    QString base = eventName;
    if (base.startsWith(QLatin1String("On"), Qt::CaseInsensitive))
        base = base.mid(2);
    if (base.isEmpty())
        return {};
    base[0] = base[0].toLower();
    return {base, base + QStringLiteral("ed"), base + QStringLiteral("d")};
}

int findSignal(const QMetaObject *meta, const QString &eventName)
{
    for (const QString &candidate : signalCandidates(eventName)) {
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal
                && QLatin1String(method.name()) == candidate)
                return i;
        }
    }
    return -1;
}

} // namespace

EventRelay::EventRelay(QObject *sender, platform::script::ScriptCallable handler)
    : QObject(sender)
    , m_handler(std::move(handler))
{}

bool EventRelay::connect(QObject *object,
                         const QString &eventName,
                         const platform::script::ScriptCallable &handler)
{
    if (!object)
        return false;
    const int signalIndex = findSignal(object->metaObject(), eventName);
    if (signalIndex < 0)
        return false;
    auto *relay = new EventRelay(object, handler);
    const QMetaMethod slot = relay->metaObject()->method(
        relay->metaObject()->indexOfSlot("fire()"));
    QObject::connect(object, object->metaObject()->method(signalIndex), relay, slot);
    return true;
}

void EventRelay::fire()
{
    // The handler may free the component (or its form): that waits until the event is over.
    const platform::DeliveryGuard delivering(platform::Component::fromObject(parent()));
    QVariantList args{QVariant::fromValue(parent())};
    // A failing handler is reported by the script engine; the event itself goes on.
    m_handler.call(args);
}

} // namespace quenvaris::runtime
