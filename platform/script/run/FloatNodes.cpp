/*
 * Builds the floating-point arithmetic, comparison and Double-store nodes by handing
 * DoubleArithmetic to the typed templates. DoubleArithmetic tells those templates how to read a
 * constant, a Double variable or a subexpression as a double, and how to write a double into a
 * Value. Its apply works out each operator and checks the result. withReaderFor picks a reader for
 * each operand from the operand's shape, and an Integer variable is read where it is and converted
 * on the spot.
 */
#include "FloatNodes.h"

#include "platform/script/run/TypedNodes.h"

#include <cmath>

namespace quenvaris::platform::script {

using ast::BinaryOp;

namespace {

// An Integer variable as an operand of the floating-point operators.
struct IntVariableAsDouble
{
    // Dereferences the optional unchecked, so the node must be a plain local or global;
    // withReaderFor picks this reader only after VariablePlace::of(node) has succeeded.
    explicit IntVariableAsDouble(ExprNode &node)
        : place(*VariablePlace::of(node))
    {}
    // rawInt without a check relies on an Integer variable always holding an Integer; 7 reads as
    // 7.0.
    double get(Exec &x) const { return double(place.get(x).rawInt()); }
    VariablePlace place;
};

struct DoubleArithmetic
{
    using Number = double;
    static constexpr TypeTag type = TypeTag::Double;

    static double constant(const Value &v) { return v.toDouble(); }
    static double read(const Value &v) { return v.rawDouble(); }
    static void write(Value &v, double d) { v.setDouble(d); }
    static double evaluate(ExprNode &node, Exec &x) { return node.evalDouble(x); }

    // a op b for + - * / and Basic's ^, failing on a result that is no number.
    template<BinaryOp Op>
    Q_ALWAYS_INLINE static double apply(double a, double b)
    {
        using enum BinaryOp;
        if constexpr (Op == Add)
            return checkedFloat(a + b);
        else if constexpr (Op == Sub)
            return checkedFloat(a - b);
        else if constexpr (Op == Mul)
            return checkedFloat(a * b);
        else if constexpr (Op == Divide) {
            // The dividend goes to floatDivisionByZero before any division by zero is tried.
            if (b == 0.0)
                floatDivisionByZero(a);
            return checkedFloat(a / b);
        } else {
            static_assert(Op == Power);
            // A result such as (-8) ^ 0.5 is NaN, which checkedFloat is given to reject.
            return checkedFloat(std::pow(a, b));
        }
    }

    template<class Make>
    static auto withReaderFor(const ExprNode &node, Make make)
    {
        // Only a constant holding an Integer or a Double is read as a constant; a constant of any
        // other kind falls through to the subexpression reader.
        if (auto *constant = dynamic_cast<const ConstNode *>(&node);
            constant && constant->value().isNumber())
            return make.template operator()<typed::Constant<DoubleArithmetic>>();
        // A Double variable is read raw and an Integer one is converted. A plain variable of any
        // other type, such as Variant, is a subexpression and is asked for evalDouble.
        if (VariablePlace::of(node)) {
            if (node.type() == TypeTag::Double)
                return make.template operator()<typed::Variable<DoubleArithmetic>>();
            if (node.type() == TypeTag::Integer)
                return make.template operator()<IntVariableAsDouble>();
        }
        return make.template operator()<typed::Subexpression<DoubleArithmetic>>();
    }
};

} // namespace

ExprNodePtr makeFloatArith(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    using enum BinaryOp;
    return typed::makeOperation<typed::ArithNode, DoubleArithmetic, Add, Sub, Mul, Divide, Power>(
        op, std::move(left), std::move(right));
}

ExprNodePtr makeFloatCompare(BinaryOp op, ExprNodePtr left, ExprNodePtr right)
{
    using enum BinaryOp;
    return typed::makeOperation<typed::CompareNode, DoubleArithmetic, Eq, Ne, Lt, Le, Gt, Ge>(
        op, std::move(left), std::move(right));
}

StmtNodePtr makeDoubleStore(VariablePlace target, ExprNodePtr value)
{
    using enum BinaryOp;
    // Power is not passed here, unlike in makeFloatArith, so the store's in-place V := V op x
    // covers only + - * /.
    return typed::makeStore<DoubleArithmetic, Add, Sub, Mul, Divide>(target, std::move(value));
}

} // namespace quenvaris::platform::script
