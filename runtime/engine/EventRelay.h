#pragma once

#include "platform/script/run/ScriptCallable.h"

#include <QObject>

namespace quenvaris::runtime {

// Carries a component's event (a Qt signal such as clicked()) to a script routine, called
// with the component as Sender. Lives as a child of the component.
class EventRelay : public QObject
{
    Q_OBJECT
public:
    // Connects the signal that stands for the event ("OnClick": clicked(), "OnChange":
    // changed()); false when the object has no such event.
    static bool connect(QObject *object, const QString &eventName,
                        const platform::script::ScriptCallable &handler);

public Q_SLOTS:
    void fire();

private:
    EventRelay(QObject *sender, platform::script::ScriptCallable handler);

    platform::script::ScriptCallable m_handler;
};

} // namespace quenvaris::runtime
