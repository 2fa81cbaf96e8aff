#pragma once

#include <QObject>

namespace quenvaris::platform {

// Role queries: does this object play role I? Roles are abstract classes declared with
// Q_DECLARE_INTERFACE and listed in Q_INTERFACES; classes are never tested.
template<class I>
I *supports(QObject *object)
{
    return object ? qobject_cast<I *>(object) : nullptr;
}

template<class I>
const I *supports(const QObject *object)
{
    return object ? qobject_cast<const I *>(object) : nullptr;
}

} // namespace quenvaris::platform
