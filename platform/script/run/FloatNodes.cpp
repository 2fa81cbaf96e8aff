#include "FloatNodes.h"

#include <cmath>

namespace quenvaris::platform::script {

using ast::BinaryOp;

std::optional<VariablePlace> VariablePlace::of(const ExprNode &node)
{
    VariablePlace place;
    if (auto *local = dynamic_cast<const LocalNode *>(&node)) {
        place.m_frameMask = ~quintptr(0);
        place.m_offset = quintptr(local->slot()) * sizeof(Value);
        return place;
    }
    if (auto *global = dynamic_cast<const GlobalNode *>(&node)) {
        place.m_offset = quintptr(global->globalAddress());
        return place;
    }
    return std::nullopt;
}

namespace {

// The readers of an operand, one per shape. Variables of a static type always hold a value of
// that kind, so they are read unchecked.
struct FloatConstant
{
    explicit FloatConstant(ExprNode &node)
        : value(static_cast<const ConstNode &>(node).value().toDouble())
    {}
    double get(Exec &) const { return value; }
    double value;
};

struct DoubleVariable
{
    explicit DoubleVariable(ExprNode &node)
        : place(*VariablePlace::of(node))
    {}
    double get(Exec &x) const { return place.get(x).rawDouble(); }
    VariablePlace place;
};

struct IntVariable
{
    explicit IntVariable(ExprNode &node)
        : place(*VariablePlace::of(node))
    {}
    double get(Exec &x) const { return double(place.get(x).rawInt()); }
    VariablePlace place;
};

struct FloatSubexpression
{
    explicit FloatSubexpression(ExprNode &node)
        : node(&node)
    {}
    double get(Exec &x) const { return node->evalDouble(x); }
    ExprNode *node;
};

// Calls make.operator()<Reader>() with the reader for the node's shape.
template<class Make>
auto withReaderFor(const ExprNode &node, Make make)
{
    if (auto *constant = dynamic_cast<const ConstNode *>(&node);
        constant && constant->value().isNumber())
        return make.template operator()<FloatConstant>();
    if (VariablePlace::of(node)) {
        if (node.type() == TypeTag::Double)
            return make.template operator()<DoubleVariable>();
        if (node.type() == TypeTag::Integer)
            return make.template operator()<IntVariable>();
    }
    return make.template operator()<FloatSubexpression>();
}

// a op b for + - * / and Basic's ^, failing on a result that is no number.
template<BinaryOp Op>
Q_ALWAYS_INLINE double floatArith(double a, double b)
{
    using enum BinaryOp;
    if constexpr (Op == Add)
        return checkedFloat(a + b);
    else if constexpr (Op == Sub)
        return checkedFloat(a - b);
    else if constexpr (Op == Mul)
        return checkedFloat(a * b);
    else if constexpr (Op == Divide) {
        if (b == 0.0)
            floatDivisionByZero(a);
        return checkedFloat(a / b);
    } else {
        static_assert(Op == Power);
        return checkedFloat(std::pow(a, b));
    }
}

class FloatArithNodeBase : public ExprNode
{
public:
    BinaryOp op() const { return m_op; }
    const ExprNode &left() const { return *m_left; }
    ExprNodePtr takeRight() { return std::move(m_right); }

protected:
    FloatArithNodeBase(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
        : ExprNode(TypeTag::Double)
        , m_op(op)
        , m_left(std::move(left))
        , m_right(std::move(right))
    {}

    BinaryOp m_op;
    ExprNodePtr m_left;
    ExprNodePtr m_right;
};

template<BinaryOp Op, class Left, class Right>
class FloatArithNode final : public FloatArithNodeBase
{
public:
    FloatArithNode(ExprNodePtr left, ExprNodePtr right)
        : FloatArithNodeBase(Op, std::move(left), std::move(right))
        , m_leftOperand(*m_left)
        , m_rightOperand(*m_right)
    {}
    Value eval(Exec &x) override { return Value(evalDouble(x)); }
    double evalDouble(Exec &x) override
    {
        const double a = m_leftOperand.get(x);
        const double b = m_rightOperand.get(x);
        return floatArith<Op>(a, b);
    }

private:
    Left m_leftOperand;
    Right m_rightOperand;
};

template<BinaryOp Op>
ExprNodePtr makeFloatArithOf(ExprNodePtr left, ExprNodePtr right)
{
    return withReaderFor(*left, [&]<class Left>() {
        return withReaderFor(*right, [&]<class Right>() -> ExprNodePtr {
            return std::make_unique<FloatArithNode<Op, Left, Right>>(std::move(left),
                                                                     std::move(right));
        });
    });
}

// V := x: the operand's value.
struct Replace
{
    template<class Operand>
    static double result(const VariablePlace &, const Operand &operand, Exec &x)
    {
        return operand.get(x);
    }
};

// V := V op x: V is read before x runs, as the expression would read it.
template<BinaryOp Op>
struct Update
{
    template<class Operand>
    static double result(const VariablePlace &target, const Operand &operand, Exec &x)
    {
        const double a = target.get(x).rawDouble();
        const double b = operand.get(x);
        return floatArith<Op>(a, b);
    }
};

template<class Store, class Operand>
class DoubleStoreNode final : public StmtNode
{
public:
    DoubleStoreNode(VariablePlace target, ExprNodePtr operand)
        : m_target(target)
        , m_operandNode(std::move(operand))
        , m_operand(*m_operandNode)
    {}
    Flow exec(Exec &x) override
    {
        const double v = Store::result(m_target, m_operand, x);
        m_target.get(x).setDouble(v);
        return Flow::Normal;
    }

private:
    VariablePlace m_target;
    ExprNodePtr m_operandNode;
    Operand m_operand;
};

template<class Store>
StmtNodePtr makeDoubleStoreOf(VariablePlace target, ExprNodePtr operand)
{
    return withReaderFor(*operand, [&]<class Operand>() -> StmtNodePtr {
        return std::make_unique<DoubleStoreNode<Store, Operand>>(target, std::move(operand));
    });
}

} // namespace

ExprNodePtr makeFloatArith(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    using enum BinaryOp;
    switch (op) {
    case Add:
        return makeFloatArithOf<Add>(std::move(left), std::move(right));
    case Sub:
        return makeFloatArithOf<Sub>(std::move(left), std::move(right));
    case Mul:
        return makeFloatArithOf<Mul>(std::move(left), std::move(right));
    case Divide:
        return makeFloatArithOf<Divide>(std::move(left), std::move(right));
    default:
        return makeFloatArithOf<Power>(std::move(left), std::move(right));
    }
}

StmtNodePtr makeDoubleStore(VariablePlace target, ExprNodePtr value)
{
    using enum BinaryOp;
    if (auto *arith = dynamic_cast<FloatArithNodeBase *>(value.get());
        arith && VariablePlace::of(arith->left()) == target) {
        switch (arith->op()) {
        case Add:
            return makeDoubleStoreOf<Update<Add>>(target, arith->takeRight());
        case Sub:
            return makeDoubleStoreOf<Update<Sub>>(target, arith->takeRight());
        case Mul:
            return makeDoubleStoreOf<Update<Mul>>(target, arith->takeRight());
        case Divide:
            return makeDoubleStoreOf<Update<Divide>>(target, arith->takeRight());
        default:
            break;
        }
    }
    return makeDoubleStoreOf<Replace>(target, std::move(value));
}

} // namespace quenvaris::platform::script
