/*
 * Finds the TabOrder a control keeps among its stored properties and orders two controls by it.
 */
#include "StoredTabOrder.h"

#include "FormNode.h"
#include "platform/core/Component.h"

#include <any>

namespace quenvaris::platform {

std::optional<qint64> storedTabOrder(const Component *control)
{
    if (!control)
        return std::nullopt;
    for (const auto &[name, value] : control->keptProperties()) {
        if (name.compare(kTabOrderProperty, Qt::CaseInsensitive) != 0)
            continue;
        // The pointer form of any_cast gives null instead of throwing when the kept value is not a
        // Value; a match that is not an integer lets the loop try later entries.
        const auto *read = std::any_cast<Value>(&value);
        if (read && read->kind == Value::Kind::Integer)
            return read->integer;
    }
    return std::nullopt;
}

bool beforeInTabOrder(const Component *a, const Component *b)
{
    const std::optional<qint64> first = storedTabOrder(a);
    const std::optional<qint64> second = storedTabOrder(b);
    // Two controls without a TabOrder compare false both ways, so neither goes first.
    return first && (!second || *first < *second);
}

} // namespace quenvaris::platform
