#pragma once

#include <QString>

namespace quenvaris::platform {

// One rule for the names typed in the designer and the inspector: a component's name and the
// name of an event's handler routine are identifiers of the script dialects. Each answers why a
// name is refused, or an empty text when it is taken.
QString componentNameRefusal(const QString &name);
// An empty handler name is taken: it unbinds the event.
QString handlerNameRefusal(const QString &name);

} // namespace quenvaris::platform
