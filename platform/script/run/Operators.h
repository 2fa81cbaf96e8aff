#pragma once

#include "platform/script/run/Value.h"
#include "platform/script/syntax/Ast.h"

#include <cmath>

namespace quenvaris::platform::script {

QString typeTagName(TypeTag tag);

inline Value defaultValue(TypeTag tag)
{
    switch (tag) {
    case TypeTag::Integer: return Value(qint64(0));
    case TypeTag::Double: return Value(0.0);
    case TypeTag::Boolean: return Value(false);
    case TypeTag::String: return Value(QString());
    case TypeTag::Object: return Value(static_cast<QObject *>(nullptr));
    default: return Value();
    }
}
// Converts for a store into a variable of that type; throws ScriptException.
Value coerce(Value value, TypeTag tag);
// True when coerce would return the value as it is.
inline bool isOfType(const Value &value, TypeTag tag)
{
    switch (tag) {
    case TypeTag::Variant: return !value.isReference();
    case TypeTag::Integer: return value.isInt();
    case TypeTag::Double: return value.isDouble();
    case TypeTag::Boolean: return value.isBool();
    case TypeTag::String: return value.isString();
    default: return false;
    }
}

// The operators of both dialects on dynamic values, with the variant rules: integers stay
// integers where they can, "/" always divides in floating point, strings concatenate with
// "+" only when both sides are strings and are otherwise read as numbers.
Value applyBinary(ast::BinaryOp op, const Value &left, const Value &right);
Value applyUnary(ast::UnaryOp op, const Value &operand);
bool compareValues(ast::BinaryOp op, const Value &left, const Value &right);
bool valuesEqual(const Value &left, const Value &right);
// Basic's comparison: a number and a text that spells no number are unequal, the number the
// smaller, where compareValues fails.
bool basicCompare(ast::BinaryOp op, const Value &left, const Value &right);
bool isMember(const Value &item, const Value &set);

// A Char is a string of one character; as an ordinal it counts by its code.
inline bool isChar(const Value &v)
{
    return v.isString() && v.rawString().size() == 1;
}
inline Value charValue(qint64 code)
{
    return Value(QString(QChar(char16_t(code))));
}
// The ordinal number of a Char, an Integer or a Boolean (True is 1 here, as Ord says).
qint64 ordinalOf(const Value &v);

qint64 integerDivide(qint64 left, qint64 right);
qint64 integerModulo(qint64 left, qint64 right);
[[noreturn]] void divisionByZero();
// "/" by zero: EZeroDivide, or EInvalidOp for 0/0.
[[noreturn]] void floatDivisionByZero(double dividend);

// A floating-point result that is no number: overflow (EOverflow) for an infinity, an invalid
// operation (EInvalidOp) otherwise, instead of computing on with INF or NAN.
[[noreturn]] void floatFault(double result);
inline double checkedFloat(double result)
{
    if (!std::isfinite(result)) [[unlikely]]
        floatFault(result);
    return result;
}

// l op r for + - * / ^ on two numbers (neither Other): what applyBinary gives for them.
inline Number numberArithmetic(ast::BinaryOp op, Number l, Number r)
{
    using enum ast::BinaryOp;
    if (l.isInt() && r.isInt()) {
        // Integers wrap around, as the typed Integer operators do.
        const quint64 a = quint64(l.integer);
        const quint64 b = quint64(r.integer);
        switch (op) {
        case Add: return Number::of(qint64(a + b));
        case Sub: return Number::of(qint64(a - b));
        case Mul: return Number::of(qint64(a * b));
        default: break;
        }
    }
    const double a = l.toDouble();
    const double b = r.toDouble();
    switch (op) {
    case Add: return Number::of(checkedFloat(a + b));
    case Sub: return Number::of(checkedFloat(a - b));
    case Mul: return Number::of(checkedFloat(a * b));
    case Divide:
        if (b == 0.0)
            floatDivisionByZero(a);
        return Number::of(checkedFloat(a / b));
    default: return Number::of(checkedFloat(std::pow(a, b)));
    }
}

} // namespace quenvaris::platform::script
