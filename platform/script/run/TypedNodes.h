#pragma once

#include "platform/script/run/ExprNodes.h"

// What the Integer and the Double arithmetic share: operation and comparison nodes made for the
// shapes of their operands, and stores into a plain variable of the type. A Kind describes one
// of the two:
//   using Number                  qint64 or double
//   static constexpr TypeTag type
//   static Number constant(const Value &)  a constant operand's value
//   static Number read(const Value &), static void write(Value &, Number)
//                                 a variable's value, which is always of the type
//   static Number evaluate(ExprNode &, Exec &)
//   template<BinaryOp Op> static Number apply(Number a, Number b)
//   template<class Make> static auto withReaderFor(const ExprNode &, Make)
//                                 make.operator()<Reader>() with the reader for the operand's
//                                 shape (Constant, Variable, Subexpression or one of its own)
namespace quenvaris::platform::script::typed {

// The readers of an operand, one per shape: made from the node, read with get(Exec &). A
// constant or a variable is read where it is; only an operand that computes is called.
template<class Kind>
struct Constant
{
    explicit Constant(const ExprNode &node)
        : value(Kind::constant(static_cast<const ConstNode &>(node).value()))
    {}
    typename Kind::Number get(Exec &) const { return value; }
    typename Kind::Number value;
};

template<class Kind>
struct Variable
{
    explicit Variable(const ExprNode &node)
        : place(*VariablePlace::of(node))
    {}
    typename Kind::Number get(Exec &x) const { return Kind::read(place.get(x)); }
    VariablePlace place;
};

template<class Kind>
struct Subexpression
{
    explicit Subexpression(ExprNode &node)
        : node(&node)
    {}
    typename Kind::Number get(Exec &x) const { return Kind::evaluate(*node, x); }
    ExprNode *node;
};

// l op r, the left operand first.
class ArithNodeBase : public ExprNode
{
public:
    ast::BinaryOp op() const { return m_op; }
    const ExprNode &left() const { return *m_left; }
    ExprNodePtr takeRight() { return std::move(m_right); }

protected:
    ArithNodeBase(TypeTag type, ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right)
        : ExprNode(type)
        , m_op(op)
        , m_left(std::move(left))
        , m_right(std::move(right))
    {}

    ast::BinaryOp m_op;
    ExprNodePtr m_left;
    ExprNodePtr m_right;
};

template<class Kind, ast::BinaryOp Op, class Left, class Right>
class ArithNode final : public ArithNodeBase
{
public:
    ArithNode(ExprNodePtr left, ExprNodePtr right)
        : ArithNodeBase(Kind::type, Op, std::move(left), std::move(right))
        , m_leftOperand(*m_left)
        , m_rightOperand(*m_right)
    {}
    Value eval(Exec &x) override { return Value(number(x)); }
    qint64 evalInt(Exec &x) override
    {
        if constexpr (Kind::type == TypeTag::Integer)
            return number(x);
        else
            return ArithNodeBase::evalInt(x);
    }
    double evalDouble(Exec &x) override { return double(number(x)); }

private:
    Q_ALWAYS_INLINE typename Kind::Number number(Exec &x)
    {
        const auto a = m_leftOperand.get(x);
        const auto b = m_rightOperand.get(x);
        return Kind::template apply<Op>(a, b);
    }

    Left m_leftOperand;
    Right m_rightOperand;
};

// a op b for = <> < <= > >=. A NaN compares as IEEE says, as the untyped comparison does:
// unequal to everything, itself included, and neither less nor greater.
template<ast::BinaryOp Op, class Number>
Q_ALWAYS_INLINE bool comparisonHolds(Number a, Number b)
{
    using enum ast::BinaryOp;
    if constexpr (Op == Eq)
        return a == b;
    else if constexpr (Op == Ne)
        return a != b;
    else if constexpr (Op == Lt)
        return a < b;
    else if constexpr (Op == Le)
        return a <= b;
    else if constexpr (Op == Gt)
        return a > b;
    else {
        static_assert(Op == Ge);
        return a >= b;
    }
}

// a op b for = <> < <= > >= (comparisonHolds).
template<class Kind, ast::BinaryOp Op, class Left, class Right>
class CompareNode final : public ExprNode
{
public:
    CompareNode(ExprNodePtr left, ExprNodePtr right)
        : ExprNode(TypeTag::Boolean)
        , m_left(std::move(left))
        , m_right(std::move(right))
        , m_leftOperand(*m_left)
        , m_rightOperand(*m_right)
    {}
    Value eval(Exec &x) override { return Value(evalBool(x)); }
    bool evalBool(Exec &x) override
    {
        const auto a = m_leftOperand.get(x);
        const auto b = m_rightOperand.get(x);
        return comparisonHolds<Op>(a, b);
    }

private:
    ExprNodePtr m_left;
    ExprNodePtr m_right;
    Left m_leftOperand;
    Right m_rightOperand;
};

// V := x: the operand's value.
struct Replace
{
    template<class Kind, class Operand>
    static auto result(const VariablePlace &, const Operand &operand, Exec &x)
    {
        return operand.get(x);
    }
};

// V := V op x: V is read before x runs, as the expression would read it.
template<ast::BinaryOp Op>
struct Update
{
    template<class Kind, class Operand>
    static auto result(const VariablePlace &target, const Operand &operand, Exec &x)
    {
        const auto a = Kind::read(target.get(x));
        const auto b = operand.get(x);
        return Kind::template apply<Op>(a, b);
    }
};

// A store into a plain variable of the kind; no Value is built on the way.
template<class Kind, class Store, class Operand>
class StoreNode final : public StmtNode
{
public:
    StoreNode(VariablePlace target, ExprNodePtr operand)
        : m_target(target)
        , m_operandNode(std::move(operand))
        , m_operand(*m_operandNode)
    {}
    Flow exec(Exec &x) override
    {
        const auto value = Store::template result<Kind>(m_target, m_operand, x);
        Kind::write(m_target.get(x), value);
        return Flow::Normal;
    }

private:
    VariablePlace m_target;
    ExprNodePtr m_operandNode;
    Operand m_operand;
};

// make.operator()<Op>() for the one of Ops that op is; null when it is none of them.
template<class Result, ast::BinaryOp... Ops, class Make>
Result withOperation(ast::BinaryOp op, Make make)
{
    Result result;
    ((op == Ops && (result = make.template operator()<Ops>(), true)) || ...);
    return result;
}

// l op r for op one of Ops, made as a Node<Kind, Op, Left, Right>.
template<template<class, ast::BinaryOp, class, class> class Node, class Kind, ast::BinaryOp... Ops>
ExprNodePtr makeOperation(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    return withOperation<ExprNodePtr, Ops...>(op, [&]<ast::BinaryOp Op>() {
        return Kind::withReaderFor(*left, [&]<class Left>() {
            return Kind::withReaderFor(*right, [&]<class Right>() -> ExprNodePtr {
                return std::make_unique<Node<Kind, Op, Left, Right>>(std::move(left),
                                                                     std::move(right));
            });
        });
    });
}

template<class Kind, class Store>
StmtNodePtr makeStoreOf(VariablePlace target, ExprNodePtr operand)
{
    return Kind::withReaderFor(*operand, [&]<class Operand>() -> StmtNodePtr {
        return std::make_unique<StoreNode<Kind, Store, Operand>>(target, std::move(operand));
    });
}

// value into the variable at target; V := V op x, for op one of UpdateOps, is worked out where
// V is stored.
template<class Kind, ast::BinaryOp... UpdateOps>
StmtNodePtr makeStore(VariablePlace target, ExprNodePtr value)
{
    auto *arith = dynamic_cast<ArithNodeBase *>(value.get());
    if (arith && arith->type() == Kind::type && VariablePlace::of(arith->left()) == target) {
        const ast::BinaryOp op = arith->op();
        if (StmtNodePtr update
            = withOperation<StmtNodePtr, UpdateOps...>(op, [&]<ast::BinaryOp Op>() {
                  return makeStoreOf<Kind, Update<Op>>(target, arith->takeRight());
              }))
            return update;
    }
    return makeStoreOf<Kind, Replace>(target, std::move(value));
}

} // namespace quenvaris::platform::script::typed
