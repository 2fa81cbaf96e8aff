#pragma once

#include "platform/script/run/Evaluator.h"

// Nodes that build texts.
namespace quenvaris::platform::script {

// A short chain of joins (a + b + c on texts, Basic's a & b & c) made as one text of its final
// size. A part that is not a text at run time makes the rest join one step at a time with
// the operator's general rules, as the two-operand nodes would.
class ConcatNode final : public ExprNode
{
public:
    static constexpr size_t maxParts = 8;
    ConcatNode(ast::BinaryOp op, std::vector<ExprNodePtr> parts, TypeTag type);
    Value eval(Exec &x) override;

private:
    Value joinStepwise(Exec &x, const Value *const *places, size_t count);

    ast::BinaryOp m_op;
    std::vector<ExprNodePtr> m_parts;
    // The parts read in place (operandsReadInPlace).
    quint32 m_partsInPlace = 0;
};

} // namespace quenvaris::platform::script
