#pragma once

#include "platform/script/run/ExprNodes.h"

// Floating-point arithmetic, comparisons and stores into Double variables. A node is made for
// the shapes of its operands: a constant or a plain variable operand is read where it is (an
// Integer one converted on the spot), and only an operand that computes is called.
namespace quenvaris::platform::script {

// l op r for + - * / ^ on operands of type Integer or Double.
ExprNodePtr makeFloatArith(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right);

// l op r for = <> < <= > >= on operands of type Integer or Double, one of them Double: compared
// as numbers, as the untyped comparison compares them.
ExprNodePtr makeFloatCompare(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right);

// value into a Double variable: stored in place, no Value built on the way. V := V op x is
// worked out where V is stored.
StmtNodePtr makeDoubleStore(VariablePlace target, ExprNodePtr value);

} // namespace quenvaris::platform::script
