#pragma once

#include <QString>

#include <optional>

namespace quenvaris::platform {

class Component;

// The published property that holds a control's place in its container's tab order. Controls
// keep it as the form file gave it.
inline const QString kTabOrderProperty = QStringLiteral("TabOrder");

// The TabOrder the control keeps, else none.
std::optional<qint64> storedTabOrder(const Component *control);

// Whether a comes before b in their container's tab order: controls with a TabOrder by its
// value, before those without one (a stable sort keeps those as they were).
bool beforeInTabOrder(const Component *a, const Component *b);

} // namespace quenvaris::platform
