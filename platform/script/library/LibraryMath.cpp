#include "platform/script/library/LibraryRoutines.h"

#include "platform/script/run/Operators.h"

#include <cmath>

// Pascal's Math unit: trigonometry, logarithms, powers and ranges.
namespace quenvaris::platform::script::library {

namespace {

[[noreturn]] void invalidOperation()
{
    throw ScriptException(QStringLiteral("Invalid floating point operation"),
                          QStringLiteral("EInvalidOp"));
}

double positive(const Value &v)
{
    const double d = v.toDouble();
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with zero and negatives.
    if (!(d > 0))
        invalidOperation();
    return d;
}

} // namespace

Value arcTan2(Exec &, Args a)
{
    return Value(std::atan2(a[0].toDouble(), a[1].toDouble()));
}

Value radToDeg(Exec &, Args a)
{
    return Value(a[0].toDouble() * 180.0 / M_PI);
}

Value degToRad(Exec &, Args a)
{
    return Value(a[0].toDouble() * M_PI / 180.0);
}

Value intPower(Exec &, Args a)
{
    // The exponent is read as an integer first, so IntPower(2, 2.7) is computed as 2 to the power
    // 3 or 2, whichever toInt gives.
    return Value(checkedFloat(std::pow(a[0].toDouble(), double(a[1].toInt()))));
}

Value log2(Exec &, Args a)
{
    return Value(std::log2(positive(a[0])));
}

Value logN(Exec &, Args a)
{
    const double base = positive(a[0]);
    // A base of 1 would make the divisor log(1) = 0.
    if (base == 1.0)
        invalidOperation();
    return Value(std::log(positive(a[1])) / std::log(base));
}

Value hypot(Exec &, Args a)
{
    return Value(checkedFloat(std::hypot(a[0].toDouble(), a[1].toDouble())));
}

Value sinh(Exec &, Args a)
{
    return Value(checkedFloat(std::sinh(a[0].toDouble())));
}

Value cosh(Exec &, Args a)
{
    return Value(checkedFloat(std::cosh(a[0].toDouble())));
}

Value tanh(Exec &, Args a)
{
    return Value(std::tanh(a[0].toDouble()));
}

Value isNaN(Exec &, Args a)
{
    // Only a value held as a Double counts; every other kind gives False without being converted.
    return Value(a[0].isDouble() && std::isnan(a[0].rawDouble()));
}

Value isInfinite(Exec &, Args a)
{
    return Value(a[0].isDouble() && std::isinf(a[0].rawDouble()));
}

// EnsureRange(Value, Min, Max): the value, or the bound it passes.
Value ensureRange(Exec &, Args a)
{
    // The lower bound is tested first, so when Min exceeds Max a value below Min gives Min:
    // EnsureRange(5, 10, 3) = 10.
    if (compareValues(ast::BinaryOp::Lt, a[0], a[1]))
        return a[1];
    if (compareValues(ast::BinaryOp::Gt, a[0], a[2]))
        return a[2];
    return a[0];
}

Value inRange(Exec &, Args a)
{
    // Both bounds are inclusive and use the script's own comparison, so texts and numbers compare
    // as the operators would compare them.
    return Value(compareValues(ast::BinaryOp::Ge, a[0], a[1])
                 && compareValues(ast::BinaryOp::Le, a[0], a[2]));
}

} // namespace quenvaris::platform::script::library
