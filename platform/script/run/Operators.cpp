/*
 * Implements the variant operators and conversions. applyBinary sends each operator to its own
 * rule: arithmetic with Null propagation, date results and strings read as numbers; integer
 * division and modulo; concatenation; logical and bitwise operators with their Null rules;
 * membership; and comparison. Comparisons go through valuesEqual and compareOrder. basicCompare
 * puts Basic's rule for numbers against non-numeric text on top of compareValues. coerce converts
 * values for typed stores. Every failure is thrown as a ScriptException carrying a Delphi-style
 * exception class name.
 */
#include "Operators.h"

#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/syntax/ScriptError.h"

#include <cmath>

namespace quenvaris::platform::script {

using ast::BinaryOp;
using ast::UnaryOp;

namespace {

// Adding through unsigned integers makes an overflow wrap in two's complement instead of being
// undefined signed overflow; for example, the largest qint64 plus 1 gives the smallest.
qint64 wrapAdd(qint64 a, qint64 b)
{
    return qint64(quint64(a) + quint64(b));
}
qint64 wrapSub(qint64 a, qint64 b)
{
    return qint64(quint64(a) - quint64(b));
}

// A string operand of an arithmetic operator counts as the number it spells.
Value numeric(const Value &v)
{
    // The trimmed text is tried as an integer first, so " 12 " becomes Integer 12 and "1.5" falls
    // back to the string's own double conversion.
    if (v.isString()) {
        bool ok = false;
        const QString text = v.rawString().trimmed();
        const qint64 i = text.toLongLong(&ok);
        if (ok)
            return Value(i);
        return Value(v.toDouble());
    }
    if (v.isInt() || v.isDouble())
        return v;
    // A date takes part as its raw day count, a plain Double, so a second pass through arithmetic
    // no longer sees a date.
    if (v.isDate())
        return Value(v.rawDouble());
    if (v.isBool() || v.isEmpty())
        return Value(v.toInt());
    return Value(v.toDouble());
}

[[noreturn]] void invalidOperation(BinaryOp, const Value &left, const Value &right)
{
    throw ScriptException(QStringLiteral("Invalid variant operation (%1, %2)")
                              .arg(left.kindName(), right.kindName()),
                          QStringLiteral("EVariantInvalidOpError"));
}

// Declared ahead because arithmetic and dateArithmetic call each other.
Value arithmetic(BinaryOp op, const Value &l, const Value &r);

// A sum with a date and a date minus days are dates (a date plus a time of day); the
// difference of two dates is a number of days.
Value dateArithmetic(BinaryOp op, const Value &l, const Value &r)
{
    // Both sides pass through numeric, which turns dates into plain Doubles, so the inner call
    // takes the number path and does not come back here.
    const Value result = arithmetic(op, numeric(l), numeric(r));
    // Date plus anything and date minus a non-date stay dates; date minus date, and Mul, Divide or
    // Power with a date, give plain numbers. For example, date 45000.0 plus 0.5 gives the date
    // 45000.5.
    const bool date = op == BinaryOp::Add || (op == BinaryOp::Sub && !r.isDate());
    return date && result.isNumber() ? Value::date(result.toDouble()) : result;
}

Value arithmetic(BinaryOp op, const Value &l, const Value &r)
{
    // Null is checked before any type test, so Null plus an object gives Null rather than an
    // error.
    if (l.isNull() || r.isNull())
        return Value::null();
    if (l.isDate() || r.isDate())
        return dateArithmetic(op, l, r);
    if (l.isObject() || r.isObject() || l.isArray() || r.isArray())
        invalidOperation(op, l, r);
    switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::Divide:
    case BinaryOp::Power:
        // The + - * of two integers stay integers and wrap, while / and ^ go through double. For
        // example, "3" * 4 gives Integer 12 and "3" / 4 gives 0.75.
        return Value::of(numberArithmetic(op, numeric(l).number(), numeric(r).number()));
    default: invalidOperation(op, l, r);
    }
}

// Whether v has every bit set (True, -1) or none (False, 0).
bool allBits(const Value &v, bool set)
{
    // A Boolean must equal the wanted truth value; an Integer must be exactly -1 or 0; any other
    // kind never counts.
    if (v.isBool())
        return v.rawBool() == set;
    return v.isInt() && v.rawInt() == (set ? -1 : 0);
}

// A logical operator with a Null side is Null, unless the other side decides it alone:
// Null And False is False, Null Or True is True, Null Imp True and False Imp Null are True.
Value nullLogic(BinaryOp op, const Value &l, const Value &r)
{
    // Called only when at least one side is Null. A side that decides the result is returned as it
    // is, so False stays a Boolean and 0 stays an Integer. Null And Null gives Null.
    switch (op) {
    case BinaryOp::And: {
        const Value &other = l.isNull() ? r : l;
        return allBits(other, false) ? other : Value::null();
    }
    case BinaryOp::Or: {
        const Value &other = l.isNull() ? r : l;
        return allBits(other, true) ? other : Value::null();
    }
    // True Imp Null, Null Imp False and Null Imp 0 all give Null. False Imp Null gives True, but 0
    // Imp Null gives -1.
    case BinaryOp::Imp:
        if (l.isNull())
            return allBits(r, true) ? r : Value::null();
        if (allBits(l, false))
            return l.isBool() ? Value(true) : Value(qint64(-1));
        return Value::null();
    default: return Value::null();
    }
}

Value bitwise(BinaryOp op, const Value &l, const Value &r)
{
    if (l.isNull() || r.isNull())
        return nullLogic(op, l, r);
    // Two Booleans give a Boolean result. Shl and Shr on Booleans fall through to the integer
    // path.
    if (l.isBool() && r.isBool()) {
        switch (op) {
        case BinaryOp::And: return Value(l.rawBool() && r.rawBool());
        case BinaryOp::Or: return Value(l.rawBool() || r.rawBool());
        case BinaryOp::Xor: return Value(l.rawBool() != r.rawBool());
        case BinaryOp::Eqv: return Value(l.rawBool() == r.rawBool());
        case BinaryOp::Imp: return Value(!l.rawBool() || r.rawBool());
        default: break;
        }
    }
    if (l.isObject() || r.isObject() || l.isArray() || r.isArray())
        invalidOperation(op, l, r);
    // Eqv is the complement of Xor and Imp is ~x | y, so 0 Imp 0 gives -1.
    const qint64 x = l.toInt();
    const qint64 y = r.toInt();
    switch (op) {
    case BinaryOp::And: return Value(x & y);
    case BinaryOp::Or: return Value(x | y);
    case BinaryOp::Xor: return Value(x ^ y);
    case BinaryOp::Eqv: return Value(~(x ^ y));
    case BinaryOp::Imp: return Value(~x | y);
    // Shift counts outside 0..63 give 0 instead of an undefined shift. The shift runs on unsigned
    // bits, so Shr is logical: -1 Shr 60 gives 15.
    case BinaryOp::Shl: return Value(y >= 64 || y < 0 ? 0 : qint64(quint64(x) << y));
    case BinaryOp::Shr: return Value(y >= 64 || y < 0 ? 0 : qint64(quint64(x) >> y));
    default: invalidOperation(op, l, r);
    }
}

// The order of two values: -1, 0, 1, or unordered when a side is a NaN.
constexpr int unordered = 2;

// Returns -1, 0, 1 or unordered. Callers test the exact values, so a NaN side makes every ordering
// test and equality false.
int compareOrder(const Value &l, const Value &r)
{
    auto sign = [](int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
    // Two strings compare by UTF-16 code units with case counted, never as numbers, so "10" < "9".
    if (l.isString() && r.isString())
        return sign(l.rawString().compare(r.rawString(), Qt::CaseSensitive));
    // Empty against a string compares as text through toString instead of as a number.
    if ((l.isString() && r.isEmpty()) || (l.isEmpty() && r.isString()))
        return sign(l.toString().compare(r.toString()));
    // This error always names the Lt operator, whichever comparison was asked for.
    if (l.isObject() || r.isObject() || l.isArray() || r.isArray() || l.isNull() || r.isNull())
        invalidOperation(BinaryOp::Lt, l, r);
    const Value a = numeric(l);
    const Value b = numeric(r);
    // Two Integers compare exactly, because converting both to double would merge values above
    // 2^53, such as 2^53 and 2^53 + 1.
    if (a.isInt() && b.isInt())
        return a.rawInt() < b.rawInt() ? -1 : a.rawInt() > b.rawInt() ? 1 : 0;
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : x == y ? 0 : unordered;
}

} // namespace

// An object type is named TObject. A tag outside the switch gives an empty string.
QString typeTagName(TypeTag tag)
{
    switch (tag) {
    case TypeTag::Variant: return QStringLiteral("Variant");
    case TypeTag::Integer: return QStringLiteral("Integer");
    case TypeTag::Double: return QStringLiteral("Double");
    case TypeTag::Boolean: return QStringLiteral("Boolean");
    case TypeTag::String: return QStringLiteral("String");
    case TypeTag::Object: return QStringLiteral("TObject");
    case TypeTag::Array: return QStringLiteral("Array");
    }
    return QString();
}

void divisionByZero()
{
    throw ScriptException(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
}

void floatFault(double result)
{
    // Meant for non-finite results: an infinity is reported as overflow, and anything else (a NaN)
    // as an invalid operation.
    if (std::isinf(result))
        throw ScriptException(QStringLiteral("Floating point overflow"),
                              QStringLiteral("EOverflow"));
    throw ScriptException(QStringLiteral("Invalid floating point operation"),
                          QStringLiteral("EInvalidOp"));
}

qint64 ordinalOf(const Value &v)
{
    // A one-character string counts as its UTF-16 code, and any other string throws EConvertError.
    // True counts as 1 here, whatever toInt gives.
    if (isChar(v))
        return v.rawString().at(0).unicode();
    if (v.isBool())
        return v.rawBool() ? 1 : 0;
    if (v.isString())
        throw ScriptException(QStringLiteral("Ordinal type required"),
                              QStringLiteral("EConvertError"));
    return v.toInt();
}

void floatDivisionByZero(double dividend)
{
    // 0/0 and NaN/0 are invalid operations; any other dividend is a zero division.
    if (dividend == 0.0 || std::isnan(dividend))
        throw ScriptException(QStringLiteral("Invalid floating point operation"),
                              QStringLiteral("EInvalidOp"));
    throw ScriptException(QStringLiteral("Floating point division by zero"),
                          QStringLiteral("EZeroDivide"));
}

qint64 integerDivide(qint64 left, qint64 right)
{
    if (right == 0)
        divisionByZero();
    // Dividing the smallest qint64 by -1 overflows, so the quotient is computed as a wrapping
    // negation: the smallest value div -1 gives itself.
    if (right == -1)
        return wrapSub(0, left);
    return left / right;
}

qint64 integerModulo(qint64 left, qint64 right)
{
    if (right == 0)
        divisionByZero();
    // Anything mod -1 is 0. Returning it directly avoids the same overflowing division.
    if (right == -1)
        return 0;
    // C++ % truncates toward zero, so the result takes the dividend's sign: -7 mod 2 gives -1.
    return left % right;
}

Value coerce(Value value, TypeTag tag)
{
    // A reference is followed, so the variable receives the target's value and never the reference
    // itself.
    if (value.isReference())
        value = *value.rawReference();
    switch (tag) {
    case TypeTag::Variant: return value;
    case TypeTag::Integer: return value.isInt() ? std::move(value) : Value(value.toInt());
    case TypeTag::Double: return value.isDouble() ? std::move(value) : Value(value.toDouble());
    case TypeTag::Boolean: return value.isBool() ? std::move(value) : Value(value.toBool());
    case TypeTag::String: return value.isString() ? std::move(value) : Value(value.toString());
    case TypeTag::Object:
        if (value.isObject())
            return value;
        // An Object variable takes Empty or Null as a nil object. Any other non-object kind falls
        // through to the cast error.
        if (value.isEmpty() || value.isNull())
            return Value(static_cast<QObject *>(nullptr));
        break;
    case TypeTag::Array:
        if (value.isArray() || value.isEmpty())
            return value;
        break;
    }
    // The message names the target type first and the actual kind second.
    throw ScriptException(QStringLiteral("Incompatible types: '%1' and '%2'")
                              .arg(typeTagName(tag), value.kindName()),
                          QStringLiteral("EInvalidCast"));
}

Value applyBinary(BinaryOp op, const Value &l, const Value &r)
{
    switch (op) {
    case BinaryOp::Add:
        if (l.isInt() && r.isInt())
            return Value(wrapAdd(l.rawInt(), r.rawInt()));
        // Strings join only when the left side is a string and the right side is a string or
        // Empty. "3" + 4 goes to arithmetic and gives 7, and Null + "a" gives Null.
        if (l.isString() && (r.isString() || r.isEmpty()))
            return Value(joinedText(l.rawString(), r.toString()));
        if (l.isEmpty() && r.isString())
            return r;
        return arithmetic(op, l, r);
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::Divide:
    case BinaryOp::Power: return arithmetic(op, l, r);
    case BinaryOp::IntDiv:
    case BinaryOp::Mod: {
        // Both sides are converted with numeric and then toInt before dividing, so IntDiv and Mod
        // always give Integers.
        if (l.isNull() || r.isNull())
            return Value::null();
        const qint64 x = numeric(l).toInt();
        const qint64 y = numeric(r).toInt();
        return Value(op == BinaryOp::IntDiv ? integerDivide(x, y) : integerModulo(x, y));
    }
    case BinaryOp::Concat:
        // Only Null & Null gives Null; a single Null side joins as its toString text.
        if (l.isNull() && r.isNull())
            return Value::null();
        return Value(joinedText(l.toString(), r.toString()));
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
    case BinaryOp::Eqv:
    case BinaryOp::Imp:
    case BinaryOp::Shl:
    case BinaryOp::Shr: return bitwise(op, l, r);
    case BinaryOp::In: return Value(isMember(l, r));
    case BinaryOp::Is:
    // Is and As are not evaluated here and end in invalidOperation.
    case BinaryOp::As: break;
    // The remaining operators are comparisons, and they give a Boolean.
    default: return Value(compareValues(op, l, r));
    }
    invalidOperation(op, l, r);
}

Value applyUnary(UnaryOp op, const Value &v)
{
    switch (op) {
    // Unary plus only converts to a number, so +"5" gives Integer 5.
    case UnaryOp::Plus: return numeric(v);
    case UnaryOp::Neg: {
        if (v.isNull())
            return v;
        const Value n = numeric(v);
        // Integer negation wraps, so negating the smallest qint64 gives it back.
        return n.isInt() ? Value(wrapSub(0, n.rawInt())) : Value(-n.toDouble());
    }
    case UnaryOp::Not:
        // Not is logical on a Boolean, keeps Null, and otherwise complements the bits: Not 0 gives
        // -1.
        if (v.isBool())
            return Value(!v.rawBool());
        if (v.isNull())
            return v;
        return Value(~numeric(v).toInt());
    }
    return v;
}

// Identity kinds (objects, arrays, routines) compare by pointer. Null equals only Null. Empty and
// a nil object count as equal. A mix such as an object against a number gives false here instead
// of throwing, unlike compareOrder.
bool valuesEqual(const Value &l, const Value &r)
{
    if (l.isInt() && r.isInt())
        return l.rawInt() == r.rawInt();
    if (l.isString() && r.isString())
        return l.rawString() == r.rawString();
    const bool lRef = l.isObject() || l.isArray() || l.isRoutine() || l.isNull();
    const bool rRef = r.isObject() || r.isArray() || r.isRoutine() || r.isNull();
    if (lRef || rRef) {
        auto empty
            = [](const Value &v) { return v.isEmpty() || (v.isObject() && !v.rawObject()); };
        if (l.isNull() || r.isNull())
            return l.isNull() && r.isNull();
        if (l.isObject() && r.isObject())
            return l.rawObject() == r.rawObject();
        if (l.isArray() && r.isArray())
            return l.rawArray() == r.rawArray();
        if (l.isRoutine() && r.isRoutine())
            return l.rawRoutine() == r.rawRoutine();
        return empty(l) && empty(r);
    }
    if (l.isBool() && r.isBool())
        return l.rawBool() == r.rawBool();
    // Every other pair goes through compareOrder, so "3" = 3 is True.
    return compareOrder(l, r) == 0;
}

bool compareValues(BinaryOp op, const Value &l, const Value &r)
{
    switch (op) {
    case BinaryOp::Eq: return valuesEqual(l, r);
    case BinaryOp::Ne: return !valuesEqual(l, r);
    case BinaryOp::Lt: return compareOrder(l, r) == -1;
    case BinaryOp::Le: {
        // Only -1 or 0 count, so an unordered pair fails.
        const int order = compareOrder(l, r);
        return order == -1 || order == 0;
    }
    case BinaryOp::Gt: return compareOrder(l, r) == 1;
    case BinaryOp::Ge: {
        const int order = compareOrder(l, r);
        return order == 1 || order == 0;
    }
    default: break;
    }
    // Any operator that is not a comparison throws.
    invalidOperation(op, l, r);
}

namespace {

bool spellsNumber(const QString &text)
{
    bool ok = false;
    // Trimmed text counts as a number when it parses as an integer or, failing that, as a double.
    const QString trimmed = text.trimmed();
    trimmed.toLongLong(&ok);
    if (!ok)
        trimmed.toDouble(&ok);
    return ok;
}

bool numberLike(const Value &v)
{
    // Booleans and dates count as numbers here.
    return v.isInt() || v.isDouble() || v.isDate() || v.isBool();
}

} // namespace

bool basicCompare(BinaryOp op, const Value &l, const Value &r)
{
    // A comparison with Null is Null, which no test takes for true.
    if (l.isNull() || r.isNull())
        return false;
    // Basic decides by itself only when a number-like value meets a string that spells no number.
    // The number is ordered below the text, so 5 < "abc" is True and 5 = "abc" is False. All other
    // pairs use compareValues.
    int order = 0;
    if (numberLike(l) && r.isString() && !spellsNumber(r.rawString()))
        order = -1;
    else if (l.isString() && numberLike(r) && !spellsNumber(l.rawString()))
        order = 1;
    else
        return compareValues(op, l, r);
    switch (op) {
    case BinaryOp::Eq: return false;
    case BinaryOp::Ne: return true;
    case BinaryOp::Lt: return order < 0;
    case BinaryOp::Le: return order <= 0;
    case BinaryOp::Gt: return order > 0;
    case BinaryOp::Ge: return order >= 0;
    default: return compareValues(op, l, r);
    }
}

bool isMember(const Value &item, const Value &set)
{
    // An array is a linear search using valuesEqual.
    if (set.isArray()) {
        const ArrayData &elements = *set.rawArray();
        for (size_t i = 0, count = size_t(elements.size()); i < count; ++i) {
            if (valuesEqual(item, elements.item(i)))
                return true;
        }
        return false;
    }
    // For two strings, In is a substring test: "b" In "abc" is True.
    if (set.isString() && item.isString())
        return set.rawString().contains(item.rawString());
    // Integers act as bit sets: 4 In 6 is True, 3 In 6 is False, and 0 In anything is False.
    if (set.isInt() && item.isInt())
        return (set.rawInt() & item.rawInt()) == item.rawInt() && item.rawInt() != 0;
    throw ScriptException(QStringLiteral("Operator 'in' needs a set"),
                          QStringLiteral("EVariantInvalidOpError"));
}

} // namespace quenvaris::platform::script
