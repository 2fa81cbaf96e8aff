#pragma once

#include "Ast.h"
#include "Value.h"

namespace quenvaris::platform::script {

QString typeTagName(TypeTag tag);

Value defaultValue(TypeTag tag);
// Converts for a store into a variable of that type; throws ScriptException.
Value coerce(Value value, TypeTag tag);

// The operators of both dialects on dynamic values, with the variant rules: integers stay
// integers where they can, "/" always divides in floating point, strings concatenate with
// "+" only when both sides are strings and are otherwise read as numbers.
Value applyBinary(ast::BinaryOp op, const Value &left, const Value &right);
Value applyUnary(ast::UnaryOp op, const Value &operand);
bool compareValues(ast::BinaryOp op, const Value &left, const Value &right);
bool valuesEqual(const Value &left, const Value &right);
bool isMember(const Value &item, const Value &set);

qint64 integerDivide(qint64 left, qint64 right);
qint64 integerModulo(qint64 left, qint64 right);
[[noreturn]] void divisionByZero();

} // namespace quenvaris::platform::script
