#pragma once

#include "platform/script/run/Evaluator.h"
#include "platform/script/run/ExprNodes.h"

#include <QString>

// Statement nodes.
namespace quenvaris::platform::script {

class BlockNode final : public StmtNode
{
public:
    explicit BlockNode(std::vector<StmtNodePtr> statements)
        : m_statements(std::move(statements))
    {}
    Flow exec(Exec &x) override
    {
        for (StmtNodePtr &statement : m_statements) {
            const Flow flow = runStatement(*statement, x);
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }

private:
    std::vector<StmtNodePtr> m_statements;
};

// The body of a routine compiled for the kinds of values its untyped parameters are given:
// with some of them as Integers, with some as Doubles, for calls that pass those kinds there,
// and as written, for any other values.
class TypedEntryNode final : public StmtNode
{
public:
    struct Typed
    {
        std::vector<int> paramSlots; // the parameters the body takes as its kind
        StmtNodePtr body;            // null: no such body
    };
    TypedEntryNode(Typed integers, Typed doubles, StmtNodePtr anyBody)
        : m_integers(std::move(integers))
        , m_doubles(std::move(doubles))
        , m_anyBody(std::move(anyBody))
    {
        // Errors are placed where the body as written would place them.
        line = m_anyBody->line;
        column = m_anyBody->column;
        for (StmtNode *body : {m_integers.body.get(), m_doubles.body.get()}) {
            if (body) {
                body->line = line;
                body->column = column;
            }
        }
    }
    Flow exec(Exec &x) override
    {
        if (holds(m_integers, x, Value::Kind::Integer))
            return m_integers.body->exec(x);
        if (holds(m_doubles, x, Value::Kind::Double))
            return m_doubles.body->exec(x);
        return m_anyBody->exec(x);
    }

private:
    static bool holds(const Typed &typed, const Exec &x, Value::Kind kind)
    {
        if (!typed.body)
            return false;
        for (const int slot : typed.paramSlots) {
            if (x.fp[slot].kind() != kind)
                return false;
        }
        return true;
    }

    Typed m_integers;
    Typed m_doubles;
    StmtNodePtr m_anyBody;
};

class ExprStmtNode final : public StmtNode
{
public:
    explicit ExprStmtNode(ExprNodePtr expr)
        : m_expr(std::move(expr))
    {}
    Flow exec(Exec &x) override
    {
        m_expr->eval(x);
        return Flow::Normal;
    }

private:
    ExprNodePtr m_expr;
};

class AssignNode final : public StmtNode
{
public:
    AssignNode(ExprNodePtr target, ExprNodePtr value)
        : m_target(std::move(target))
        , m_value(std::move(value))
    {}
    Flow exec(Exec &x) override
    {
        m_target->assign(x, m_value->eval(x));
        return Flow::Normal;
    }

private:
    ExprNodePtr m_target;
    ExprNodePtr m_value;
};

// Store into an element of an array: a number goes in without a Value.
class AssignElementNode final : public StmtNode
{
public:
    AssignElementNode(std::unique_ptr<IndexNode> target, ExprNodePtr value)
        : m_target(std::move(target))
        , m_value(std::move(value))
    {}
    Flow exec(Exec &x) override
    {
        Value other;
        const Number n = m_value->evalNumber(x, other);
        if (n.isNumber())
            m_target->assignNumber(x, n);
        else
            m_target->assign(x, std::move(other));
        return Flow::Normal;
    }

private:
    std::unique_ptr<IndexNode> m_target;
    ExprNodePtr m_value;
};

// Store into an untyped local or global variable: the value is moved into its place without a
// call.
class AssignVariantNode final : public StmtNode
{
public:
    AssignVariantNode(VariablePlace place, ExprNodePtr target, ExprNodePtr value)
        : m_place(place)
        , m_target(std::move(target))
        , m_value(std::move(value))
    {}
    Flow exec(Exec &x) override
    {
        Value other;
        const Number n = m_value->evalNumber(x, other);
        if (n.isInt())
            m_place.get(x).setInt(n.integer);
        else if (n.isNumber())
            m_place.get(x).setDouble(n.floating);
        else if (other.isReference()) [[unlikely]]
            m_target->assign(x, std::move(other));
        else
            m_place.get(x) = std::move(other);
        return Flow::Normal;
    }

private:
    VariablePlace m_place;
    ExprNodePtr m_target;
    ExprNodePtr m_value;
};

// s := s + a + b and s = s & a: appends to the string where it is stored instead of
// building a new one each time.
class AppendNode final : public StmtNode
{
public:
    AppendNode(ExprNodePtr target, std::vector<ExprNodePtr> parts, bool concat);
    Flow exec(Exec &x) override;

private:
    static constexpr size_t maxPartsInPlace = 8;
    Q_NEVER_INLINE Flow appendValues(Exec &x, Value *place);
    Q_NEVER_INLINE Flow appendText(Exec &x, Value *place);
    // sum & part, or sum + part, by the operator's rules (the slow way, for any kinds).
    Value joined(const Value &sum, const Value &part) const;
    void appendPart(Exec &x, Value *place, const Value &v);
    Flow appendAfterParts(Exec &x, Value *place);

    // Where a part is read without running code: a constant or a global, a local, an element
    // of an array variable indexed by an Integer variable; Other: asked (peek).
    struct PartPlace
    {
        enum class Shape : quint8 { Fixed, Local, Element, Other };
        Shape shape = Shape::Other;
        int slot = 0;
        const Value *fixed = nullptr;
        IndexNode *element = nullptr;
    };
    // A part where it is (or an element of bare or packed elements, read into `scratch`);
    // null when it has to be computed.
    const Value *partInPlace(size_t i, Exec &x, Value &scratch) const
    {
        const PartPlace &part = m_places[i];
        switch (part.shape) {
        case PartPlace::Shape::Fixed: return part.fixed;
        case PartPlace::Shape::Local: return &x.fp[part.slot];
        case PartPlace::Shape::Element: return part.element->elementInPlace(x, scratch);
        case PartPlace::Shape::Other: break;
        }
        return m_parts[i]->peek(x);
    }
    Value *targetPlace(Exec &x) const
    {
        switch (m_targetShape) {
        case TargetShape::Local: return &x.fp[m_targetSlot];
        case TargetShape::Global: return m_targetGlobal;
        case TargetShape::Other: break;
        }
        return m_target->address(x);
    }
    // Every part an Integer where it is: the sum, stored at once. False when a part is not,
    // with nothing run or changed (reading in place runs no code).
    Q_ALWAYS_INLINE bool addIntegers(Exec &x, Value &place) const
    {
        quint64 sum = quint64(place.rawInt());
        const size_t count = m_parts.size();
        Value scratch;
        for (size_t i = 0; i < count; ++i) {
            const Value *v = partInPlace(i, x, scratch);
            if (!v || !v->isInt())
                return false;
            sum += quint64(v->rawInt());
        }
        place.setInt(qint64(sum));
        return true;
    }

    enum class TargetShape : quint8 { Local, Global, Other };
    ExprNodePtr m_target;
    std::vector<ExprNodePtr> m_parts;
    std::vector<PartPlace> m_places;
    quint32 m_partsInPlace; // operandsReadInPlace
    bool m_concat;
    TargetShape m_targetShape = TargetShape::Other;
    // A sum of Integers is stored as it is (a Variant or Integer variable that is a local or
    // a global).
    bool m_integerTarget = false;
    int m_targetSlot = 0;
    Value *m_targetGlobal = nullptr;
};

// REDIM [PRESERVE]: a new array for the variable; PRESERVE keeps the elements whose indexes
// the new bounds still hold.
class ReDimNode final : public StmtNode
{
public:
    ReDimNode(ExprNodePtr target, ExprNodePtr array, bool preserve)
        : m_target(std::move(target))
        , m_array(std::move(array))
        , m_preserve(preserve)
    {}
    Flow exec(Exec &x) override;

private:
    ExprNodePtr m_target;
    ExprNodePtr m_array;
    bool m_preserve;
};

class OnErrorNode final : public StmtNode
{
public:
    explicit OnErrorNode(bool resumeNext)
        : m_resumeNext(resumeNext)
    {}
    Flow exec(Exec &x) override;

private:
    bool m_resumeNext;
};

class IfNode final : public StmtNode
{
public:
    IfNode(ExprNodePtr condition, StmtNodePtr thenBranch, StmtNodePtr elseBranch)
        : m_condition(std::move(condition))
        , m_then(std::move(thenBranch))
        , m_else(std::move(elseBranch))
    {}
    Flow exec(Exec &x) override
    {
        if (m_condition->evalBool(x))
            return m_then ? runStatement(*m_then, x) : Flow::Normal;
        return m_else ? runStatement(*m_else, x) : Flow::Normal;
    }

private:
    ExprNodePtr m_condition;
    StmtNodePtr m_then;
    StmtNodePtr m_else;
};

// if ... else if ... (ELSEIF), any number of branches, tested in a loop: a chain of thousands
// of branches does not recurse once per branch.
class IfChainNode final : public StmtNode
{
public:
    struct Branch
    {
        ExprNodePtr condition;
        StmtNodePtr body;
        int line = 0;
        int column = 0;
    };
    IfChainNode(std::vector<Branch> branches, StmtNodePtr elseBranch)
        : m_branches(std::move(branches))
        , m_else(std::move(elseBranch))
    {}
    Flow exec(Exec &x) override;

private:
    std::vector<Branch> m_branches;
    StmtNodePtr m_else;
};

class CaseNode final : public StmtNode
{
public:
    struct Label
    {
        ExprNodePtr value;
        ExprNodePtr high;
        std::optional<ast::BinaryOp> comparison;
    };
    struct Branch
    {
        std::vector<Label> labels;
        StmtNodePtr body;
    };
    // `basic`: labels compare as Basic compares (basicCompare).
    CaseNode(ExprNodePtr selector, std::vector<Branch> branches, StmtNodePtr elseBranch,
             bool basic)
        : m_selector(std::move(selector))
        , m_branches(std::move(branches))
        , m_else(std::move(elseBranch))
        , m_compare(basic ? basicCompare : compareValues)
    {}
    Flow exec(Exec &x) override;

private:
    ExprNodePtr m_selector;
    std::vector<Branch> m_branches;
    StmtNodePtr m_else;
    bool (*m_compare)(ast::BinaryOp, const Value &, const Value &);
};

class ForNode final : public StmtNode
{
public:
    // `numericBounds`: bounds and step given as text or Boolean count as the numbers they
    // stand for (Basic); otherwise Chars count through their codes (Pascal).
    ForNode(ExprNodePtr variable, ExprNodePtr from, ExprNodePtr to, ExprNodePtr step, bool down,
            bool numericBounds, StmtNodePtr body)
        : m_variable(std::move(variable))
        , m_from(std::move(from))
        , m_to(std::move(to))
        , m_step(std::move(step))
        , m_down(down)
        , m_numericBounds(numericBounds)
        , m_body(std::move(body))
    {}
    Flow exec(Exec &x) override;

private:
    Flow execInteger(Exec &x, Value &counter, qint64 from, qint64 to, qint64 step);
    Flow execChar(Exec &x, qint64 from, qint64 to, qint64 step);
    ExprNodePtr m_variable;
    ExprNodePtr m_from;
    ExprNodePtr m_to;
    ExprNodePtr m_step;
    bool m_down;
    bool m_numericBounds;
    StmtNodePtr m_body;
};

// FOR EACH over the elements of an array or the strings of a list, as they were when the
// loop began.
class ForEachNode final : public StmtNode
{
public:
    ForEachNode(ExprNodePtr variable, ExprNodePtr collection, StmtNodePtr body)
        : m_variable(std::move(variable))
        , m_collection(std::move(collection))
        , m_body(std::move(body))
    {}
    Flow exec(Exec &x) override;

private:
    ExprNodePtr m_variable;
    ExprNodePtr m_collection;
    StmtNodePtr m_body;
};

class WhileNode final : public StmtNode
{
public:
    WhileNode(ExprNodePtr condition, bool negate, StmtNodePtr body)
        : m_condition(std::move(condition))
        , m_negate(negate)
        , m_body(std::move(body))
    {}
    Flow exec(Exec &x) override
    {
        while (!m_condition || m_condition->evalBool(x) != m_negate) {
            const Flow flow = runStatement(*m_body, x);
            if (const LoopStep step = loopStep(x, flow); step != LoopStep::Next) {
                if (step == LoopStep::Leave)
                    return flow;
                break;
            }
        }
        return Flow::Normal;
    }

private:
    ExprNodePtr m_condition;
    bool m_negate;
    StmtNodePtr m_body;
};

class RepeatNode final : public StmtNode
{
public:
    // An error of the test is reported at its own line and column, not at the loop's first.
    RepeatNode(StmtNodePtr body, ExprNodePtr condition, bool untilTrue, int conditionLine,
               int conditionColumn)
        : m_body(std::move(body))
        , m_condition(std::move(condition))
        , m_untilTrue(untilTrue)
        , m_conditionLine(conditionLine)
        , m_conditionColumn(conditionColumn)
    {}
    Flow exec(Exec &x) override
    {
        for (;;) {
            const Flow flow = runStatement(*m_body, x);
            if (const LoopStep step = loopStep(x, flow); step != LoopStep::Next) {
                if (step == LoopStep::Leave)
                    return flow;
                break;
            }
            if (testDone(x))
                break;
        }
        return Flow::Normal;
    }

private:
    bool testDone(Exec &x);

    StmtNodePtr m_body;
    ExprNodePtr m_condition;
    bool m_untilTrue;
    int m_conditionLine;
    int m_conditionColumn;
};

class ExitNode final : public StmtNode
{
public:
    ExitNode(ExprNodePtr value, int resultSlot, TypeTag resultType)
        : m_value(std::move(value))
        , m_resultSlot(resultSlot)
        , m_resultType(resultType)
    {}
    Flow exec(Exec &x) override
    {
        if (m_value)
            x.fp[m_resultSlot] = coerce(m_value->eval(x), m_resultType);
        return Flow::Exit;
    }

private:
    ExprNodePtr m_value;
    int m_resultSlot;
    TypeTag m_resultType;
};

class JumpNode final : public StmtNode
{
public:
    // `outerLoops`: how many loops the jump passes through before the one it names.
    JumpNode(Flow flow, int outerLoops)
        : m_flow(flow)
        , m_outerLoops(outerLoops)
    {}
    Flow exec(Exec &x) override
    {
        x.jumpLevels = m_outerLoops;
        return m_flow;
    }

private:
    Flow m_flow;
    int m_outerLoops;
};

class TryNode final : public StmtNode
{
public:
    struct Handler
    {
        QString className; // empty or "Exception": every exception
        int slot = -1;     // the handler's exception variable, or -1
        StmtNodePtr body;
    };
    TryNode(StmtNodePtr body, bool hasExcept, std::vector<Handler> handlers,
            StmtNodePtr exceptBody, StmtNodePtr finallyBody)
        : m_body(std::move(body))
        , m_hasExcept(hasExcept)
        , m_handlers(std::move(handlers))
        , m_exceptBody(std::move(exceptBody))
        , m_finally(std::move(finallyBody))
    {}
    Flow exec(Exec &x) override;

private:
    Flow execGuarded(Exec &x);
    Flow handle(Exec &x, ScriptException &error);
    StmtNodePtr m_body;
    bool m_hasExcept;
    std::vector<Handler> m_handlers;
    StmtNodePtr m_exceptBody;
    StmtNodePtr m_finally;
};

class RaiseNode final : public StmtNode
{
public:
    explicit RaiseNode(ExprNodePtr value)
        : m_value(std::move(value))
    {}
    Flow exec(Exec &x) override;

private:
    ExprNodePtr m_value;
};

} // namespace quenvaris::platform::script
