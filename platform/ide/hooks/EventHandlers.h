#pragma once

#include "PublishedEvents.h"

#include <QString>

#include <optional>

class QMetaObject;
class QObject;

namespace quenvaris::platform {

class CodeHook;

// The event that a double-click on a component handles, as in other form designers: OnClick
// where the class publishes it, else OnChange, else its first published event.
std::optional<PublishedEvent> defaultEvent(const QMetaObject *meta);

// A new handler's name: the component's name and the event without its "On", numbered past the
// routines the form's unit has ("MyGear1ValueChange", "MyGear1ValueChange1").
QString newHandlerName(const CodeHook &hook,
                       const QObject *form,
                       const QString &componentName,
                       const QString &event);

// The routine in the form's unit, its empty body written first when the unit lacks it; answers
// the name as the unit spells it, or an empty text when the form has no unit.
QString ensureHandler(CodeHook &hook,
                      const QObject *form,
                      const QString &routine,
                      const QString &eventParameters);

} // namespace quenvaris::platform
