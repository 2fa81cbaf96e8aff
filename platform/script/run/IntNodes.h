#pragma once

#include "platform/script/run/ExprNodes.h"

// Integer arithmetic, comparisons and stores into Integer variables. A node is made for the
// shapes of its operands: a constant or a plain Integer variable is read where it is, and only
// an operand that computes is called. Integers wrap around on overflow.
namespace quenvaris::platform::script {

// l op r for + - * div mod and or xor on operands of type Integer.
ExprNodePtr makeIntArith(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right);

// l op r for = <> < <= > >= on operands of type Integer.
ExprNodePtr makeIntCompare(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right);

// An Integer value into an Integer variable, stored in place. V := V op x is worked out where
// V is stored.
StmtNodePtr makeIntStore(VariablePlace target, ExprNodePtr value);

} // namespace quenvaris::platform::script
