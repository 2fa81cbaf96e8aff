#pragma once

#include "platform/script/run/Evaluator.h"
#include "platform/script/run/ObjectMembers.h"
#include "platform/script/run/Program.h"

#include <optional>
#include <span>

// Expression nodes: constants, variables, operators and calls of script routines and of the
// run-time library.
namespace quenvaris::platform::script {

class ConstNode : public ExprNode
{
public:
    explicit ConstNode(Value value, TypeTag type)
        : ExprNode(type)
        , m_value(std::move(value))
    {}
    Value eval(Exec &) override { return m_value; }
    const Value *peek(Exec &) override { return &m_value; }
    qint64 evalInt(Exec &) override
    {
        return m_value.isInt() ? m_value.rawInt() : m_value.toInt();
    }
    bool evalBool(Exec &) override { return m_value.toBool(); }
    Number evalNumber(Exec &, Value &other) override
    {
        if (m_value.isNumber())
            return m_value.number();
        other = m_value;
        return Number();
    }
    const Value &value() const { return m_value; }

private:
    Value m_value;
};

// A variable with a storage place: a frame slot, a global, or what a var parameter links to.
class VariableNode : public ExprNode
{
public:
    using ExprNode::ExprNode;
    bool isAssignable() const override { return true; }
};

// The reads and writes of a variable kind, with its storage found without a further call.
template<class Derived>
class VariableNodeOf : public VariableNode
{
public:
    using VariableNode::VariableNode;

    Value eval(Exec &x) override { return place(x); }
    qint64 evalInt(Exec &x) override { return place(x).toInt(); }
    double evalDouble(Exec &x) override
    {
        const Value &v = place(x);
        return v.isDouble() ? v.rawDouble() : v.toDouble();
    }
    bool evalBool(Exec &x) override { return place(x).toBool(); }
    Number evalNumber(Exec &x, Value &other) override
    {
        const Value &v = place(x);
        if (v.isNumber())
            return v.number();
        other = v;
        return Number();
    }
    QObject *evalObject(Exec &x) override
    {
        const Value &v = place(x);
        return v.isObject() ? v.rawObject() : v.toObject();
    }
    void assign(Exec &x, Value value) override
    {
        if (type() == TypeTag::Variant && !value.isReference())
            place(x) = std::move(value);
        else
            place(x) = coerce(std::move(value), type());
    }
    Value *address(Exec &x) override { return &place(x); }
    const Value *peek(Exec &x) override { return &place(x); }

private:
    Value &place(Exec &x) { return static_cast<Derived *>(this)->storage(x); }
};

class LocalNode final : public VariableNodeOf<LocalNode>
{
public:
    LocalNode(int slot, TypeTag type)
        : VariableNodeOf(type)
        , m_slot(slot)
    {}
    Value &storage(Exec &x) { return x.fp[m_slot]; }
    int slot() const { return m_slot; }

private:
    int m_slot;
};

// A var parameter: its slot links to the caller's variable, or holds the value itself when
// the caller passed something without a storage place (copied back after the call).
class RefParamNode final : public VariableNodeOf<RefParamNode>
{
public:
    RefParamNode(int slot, TypeTag type)
        : VariableNodeOf(type)
        , m_slot(slot)
    {}
    Value &storage(Exec &x)
    {
        Value &v = x.fp[m_slot];
        return v.isReference() ? *v.rawReference() : v;
    }

private:
    int m_slot;
};

class GlobalNode final : public VariableNodeOf<GlobalNode>
{
public:
    GlobalNode(Value *address, TypeTag type)
        : VariableNodeOf(type)
        , m_address(address)
    {}
    Value &storage(Exec &) { return *m_address; }
    Value *globalAddress() const { return m_address; }

private:
    Value *m_address;
};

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

class IndexNode;

// An operand of the general operators, read in place without a call when it is a constant,
// a plain local or global variable, or an element of an array variable indexed by Integer
// variables or constants.
class ValueOperand
{
public:
    explicit ValueOperand(ExprNodePtr node);
    // As ExprNode::peek: the value where it already is, or null when it has to be computed. An
    // element that the array holds bare or packed is read into `scratch`.
    Q_ALWAYS_INLINE const Value *peek(Exec &x, Value &scratch) const
    {
        switch (m_shape) {
        case Shape::Constant: return m_place;
        case Shape::Local: return &x.fp[m_slot];
        case Shape::Global: return m_place;
        case Shape::Element: return element(x, scratch);
        case Shape::Node: break;
        }
        return m_node->peek(x);
    }
    // The operand's value where it is, or computed into `scratch`.
    const Value &value(Exec &x, Value &scratch) const
    {
        if (const Value *v = peek(x, scratch))
            return *v;
        scratch = m_node->eval(x);
        return scratch;
    }
    // The operand as a Number when it holds an Integer or a Double. For one of another kind:
    // Other, with its value in `scratch` if it was computed (computes()), else left where it is
    // to be read by value() or peek(): reading it runs no code.
    Q_ALWAYS_INLINE Number number(Exec &x, Value &scratch) const
    {
        switch (m_shape) {
        case Shape::Constant: return m_place->number();
        case Shape::Local: return x.fp[m_slot].number();
        case Shape::Global: return m_place->number();
        case Shape::Element: return elementNumber(x);
        case Shape::Node: break;
        }
        return m_node->evalNumber(x, scratch);
    }
    bool computes() const { return m_shape == Shape::Node; }
    // An element is found where the array is when it is read: an operand that runs code before
    // may have changed the array.
    bool isElement() const { return m_shape == Shape::Element; }
    ExprNode &node() const { return *m_node; }

private:
    const Value *element(Exec &x, Value &scratch) const;
    Number elementNumber(Exec &x) const;

    enum class Shape : quint8 { Constant, Local, Global, Element, Node };
    ExprNodePtr m_node;
    Shape m_shape = Shape::Node;
    int m_slot = 0;
    const Value *m_place = nullptr;
};

class BinaryNode final : public ExprNode
{
public:
    BinaryNode(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right, TypeTag type);
    Value eval(Exec &x) override;
    bool evalBool(Exec &x) override;
    double evalDouble(Exec &x) override;
    Number evalNumber(Exec &x, Value &other) override;

private:
    // l op r on the operands' values; `ownLeft` is the left one when it is the node's own,
    // which a text may grow in place.
    Value apply(const Value &left, const Value &right, Value *ownLeft);
    Value applyToOperands(Exec &x);

    ast::BinaryOp m_op;
    // + - * / ^, which work out numbers without building Values.
    bool m_arithmetic = false;
    ValueOperand m_left;
    ValueOperand m_right;
};

// value[i][j]: an element of an array, a character of a string, an item of an object's
// default indexed property.
Value indexValue(Value value, std::span<const Value> indices, Exec &x);

// A long chain leaning left (a & b & c ..., thousands of terms), run in a loop so that neither
// running nor freeing it recurses once per term.
class ChainNode final : public ExprNode
{
public:
    struct Step
    {
        ast::BinaryOp op;
        ExprNodePtr operand;
    };
    ChainNode(ExprNodePtr first, std::vector<Step> steps, TypeTag type)
        : ExprNode(type)
        , m_first(std::move(first))
        , m_steps(std::move(steps))
    {}
    Value eval(Exec &x) override;

private:
    ExprNodePtr m_first;
    std::vector<Step> m_steps;
};

// An operand of the integer operators. Constants and Integer locals (which always hold an
// Integer) are read in place, untyped locals and globals converted where they are; anything
// else is asked for its value.
class IntOperand
{
public:
    explicit IntOperand(ExprNodePtr node);
    Q_ALWAYS_INLINE qint64 get(Exec &x) const
    {
        switch (m_shape) {
        case Shape::Constant: return m_constant;
        case Shape::Local: return x.fp[m_slot].rawInt();
        case Shape::Global: return m_global->rawInt();
        case Shape::VariantLocal: return x.fp[m_slot].toInt();
        case Shape::VariantGlobal: return m_global->toInt();
        case Shape::Node: break;
        }
        return m_node->evalInt(x);
    }
    // Read by get() without running code, and always an Integer: a constant or an Integer
    // variable.
    bool isReadInPlace() const { return m_shape < Shape::VariantLocal; }
    // Read by get() without running code, though an untyped variable's value is converted (and
    // may fail to).
    bool runsNoCode() const { return m_shape != Shape::Node; }
    ExprNode &node() const { return *m_node; }

private:
    enum class Shape : quint8 { Constant, Local, Global, VariantLocal, VariantGlobal, Node };
    ExprNodePtr m_node;
    Shape m_shape = Shape::Node;
    int m_slot = 0;
    qint64 m_constant = 0;
    const Value *m_global = nullptr;
};

// and/or on Booleans: the right side runs only when it decides the result.
class LogicNode final : public ExprNode
{
public:
    LogicNode(bool isAnd, ExprNodePtr left, ExprNodePtr right)
        : ExprNode(TypeTag::Boolean)
        , m_isAnd(isAnd)
        , m_left(std::move(left))
        , m_right(std::move(right))
    {}
    Value eval(Exec &x) override { return Value(evalBool(x)); }
    bool evalBool(Exec &x) override
    {
        const bool a = m_left->evalBool(x);
        return m_isAnd ? (a && m_right->evalBool(x)) : (a || m_right->evalBool(x));
    }

private:
    bool m_isAnd;
    ExprNodePtr m_left;
    ExprNodePtr m_right;
};

// and/or/xor whose operands are known only at run time: logical (short-circuit) on Booleans,
// bitwise on integers.
class DynamicLogicNode final : public ExprNode
{
public:
    DynamicLogicNode(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right)
        : m_op(op)
        , m_left(std::move(left))
        , m_right(std::move(right))
    {}
    Value eval(Exec &x) override;

private:
    ast::BinaryOp m_op;
    ExprNodePtr m_left;
    ExprNodePtr m_right;
};

class UnaryNode final : public ExprNode
{
public:
    UnaryNode(ast::UnaryOp op, ExprNodePtr operand, TypeTag type)
        : ExprNode(type)
        , m_op(op)
        , m_operand(std::move(operand))
    {}
    Value eval(Exec &x) override;
    qint64 evalInt(Exec &x) override;
    bool evalBool(Exec &x) override;

private:
    ast::UnaryOp m_op;
    ExprNodePtr m_operand;
};

// [a, b, 1..5]
class SetNode final : public ExprNode
{
public:
    struct Item
    {
        ExprNodePtr low;
        ExprNodePtr high;
    };
    explicit SetNode(std::vector<Item> items)
        : ExprNode(TypeTag::Array)
        , m_items(std::move(items))
    {}
    Value eval(Exec &x) override;
    // The array of a set whose items are all constants and no ranges ([rfReplaceAll]), for
    // a routine that only reads it; none otherwise.
    std::optional<Value> constantArray() const;

private:
    std::vector<Item> m_items;
};

// a[i, j], s[i] (strings count from 1), Basic's a(i)
class IndexNode final : public ExprNode
{
public:
    IndexNode(ExprNodePtr base, std::vector<ExprNodePtr> indices, TypeTag elementType);
    Value eval(Exec &x) override;
    qint64 evalInt(Exec &x) override;
    double evalDouble(Exec &x) override;
    bool evalBool(Exec &x) override;
    bool isAssignable() const override { return m_base->isAssignable(); }
    void assign(Exec &x, Value value) override;
    // assign(x, Value::of(n)), the number stored bare or packed where the array holds it so.
    void assignNumber(Exec &x, Number n);
    // One index read without running code.
    bool hasPlainIndex() const
    {
        return m_indices.size() == 1 && m_indices.front().runsNoCode();
    }
    // The element when finding it runs no code (an array variable indexed by Integer
    // variables or constants), to be read before anything else runs: where it is, or, for
    // an array that holds its elements bare or packed, copied into `scratch`; null otherwise.
    const Value *elementInPlace(Exec &x, Value &scratch);
    // The element as a Number, found as elementInPlace finds it; Other when it is neither an
    // Integer nor a Double, or not found that way.
    Number numberInPlace(Exec &x);
    Number evalNumber(Exec &x, Value &other) override;

private:
    // Reads an element of an array where it is (read(array, offset)), or, when the base or a
    // level of it is no array (a string, an object), the value found the general way
    // (convert(value)).
    template<class Result, class Read, class Convert>
    Result read(Exec &x, Read read, Convert convert);
    // The base variable's value where it is, or null when the base is no variable.
    const Value *basePlace(Exec &x)
    {
        switch (m_baseShape) {
        case BaseShape::Local: return &x.fp[m_baseSlot];
        case BaseShape::Global: return m_baseGlobal;
        case BaseShape::Variable: return m_base->peek(x);
        case BaseShape::Other: break;
        }
        return nullptr;
    }
    // Walks the arrays from the base to the array that holds the element; null when a level
    // is no array.
    const ArrayData *innermost(const Value &base, const qint64 *indices, size_t &offset) const;
    // The value `depth` levels down from the base; null when a level on the way is no array.
    const Value *levelOf(const Value &base, const qint64 *indices, size_t depth) const;
    Value general(Exec &x);
    void assignThrough(Exec &x, const qint64 *indices, Value value);
    Value generalFrom(Exec &x, Value v, const qint64 *indices, size_t count);

    static constexpr size_t maxIndicesInPlace = 8;
    // Variable: any other variable node (a var parameter), found by peek.
    enum class BaseShape : quint8 { Local, Global, Variable, Other };
    BaseShape m_baseShape = BaseShape::Other;
    int m_baseSlot = 0;
    const Value *m_baseGlobal = nullptr;
    bool m_indicesReadInPlace = false;
    ExprNodePtr m_base;
    std::vector<IntOperand> m_indices;
    // An object's default indexed property, as the class seen last has it.
    MemberCache m_members;
};

// A new array for a declaration: array[1..10] of Integer, DIM a(10) AS String. Basic's arrays
// of several dimensions are `dimensioned` (one array indexed by all of them, not an array of
// arrays); `fixedSize` ones were declared with their bounds, which REDIM may not change.
class ArrayAllocNode final : public ExprNode
{
public:
    struct Bound
    {
        ExprNodePtr low;
        ExprNodePtr high;
    };
    ArrayAllocNode(std::vector<Bound> bounds,
                   TypeTag elementType,
                   bool dimensioned = false,
                   bool fixedSize = false)
        : ExprNode(TypeTag::Array)
        , m_bounds(std::move(bounds))
        , m_elementType(elementType)
        , m_dimensioned(dimensioned)
        , m_fixedSize(fixedSize)
    {}
    Value eval(Exec &x) override;
    size_t dimensionCount() const { return m_bounds.size(); }

private:
    // ranges: the low bound and element count of each dimension.
    Value build(const std::vector<std::pair<qint64, qint64>> &ranges, size_t dimension) const;
    std::vector<Bound> m_bounds;
    TypeTag m_elementType;
    bool m_dimensioned;
    bool m_fixedSize;
};

// A call of a script routine.
class CallNode final : public ExprNode
{
public:
    enum class ArgMode : quint8 { Int, Value, Coerce, Reference, CopyInOut, Default };
    struct Arg
    {
        ExprNodePtr node;
        ArgMode mode = ArgMode::Value;
    };
    CallNode(const Routine &routine, std::vector<Arg> args);
    Value eval(Exec &x) override;
    qint64 evalInt(Exec &x) override;
    bool evalBool(Exec &x) override;

private:
    Value *pushArguments(Exec &x);
    Value callCopyingBack(Exec &x, Value *base);
    template<class Read>
    auto call(Exec &x, Read read);

    const Routine &m_routine;
    std::vector<Arg> m_args;
    // Set when every argument is an Integer for an Integer parameter: read without a Value.
    std::vector<IntOperand> m_intArgs;
    bool m_copiesBack = false;
};

// A routine as a value: Button1.OnClick := Button1Click
class RoutineRefNode final : public ExprNode
{
public:
    explicit RoutineRefNode(const Routine &routine)
        : m_routine(routine)
    {}
    Value eval(Exec &) override { return Value(&m_routine); }

private:
    const Routine &m_routine;
};

// Of operands computed left to right, those that may be read where they are (bit i: operand
// i) without a copy: constants, and variables after the last operand that runs code (read
// after it ran, they read the same).
quint32 operandsReadInPlace(const std::vector<ExprNodePtr> &nodes);
inline bool isReadInPlace(quint32 operands, size_t i)
{
    return i < 32 && (operands >> i) & 1u;
}

// The arguments of a library routine that only reads them: each where it already is (a
// variable, a constant) or where the call computed it.
class ArgRefs
{
public:
    ArgRefs(const Value *const *items, size_t size)
        : m_items(items)
        , m_size(size)
    {}
    const Value &operator[](size_t i) const { return *m_items[i]; }
    size_t size() const { return m_size; }

private:
    const Value *const *m_items;
    size_t m_size;
};

// The run-time library: each routine gets its arguments evaluated, var arguments as links.
struct Builtin
{
    using Function = Value (*)(Exec &x, std::span<Value> args);
    // A reader promises to neither keep, change nor move its arguments and to run no script
    // code, so a variable is passed without a copy of its value.
    using Reader = Value (*)(Exec &x, ArgRefs args);
    struct Code
    {
        Code(Function f)
            : function(f)
        {}
        Code(Reader r)
            : reader(r)
        {}
        Function function = nullptr;
        Reader reader = nullptr;
    };
    const char *name;
    int minArgs;
    int maxArgs;     // -1: any number
    quint32 varArgs; // bit i: argument i is a var parameter
    TypeTag result;
    Code code;
    const char *signature; // as code insight shows it
    // The dialect whose programs see the routine; none: both. Pascal's Int truncates and
    // Basic's floors, so the two are entries of their own.
    std::optional<ast::Dialect> dialect = std::nullopt;

    Value call(Exec &x, std::span<Value> args) const;
};

class BuiltinCallNode final : public ExprNode
{
public:
    BuiltinCallNode(const Builtin &builtin, std::vector<ExprNodePtr> args);
    Value eval(Exec &x) override;
    qint64 evalInt(Exec &x) override;

private:
    Value evalWithVariables(Exec &x);
    Value evalReading(Exec &x);

    const Builtin &m_builtin;
    std::vector<ExprNodePtr> m_args;
    // For a reader: the arguments read in place (operandsReadInPlace).
    quint32 m_argsInPlace = 0;
};

// A comparison in Basic where a side may be a text (basicCompare).
class BasicCompareNode final : public ExprNode
{
public:
    BasicCompareNode(ast::BinaryOp op, ExprNodePtr left, ExprNodePtr right)
        : ExprNode(TypeTag::Boolean)
        , m_op(op)
        , m_left(std::move(left))
        , m_right(std::move(right))
    {}
    // Null when a side is Null.
    Value eval(Exec &x) override;
    bool evalBool(Exec &x) override;

private:
    ast::BinaryOp m_op;
    ValueOperand m_left;
    ValueOperand m_right;
};

// Basic's arrays are values: a stored array that is assigned or passed by value is copied.
class ArrayCopyNode final : public ExprNode
{
public:
    explicit ArrayCopyNode(ExprNodePtr operand)
        : ExprNode(operand->type())
        , m_operand(std::move(operand))
    {}
    Value eval(Exec &x) override
    {
        Value v = m_operand->eval(x);
        if (v.isArray())
            return Value(v.rawArray()->deepCopy());
        return v;
    }
    const Value *peek(Exec &x) override
    {
        const Value *v = m_operand->peek(x);
        return v && !v->isArray() ? v : nullptr;
    }

private:
    ExprNodePtr m_operand;
};

// Conversions written as calls: Integer(x), String(x), TButton(Sender)
class ConvertNode final : public ExprNode
{
public:
    ConvertNode(ExprNodePtr operand, TypeTag type)
        : ExprNode(type)
        , m_operand(std::move(operand))
    {}
    Value eval(Exec &x) override
    {
        Value v = m_operand->eval(x);
        // Integer(True) is the ordinal 1, unlike True as a number (-1).
        if (v.isBool() && (type() == TypeTag::Integer || type() == TypeTag::Double))
            return coerce(Value(qint64(v.rawBool() ? 1 : 0)), type());
        return coerce(std::move(v), type());
    }

private:
    ExprNodePtr m_operand;
};

} // namespace quenvaris::platform::script
