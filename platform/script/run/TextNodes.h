#pragma once

#include "platform/script/run/Evaluator.h"

#include <QStringView>

// Nodes that build texts.
namespace quenvaris::platform::script {

// The decimal text of an Integer (IntToStr, CStr of an Integer); a join writes the digits
// straight into its text.
class IntegerTextNode final : public ExprNode
{
public:
    explicit IntegerTextNode(ExprNodePtr number)
        : ExprNode(TypeTag::String)
        , m_number(std::move(number))
    {}
    Value eval(Exec &x) override { return Value(QString::number(m_number->evalInt(x))); }
    qint64 number(Exec &x) { return m_number->evalInt(x); }

private:
    ExprNodePtr m_number;
};

// A short chain of joins (a + b + c on texts, Basic's a & b & c) made as one text of its final
// size. A part that is not a text at run time makes the rest join one step at a time with
// the operator's general rules, as the two-operand nodes would.
class ConcatNode final : public ExprNode
{
public:
    static constexpr size_t maxParts = 8;
    ConcatNode(ast::BinaryOp op, std::vector<ExprNodePtr> parts, TypeTag type);
    Value eval(Exec &x) override;
    // target := the join; made in the text the variable holds when that text is its own and
    // has room for it.
    void assignTo(Exec &x, ExprNode &target);

private:
    struct Parts;
    bool gather(Exec &x, Parts &parts, Value &result);
    Value joinStepwise(Exec &x, const Value *const *places, size_t count);

    ast::BinaryOp m_op;
    std::vector<ExprNodePtr> m_parts;
    // The parts read in place (operandsReadInPlace).
    quint32 m_partsInPlace = 0;
    // The parts that are IntegerTextNodes (bit i: part i).
    quint32 m_numberParts = 0;
};

// A local or global variable (a text or a Variant) assigned a join.
class AssignJoinedNode final : public StmtNode
{
public:
    AssignJoinedNode(ExprNodePtr target, std::unique_ptr<ConcatNode> value)
        : m_target(std::move(target))
        , m_value(std::move(value))
    {}
    Flow exec(Exec &x) override
    {
        m_value->assignTo(x, *m_target);
        return Flow::Normal;
    }

private:
    ExprNodePtr m_target;
    std::unique_ptr<ConcatNode> m_value;
};

} // namespace quenvaris::platform::script
