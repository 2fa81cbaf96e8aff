/*
 * Implements the display controls' value comparison and conversions on top of the platform's
 * variant type change. Each conversion calls variantChangeType and turns any result other than Ok
 * into an empty optional. valuesDiffer chooses how to compare by the kinds of its two values.
 */
#include "ValueRules.h"

#include "platform/variant/VariantChangeType.h"

namespace quenvaris::runtime {

using platform::Variant;
namespace vt = platform::vt;

bool isTextValue(const Variant &v)
{
    const auto t = v.baseType();
    return !v.isArray() && (t == vt::BStr || t == vt::String || t == vt::UString);
}

std::optional<bool> toBoolean(const Variant &value)
{
    Variant result;
    if (platform::variantChangeType(result, value, vt::Bool) != platform::ChangeTypeResult::Ok)
        return std::nullopt;
    return result.boolValue();
}

std::optional<double> toNumber(const Variant &value)
{
    Variant result;
    if (platform::variantChangeType(result, value, vt::R8) != platform::ChangeTypeResult::Ok)
        return std::nullopt;
    return result.realValue();
}

bool valuesDiffer(const Variant &a, const Variant &b)
{
    if (a.isEmpty() && b.isEmpty())
        return false;
    if (a.isArray() || b.isArray() || a.isNull() || b.isNull())
        return a != b;
    // With one side empty, the values differ unless the other side is empty text or converts to
    // the number 0; an empty value against 0 gives false.
    if (a.isEmpty() || b.isEmpty()) {
        const Variant &other = a.isEmpty() ? b : a;
        if (isTextValue(other))
            return !other.text().isEmpty();
        const auto number = toNumber(other);
        return !number || *number != 0;
    }
    if (isTextValue(a) && isTextValue(b))
        return a.text() != b.text();
    const auto x = toNumber(a);
    const auto y = toNumber(b);
    // A side that reads as no number makes the values differ, so "abc" against 5 gives true.
    if (!x || !y)
        return true;
    return *x != *y;
}

} // namespace quenvaris::runtime
