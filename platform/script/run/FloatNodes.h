#pragma once

#include "platform/script/run/ExprNodes.h"

#include <optional>

// Floating-point arithmetic and stores into Double variables. A node is made for the shapes of
// its operands: a constant or a plain variable operand is read where it is (an Integer one
// converted on the spot), and only an operand that computes is called.
namespace quenvaris::platform::script {

// Where a plain local or global variable's value is. A frame slot is counted from the frame
// pointer and a global has a fixed address; a mask picks the frame pointer or nothing, so that
// reading either takes no branch.
class VariablePlace
{
public:
    // The place of a local (not a var parameter) or a global; nothing for any other node.
    static std::optional<VariablePlace> of(const ExprNode &node);

    Q_ALWAYS_INLINE Value &get(const Exec &x) const
    {
        return *reinterpret_cast<Value *>((quintptr(x.fp) & m_frameMask) + m_offset);
    }
    bool operator==(const VariablePlace &) const = default;

private:
    quintptr m_frameMask = 0; // all ones for a frame slot, zero for a global
    quintptr m_offset = 0;    // the slot's byte offset in the frame, or the global's address
};

// l op r for + - * / ^ on operands of type Integer or Double.
ExprNodePtr makeFloatArith(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right);

// value into a Double variable: stored in place, no Value built on the way. V := V op x is
// worked out where V is stored.
StmtNodePtr makeDoubleStore(VariablePlace target, ExprNodePtr value);

} // namespace quenvaris::platform::script
