/*
 * Builds the Integer nodes by handing IntArithmetic to the shared typed templates. IntArithmetic
 * says how a qint64 is read from a constant or a Value, written back, evaluated from a node and
 * combined by each operator. The makers pass the list of operators each node kind accepts.
 * withReaderFor picks, for each operand, whether it is a constant, an Integer variable read in
 * place, or a subexpression called through evalInt.
 */
#include "IntNodes.h"

#include "platform/script/run/TypedNodes.h"

namespace quenvaris::platform::script {

using ast::BinaryOp;

namespace {

struct IntArithmetic
{
    using Number = qint64;
    static constexpr TypeTag type = TypeTag::Integer;

    static qint64 constant(const Value &v) { return v.rawInt(); }
    static qint64 read(const Value &v) { return v.rawInt(); }
    static void write(Value &v, qint64 i) { v.setInt(i); }
    static qint64 evaluate(ExprNode &node, Exec &x) { return node.evalInt(x); }

    template<BinaryOp Op>
    Q_ALWAYS_INLINE static qint64 apply(qint64 a, qint64 b)
    {
        using enum BinaryOp;
        // Add, Sub and Mul compute in quint64, so an overflow wraps modulo 2^64 instead of being
        // undefined signed overflow: MaxInt64 + 1 gives MinInt64.
        if constexpr (Op == Add)
            return qint64(quint64(a) + quint64(b));
        else if constexpr (Op == Sub)
            return qint64(quint64(a) - quint64(b));
        else if constexpr (Op == Mul)
            return qint64(quint64(a) * quint64(b));
        else if constexpr (Op == IntDiv)
            return integerDivide(a, b);
        else if constexpr (Op == Mod)
            return integerModulo(a, b);
        else if constexpr (Op == And)
            return a & b;
        else if constexpr (Op == Or)
            return a | b;
        else {
            // Every operator list passed below ends with Xor, so any Op that is not matched above
            // must be Xor or the code fails to compile.
            static_assert(Op == Xor);
            return a ^ b;
        }
    }

    template<class Make>
    static auto withReaderFor(const ExprNode &node, Make make)
    {
        // The order of tests matters. An Integer constant is tested first, then an Integer-typed
        // node that VariablePlace::of recognises. Anything else falls back to evaluating the node.
        if (auto *constant = dynamic_cast<const ConstNode *>(&node);
            constant && constant->value().isInt())
            return make.template operator()<typed::Constant<IntArithmetic>>();
        if (node.type() == TypeTag::Integer && VariablePlace::of(node))
            return make.template operator()<typed::Variable<IntArithmetic>>();
        return make.template operator()<typed::Subexpression<IntArithmetic>>();
    }
};

} // namespace

ExprNodePtr makeIntArith(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    using enum BinaryOp;
    return typed::
        makeOperation<typed::ArithNode, IntArithmetic, Add, Sub, Mul, IntDiv, Mod, And, Or, Xor>(
            op, std::move(left), std::move(right));
}

ExprNodePtr makeIntCompare(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    using enum BinaryOp;
    return typed::makeOperation<typed::CompareNode, IntArithmetic, Eq, Ne, Lt, Le, Gt, Ge>(
        op, std::move(left), std::move(right));
}

StmtNodePtr makeIntStore(VariablePlace target, ExprNodePtr value)
{
    using enum BinaryOp;
    return typed::makeStore<IntArithmetic, Add, Sub, Mul, IntDiv, Mod, And, Or, Xor>(target,
                                                                                     std::move(
                                                                                         value));
}

} // namespace quenvaris::platform::script
