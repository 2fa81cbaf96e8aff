/*
 * Builds the evaluator's expression nodes: binary and unary operators, comparisons, chains of
 * joins, set constructors, indexing, array allocation, and calls of script routines and builtins.
 * At construction the nodes look at their operands with dynamic_cast and note which are constants,
 * frame slots or global addresses (IntOperand, ValueOperand, VariablePlace, IndexNode's base
 * shapes), so evaluation can read those in place and build a Value only for an operand that
 * computes. The order of evaluation is kept throughout: a left operand is read before the right
 * one runs any code, and an index is computed before the level it indexes is looked up, with the
 * way walked again from the variable afterwards. Errors are ScriptExceptions with exception class
 * names; the helpers at the top give them the running statement's unit, line and column.
 */
#include "ExprNodes.h"

#include "platform/script/host/ErrObject.h"
#include "platform/script/host/HostBridge.h"
#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/run/ObjectMembers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quenvaris::platform::script {

using ast::BinaryOp;
using ast::UnaryOp;

// The default for nodes that are no variable; nodes that can be assigned to override this together
// with isAssignable.
void ExprNode::assign(Exec &, Value)
{
    throw ScriptException(QStringLiteral("Left side cannot be assigned to"));
}

// A script running without a unit gets an empty unit name, with the statement's line and column.
void locateError(ScriptException &error, const Exec &x, const StmtNode &statement)
{
    error.locate(x.unit ? x.unit->name : QString(), statement.line, statement.column);
}

// A failed allocation reaches the script as an ordinary ScriptException of class EOutOfMemory,
// placed at the statement, instead of a std::bad_alloc.
void outOfMemory(const Exec &x, const StmtNode &statement)
{
    ScriptException error(QStringLiteral("Out of memory"), QStringLiteral("EOutOfMemory"));
    locateError(error, x, statement);
    throw error;
}

// The error is handed to the Err object of the program's host; the caller then goes on with the
// next statement.
void skipError(Exec &x, const ScriptException &error)
{
    x.program->host().err().take(error);
}

// The shape is chosen once here. An Integer constant is kept as a raw qint64; an Integer-typed
// local or global is read straight from its slot or address; a Variant-typed one gets the Variant
// shape, whose value is converted where it is read. Any other node keeps the default shape and is
// evaluated each time.
IntOperand::IntOperand(ExprNodePtr node)
    : m_node(std::move(node))
{
    if (auto *constant = dynamic_cast<ConstNode *>(m_node.get());
        constant && constant->value().isInt()) {
        m_shape = Shape::Constant;
        m_constant = constant->value().rawInt();
        return;
    }
    // An Integer variable always holds an Integer; an untyped one is converted where it is.
    const TypeTag type = m_node->type();
    // A Double or String variable, for instance, stays general: its node converts the value
    // itself.
    if (type != TypeTag::Integer && type != TypeTag::Variant)
        return;
    const bool integer = type == TypeTag::Integer;
    if (auto *local = dynamic_cast<LocalNode *>(m_node.get())) {
        m_shape = integer ? Shape::Local : Shape::VariantLocal;
        m_slot = local->slot();
    } else if (auto *global = dynamic_cast<GlobalNode *>(m_node.get())) {
        m_shape = integer ? Shape::Global : Shape::VariantGlobal;
        m_global = global->globalAddress();
    }
}

// Only a frame slot or a global has a place. A local's offset is its slot times the size of a
// Value, so slot 3 gives an offset of 3 * sizeof(Value), with a frame mask of all ones. A global's
// offset is the global's address itself, with the mask left at its default. Any other node gives
// no place.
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

// A constant points at the value the ConstNode holds, a local keeps its slot and a global its
// address. An IndexNode with a plain index gets the Element shape, which is read through the
// IndexNode's in-place readers. Every other node computes its value.
ValueOperand::ValueOperand(ExprNodePtr node)
    : m_node(std::move(node))
{
    if (auto *constant = dynamic_cast<ConstNode *>(m_node.get())) {
        m_shape = Shape::Constant;
        m_place = &constant->value();
    } else if (auto *local = dynamic_cast<LocalNode *>(m_node.get())) {
        m_shape = Shape::Local;
        m_slot = local->slot();
    } else if (auto *global = dynamic_cast<GlobalNode *>(m_node.get())) {
        m_shape = Shape::Global;
        m_place = global->globalAddress();
    } else if (auto *index = dynamic_cast<IndexNode *>(m_node.get());
               index && index->hasPlainIndex()) {
        m_shape = Shape::Element;
    }
}

// Valid only for the Element shape, which the constructor gives only to an IndexNode.
const Value *ValueOperand::element(Exec &x, Value &scratch) const
{
    return static_cast<IndexNode *>(m_node.get())->elementInPlace(x, scratch);
}

// Like element, but as a Number; valid only for the Element shape.
Number ValueOperand::elementNumber(Exec &x) const
{
    return static_cast<IndexNode *>(m_node.get())->numberInPlace(x);
}

namespace {

// Both operands, left first, read in place where they are variables or constants and else
// computed into the scratch values. The left one is copied when the right one runs code (a
// call may change the variable).
constexpr qsizetype concatSlack = 16;

// The right operand decides the order. An element on the right runs index code when it is read, so
// the left operand is fixed first. A plain variable or constant on the right runs no code when
// peeked, so it is peeked first and still shows whatever the left operand's code stores into it.
struct Operands
{
    Value leftScratch;
    Value rightScratch;
    const Value *left = nullptr;
    const Value *right = nullptr;

    Q_ALWAYS_INLINE Operands(const ValueOperand &leftOperand,
                             const ValueOperand &rightOperand,
                             Exec &x)
    {
        // A left operand that has to compute is computed now, before any of the right one's index
        // code runs.
        if (rightOperand.isElement()) {
            left = leftOperand.peek(x, leftScratch);
            if (!left) {
                leftScratch = leftOperand.node().eval(x);
                left = &leftScratch;
            }
            right = rightOperand.peek(x, rightScratch);
            if (right)
                return;
            // The right operand's code may store into the variable that left points at, so that
            // value is copied into the scratch before the code runs.
            if (left != &leftScratch) {
                leftScratch = *left;
                left = &leftScratch;
            }
            rightScratch = rightOperand.node().eval(x);
            right = &rightScratch;
            return;
        }
        // Peeking a constant or variable runs no code: the right one can be looked at before the
        // left one is read.
        right = rightOperand.peek(x, rightScratch);
        if (right) {
            left = leftOperand.peek(x, leftScratch);
            if (!left) {
                leftScratch = leftOperand.node().eval(x);
                left = &leftScratch;
            }
            return;
        }
        // Neither can be read in place: both are computed into the scratch values, left first.
        leftScratch = leftOperand.node().eval(x);
        left = &leftScratch;
        rightScratch = rightOperand.node().eval(x);
        right = &rightScratch;
    }
};

// a op b for the six comparisons; nothing for any other operator.
std::optional<bool> compareIntegers(BinaryOp op, qint64 a, qint64 b)
{
    switch (op) {
    case BinaryOp::Eq: return a == b;
    case BinaryOp::Ne: return a != b;
    case BinaryOp::Lt: return a < b;
    case BinaryOp::Le: return a <= b;
    case BinaryOp::Gt: return a > b;
    case BinaryOp::Ge: return a >= b;
    default: return std::nullopt;
    }
}

} // namespace

// Only +, -, *, / and the power operator are arithmetic and go through evalNumber. Comparisons,
// joins and the logical operators go through applyToOperands.
BinaryNode::BinaryNode(BinaryOp op, ExprNodePtr left, ExprNodePtr right, TypeTag type)
    : ExprNode(type)
    , m_op(op)
    , m_arithmetic(op == BinaryOp::Add || op == BinaryOp::Sub || op == BinaryOp::Mul
                   || op == BinaryOp::Divide || op == BinaryOp::Power)
    , m_left(std::move(left))
    , m_right(std::move(right))
{}

// An arithmetic result that is a Number becomes a Value only here. A result of another kind (say,
// the text of 'a' + 'b') is already in `other`.
Value BinaryNode::eval(Exec &x)
{
    if (!m_arithmetic)
        return applyToOperands(x);
    Value other;
    const Number result = evalNumber(x, other);
    return result.isNumber() ? Value::of(result) : std::move(other);
}

// Numbers are worked out as they are read; a Value is built only for an operand of another
// kind, which the general operators take. The left operand is read first, and before the
// right one runs any code.
Number BinaryNode::evalNumber(Exec &x, Value &other)
{
    // A non-arithmetic operator is worked out as a Value, and its Number is taken from that.
    if (!m_arithmetic) {
        other = applyToOperands(x);
        return other.number();
    }
    Value leftScratch;
    // A left operand that is no number is left in leftScratch, computed once.
    const Number a = m_left.number(x, leftScratch);
    if (a.isNumber()) {
        Value rightScratch;
        const Number b = m_right.number(x, rightScratch);
        // The common case: two numbers, and no Value is built at all.
        if (b.isNumber()) [[likely]]
            return numberArithmetic(m_op, a, b);
        // The right operand is no number. The left one is rebuilt as a Value of the program's own,
        // and a right operand that computes is taken from the scratch it was already computed
        // into, so its code does not run twice.
        leftScratch = Value::of(a);
        other = apply(leftScratch,
                      m_right.computes() ? rightScratch : m_right.value(x, rightScratch),
                      &leftScratch);
        return other.number();
    }
    // A left operand that computes has already run and sits in leftScratch, so only the right one
    // is read now.
    if (m_left.computes()) {
        Value rightScratch;
        other = apply(leftScratch, m_right.value(x, rightScratch), &leftScratch);
    } else {
        // Nothing has run yet: the operands are read the general way.
        other = applyToOperands(x);
    }
    return other.number();
}

// Like eval, but the result is taken as a double either way.
double BinaryNode::evalDouble(Exec &x)
{
    Value other;
    const Number result = evalNumber(x, other);
    return result.isNumber() ? result.toDouble() : other.toDouble();
}

// The left operand counts as the program's own only when it sits in the scratch, computed or
// copied there. A variable's own text is therefore never grown in place.
Value BinaryNode::applyToOperands(Exec &x)
{
    Operands operands(m_left, m_right, x);
    return apply(*operands.left,
                 *operands.right,
                 operands.left == &operands.leftScratch ? &operands.leftScratch : nullptr);
}

// Two texts joined by + or & are handled here. Two Integers compared are handled here. Everything
// else goes to the general binary operators.
Value BinaryNode::apply(const Value &a, const Value &b, Value *ownLeft)
{
    if (a.isString() && b.isString() && (m_op == BinaryOp::Add || m_op == BinaryOp::Concat)) {
        // A left operand of our own (a call's result, the chain so far) grows in place: a
        // chain a + b + c makes one text, not one per step.
        if (ownLeft) {
            // For a + b + c, the inner node's result arrives here as the outer node's own left
            // operand, so c is appended to the same text.
            QString &text = ownLeft->rawString();
            // A shared left text (a literal) is copied once, with room for what usually
            // follows it in a chain.
            requireTextLength(qint64(text.size()) + b.rawString().size());
            // A text that is shared is not detached; reserving detaches it with room for 16 more
            // characters, so the next few appends in a chain need no further copy.
            if (!text.isDetached())
                text.reserve(text.size() + b.rawString().size() + concatSlack);
            text += b.rawString();
            // The grown text is moved out; the scratch it was in is left moved-from.
            return std::move(*ownLeft);
        }
        // A left operand that belongs to a variable or a literal is left as it is: the join is a
        // new text.
        return Value(joinedText(a.rawString(), b.rawString()));
    }
    // Integer comparisons give their Boolean here without going to the general operators; other
    // Integer operators fall through to them.
    if (a.isInt() && b.isInt()) {
        const qint64 l = a.rawInt();
        const qint64 r = b.rawInt();
        switch (m_op) {
        case BinaryOp::Lt: return Value(l < r);
        case BinaryOp::Le: return Value(l <= r);
        case BinaryOp::Gt: return Value(l > r);
        case BinaryOp::Ge: return Value(l >= r);
        case BinaryOp::Eq: return Value(l == r);
        case BinaryOp::Ne: return Value(l != r);
        default: break;
        }
    }
    return applyBinary(m_op, a, b);
}

// Comparisons give their Boolean without building a result Value. Any other operator is evaluated
// and converted.
bool BinaryNode::evalBool(Exec &x)
{
    switch (m_op) {
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Gt:
    case BinaryOp::Ge: {
        const Operands operands(m_left, m_right, x);
        const Value *left = operands.left;
        const Value *right = operands.right;
        if (left->isInt() && right->isInt())
            return *compareIntegers(m_op, left->rawInt(), right->rawInt());
        return compareValues(m_op, *left, *right);
    }
    default:
        return eval(x).toBool();
    }
}

// Either operand null makes the result null, not a Boolean.
Value BasicCompareNode::eval(Exec &x)
{
    const Operands operands(m_left, m_right, x);
    const Value &l = *operands.left;
    const Value &r = *operands.right;
    // For example, Null = 1 gives null rather than false.
    if (l.isNull() || r.isNull())
        return Value::null();
    return Value(basicCompare(m_op, l, r));
}

// The Boolean form has no null step: two Integers under one of the six comparisons are compared
// directly, and everything else goes to basicCompare.
bool BasicCompareNode::evalBool(Exec &x)
{
    const Operands operands(m_left, m_right, x);
    const Value &l = *operands.left;
    const Value &r = *operands.right;
    if (l.isInt() && r.isInt()) {
        if (const std::optional<bool> result = compareIntegers(m_op, l.rawInt(), r.rawInt()))
            return *result;
    }
    return basicCompare(m_op, l, r);
}

// The chain is folded left to right onto one result. When an And meets a false result or an Or
// meets a true one, that step's operand is never evaluated and the result stays as it is: in False
// and f() and g(), neither f nor g runs.
Value ChainNode::eval(Exec &x)
{
    Value result = m_first->eval(x);
    for (Step &step : m_steps) {
        // and/or on Booleans skip their right operand as the two-operand nodes do.
        if (result.isBool()
            && ((step.op == BinaryOp::And && !result.rawBool())
                || (step.op == BinaryOp::Or && result.rawBool())))
            continue;
        const Value operand = step.operand->eval(x);
        // A join onto a text appends to the result in place, within the text length limit, with
        // the operand converted to text.
        if (step.op == BinaryOp::Concat && result.isString())
            appendWithinLimit(result.rawString(), operand.toString());
        else
            result = applyBinary(step.op, result, operand);
    }
    return result;
}

// The left operand is evaluated first. Only a Boolean left operand can decide the result without
// the right one. Any other kind of value always evaluates the right operand as well and applies
// the operator to both.
Value DynamicLogicNode::eval(Exec &x)
{
    const Value a = m_left->eval(x);
    if (a.isBool()) {
        if (m_op == BinaryOp::And && !a.rawBool())
            return Value(false);
        if (m_op == BinaryOp::Or && a.rawBool())
            return Value(true);
    }
    return applyBinary(m_op, a, m_right->eval(x));
}

// The static type chooses the path: Integer and Boolean nodes go through their typed forms, and
// others apply the operator to a Value.
Value UnaryNode::eval(Exec &x)
{
    switch (type()) {
    case TypeTag::Integer:
        return Value(evalInt(x));
    case TypeTag::Boolean:
        return Value(evalBool(x));
    default:
        return applyUnary(m_op, m_operand->eval(x));
    }
}

qint64 UnaryNode::evalInt(Exec &x)
{
    if (type() != TypeTag::Integer)
        return eval(x).toInt();
    const qint64 v = m_operand->evalInt(x);
    switch (m_op) {
    // Negation is done on unsigned values so that it wraps: the lowest qint64 negates to itself
    // without signed overflow.
    case UnaryOp::Neg: return qint64(0 - quint64(v));
    // Not on an Integer flips every bit: Not 5 is -6.
    case UnaryOp::Not: return ~v;
    case UnaryOp::Plus: break;
    }
    return v;
}

bool UnaryNode::evalBool(Exec &x)
{
    // Only a Boolean Not is taken as a logical negation of the typed operand; anything else goes
    // through eval.
    if (type() == TypeTag::Boolean && m_op == UnaryOp::Not)
        return !m_operand->evalBool(x);
    return eval(x).toBool();
}

// A set of constants only, with no ranges, becomes a zero-based array of its items made once: [1,
// 2, 3] gives elements 0..2. Any item that computes or has a range gives none.
std::optional<Value> SetNode::constantArray() const
{
    auto array = ArrayData::create(0, qint64(m_items.size()));
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto *constant = dynamic_cast<const ConstNode *>(m_items[i].low.get());
        if (!constant || m_items[i].high)
            return std::nullopt;
        array->setItem(i, constant->value());
    }
    return Value(std::move(array));
}

Value SetNode::eval(Exec &x)
{
    // Without ranges the elements are as many as the items: the array is made to size.
    if (std::none_of(m_items.begin(), m_items.end(), [](const Item &item) {
            return item.high != nullptr;
        })) {
        auto array = ArrayData::create(0, qint64(m_items.size()));
        for (size_t i = 0; i < m_items.size(); ++i)
            array->setItem(i, m_items[i].low->eval(x));
        return Value(std::move(array));
    }
    // With ranges, the size is not known in advance, so the array starts empty and grows.
    auto array = ArrayData::create(0, 0);
    for (Item &item : m_items) {
        Value low = item.low->eval(x);
        if (!item.high) {
            array->append(std::move(low));
            continue;
        }
        // A range of Chars ('a'..'z') holds Chars; any other range holds Integers.
        const bool chars = isChar(low);
        const Value high = item.high->eval(x);
        const qint64 from = ordinalOf(low);
        const qint64 to = ordinalOf(high);
        // The span is checked before anything is appended: 0..70000 is refused, while 1..65537 (a
        // difference of exactly 65536) is allowed. A range whose high end is below its low end
        // adds nothing.
        if (to - from > 65536)
            throw ScriptException(QStringLiteral("Set range too large"),
                                  QStringLiteral("ERangeError"));
        for (qint64 v = from; v <= to; ++v)
            array->append(chars ? charValue(v) : Value(v));
    }
    return Value(std::move(array));
}

namespace {

[[noreturn]] void notIndexable(const Value &v)
{
    throw ScriptException(QStringLiteral("Value of type %1 cannot be indexed").arg(v.kindName()),
                          QStringLiteral("EVariantInvalidOpError"));
}

// Indices of a text count from 1: in 'abc', 1 is offset 0 and 3 is offset 2, while 0 and 4 raise
// ERangeError.
qsizetype stringIndex(const QString &text, qint64 index)
{
    if (index < 1 || index > text.size())
        throw ScriptException(QStringLiteral("Index out of bounds (%1)").arg(index),
                              QStringLiteral("ERangeError"));
    return qsizetype(index - 1);
}

} // namespace

namespace {

// One level, by value. An array gives its element and a text gives a one-character text. A
// non-null object gives its default indexed property, with the index as the key. A null object or
// any other value cannot be indexed.
void indexOnce(Value &v, const Value &index, Exec &x, MemberCache &members)
{
    if (v.isArray()) {
        // The element is taken out before v is replaced, because v holds the array it comes from.
        Value element = v.rawArray()->element(index.toInt());
        v = std::move(element);
    } else if (v.isString()) {
        const QString &text = v.rawString();
        v = Value(QString(text.at(stringIndex(text, index.toInt()))));
    } else if (v.isObject() && v.rawObject()) {
        Value key = index;
        v = readDefaultIndexed(x, v.rawObject(), std::span<Value>(&key, 1), members);
    } else {
        notIndexable(v);
    }
}

} // namespace

// The indices are applied in order, with one member cache shared by all the levels of this call.
Value indexValue(Value value, std::span<const Value> indices, Exec &x)
{
    MemberCache members;
    for (const Value &index : indices)
        indexOnce(value, index, x, members);
    return value;
}

// Indices are read in place only when there are between 1 and maxIndicesInPlace of them and each
// one is read in place. The base is noted as a frame slot, a global address or another variable;
// any other base computes.
IndexNode::IndexNode(ExprNodePtr base, std::vector<ExprNodePtr> indices, TypeTag elementType)
    : ExprNode(elementType)
    , m_base(std::move(base))
{
    m_indicesReadInPlace = !indices.empty() && indices.size() <= maxIndicesInPlace;
    for (ExprNodePtr &index : indices) {
        m_indices.emplace_back(std::move(index));
        m_indicesReadInPlace = m_indicesReadInPlace && m_indices.back().isReadInPlace();
    }
    if (auto *local = dynamic_cast<LocalNode *>(m_base.get())) {
        m_baseShape = BaseShape::Local;
        m_baseSlot = local->slot();
    } else if (auto *global = dynamic_cast<GlobalNode *>(m_base.get())) {
        m_baseShape = BaseShape::Global;
        m_baseGlobal = global->globalAddress();
    } else if (dynamic_cast<VariableNode *>(m_base.get())) {
        m_baseShape = BaseShape::Variable;
    }
}

// The array that holds the last index's element, with that element's offset. The number of indices
// is checked against the outermost array only. The result is null when there are no indices or
// when a level is no array. A level in between whose element has no Value of its own cannot be
// indexed.
const ArrayData *IndexNode::innermost(const Value &base, const qint64 *indices,
                                      size_t &offset) const
{
    if (m_indices.empty())
        return nullptr;
    const Value *level = &base;
    const size_t last = m_indices.size() - 1;
    for (size_t i = 0;; ++i) {
        if (!level->isArray())
            return nullptr;
        const ArrayData *array = level->rawArray();
        if (i == 0)
            array->checkIndexCount(m_indices.size());
        offset = array->offsetOf(indices[i]);
        if (i == last)
            return array;
        level = array->valueItem(offset);
        if (!level)
            notIndexable(array->item(offset));
    }
}

// Where a level is no array (a string, an object): the way by value, through the first
// `count` indices.
Value IndexNode::generalFrom(Exec &x, Value v, const qint64 *indices, size_t count)
{
    // Each of the first `count` indices is applied by value, through the node's own member cache.
    for (size_t i = 0; i < count; ++i)
        indexOnce(v, Value(indices[i]), x, m_members);
    return v;
}

// The value after the first `depth` indices; a depth of 0 gives the base itself. The result is
// null when a level on the way is no array.
const Value *IndexNode::levelOf(const Value &base, const qint64 *indices, size_t depth) const
{
    const Value *level = &base;
    for (size_t i = 0; i < depth; ++i) {
        if (!level->isArray())
            return nullptr;
        const ArrayData &array = *level->rawArray();
        if (i == 0)
            array.checkIndexCount(m_indices.size());
        const size_t offset = array.offsetOf(indices[i]);
        level = array.valueItem(offset);
        if (!level)
            notIndexable(array.item(offset));
    }
    return level;
}

// Shared by the typed readers. `read` takes the element straight from its array and offset;
// `convert` turns a Value reached the general way into the Result. Only a base with a place of its
// own and 1 to maxIndicesInPlace indices is walked in place; anything else is evaluated by
// general.
template<class Result, class Read, class Convert>
Result IndexNode::read(Exec &x, Read read, Convert convert)
{
    const size_t count = m_indices.size();
    const Value *base = count > 0 && count <= maxIndicesInPlace ? basePlace(x) : nullptr;
    if (!base)
        return convert(general(x));
    // The usual case: one index into an array.
    if (count == 1 && base->isArray()) [[likely]] {
        // An index read in place runs no code, so the base found above is still current.
        if (m_indicesReadInPlace) {
            const ArrayData &array = *base->rawArray();
            array.checkIndexCount(1);
            return read(array, array.offsetOf(m_indices.front().get(x)));
        }
        // The index first: its code may resize the array or store another.
        const qint64 index = m_indices.front().get(x);
        base = basePlace(x);
        if (base && base->isArray()) [[likely]] {
            const ArrayData &array = *base->rawArray();
            array.checkIndexCount(1);
            return read(array, array.offsetOf(index));
        }
        // The base is no array after the index ran (a text, an object): it is indexed by value,
        // read from its place again or evaluated.
        return convert(generalFrom(x, base ? *base : m_base->eval(x), &index, 1));
    }
    // The arrays are walked where they are, each index computed before the level it indexes
    // is looked up: an index's code may resize the arrays or store others, so the way is
    // walked again from the variable after it ran.
    qint64 indices[maxIndicesInPlace];
    for (size_t i = 0; i < count; ++i) {
        if (m_indices[i].isReadInPlace()) {
            indices[i] = m_indices[i].get(x);
            continue;
        }
        // The level this index applies to is looked at before the index is computed. If it is no
        // array, the remaining indices are evaluated as any value: obj[k] passes k to the default
        // indexed property as it is, not converted to an Integer.
        const Value *level = levelOf(*base, indices, i);
        if (!level || !level->isArray()) {
            // An object's indexed property takes any key: the rest the general way.
            Value v = level ? *level : generalFrom(x, *base, indices, i);
            for (size_t j = i; j < count; ++j)
                indexOnce(v, m_indices[j].node().eval(x), x, m_members);
            return convert(std::move(v));
        }
        indices[i] = m_indices[i].get(x);
        // The index's code has run, so the base is looked up again.
        base = basePlace(x);
        // The base no longer has a place: the rest is done by value from the base's value.
        if (!base) [[unlikely]] {
            Value v = generalFrom(x, m_base->eval(x), indices, i + 1);
            for (size_t j = i + 1; j < count; ++j)
                indexOnce(v, m_indices[j].node().eval(x), x, m_members);
            return convert(std::move(v));
        }
    }
    // With every index known, the arrays are walked from the base. A last level that is a text or
    // an object is done by value.
    size_t offset = 0;
    if (const ArrayData *array = innermost(*base, indices, offset))
        return read(*array, offset);
    return convert(generalFrom(x, *base, indices, count));
}

Value IndexNode::eval(Exec &x)
{
    return read<Value>(
        x,
        [](const ArrayData &array, size_t offset) { return array.item(offset); },
        [](Value v) { return v; });
}

qint64 IndexNode::evalInt(Exec &x)
{
    return read<qint64>(
        x,
        [](const ArrayData &array, size_t offset) { return array.intItem(offset); },
        [](const Value &v) { return v.toInt(); });
}

double IndexNode::evalDouble(Exec &x)
{
    return read<double>(
        x,
        [](const ArrayData &array, size_t offset) { return array.doubleItem(offset); },
        [](const Value &v) { return v.toDouble(); });
}

bool IndexNode::evalBool(Exec &x)
{
    return read<bool>(
        x,
        [](const ArrayData &array, size_t offset) { return array.boolItem(offset); },
        [](const Value &v) { return v.toBool(); });
}

// The element's Number when it has one; otherwise the element itself is copied into `other`.
Number IndexNode::evalNumber(Exec &x, Value &other)
{
    return read<Number>(
        x,
        [&other](const ArrayData &array, size_t offset) {
            const Number n = array.numberItem(offset);
            if (!n.isNumber())
                other = array.item(offset);
            return n;
        },
        [&other](Value v) {
            other = std::move(v);
            return other.number();
        });
}

// The element of a plain index as a Number, without copying it. A base that is no array gives a
// default Number, and the caller reads the element another way.
Number IndexNode::numberInPlace(Exec &x)
{
    if (hasPlainIndex()) [[likely]] {
        const Value *base = basePlace(x);
        if (!base || !base->isArray())
            return Number();
        const ArrayData &array = *base->rawArray();
        array.checkIndexCount(1);
        return array.numberItem(array.offsetOf(m_indices.front().get(x)));
    }
    Value scratch;
    const Value *element = elementInPlace(x, scratch);
    return element ? element->number() : Number();
}

// A pointer into the array's own storage when the element has a Value there. Otherwise a copy is
// made in `scratch` and a pointer to that is returned. The result is null when the element has to
// be read the general way.
const Value *IndexNode::elementInPlace(Exec &x, Value &scratch)
{
    // An untyped index is read only once the base shows an array: an object's indexed property
    // takes any key.
    if (hasPlainIndex()) [[likely]] {
        const Value *base = basePlace(x);
        if (!base || !base->isArray())
            return nullptr;
        const ArrayData &array = *base->rawArray();
        array.checkIndexCount(1);
        const size_t offset = array.offsetOf(m_indices.front().get(x));
        if (const Value *place = array.valueItem(offset))
            return place;
        scratch = array.item(offset);
        return &scratch;
    }
    // Several indices are walked here only when every one of them is read in place, since then no
    // index code runs between the steps.
    const Value *base = m_indicesReadInPlace ? basePlace(x) : nullptr;
    // An array of several dimensions is left to the general way, which checks the number of
    // indices in its order.
    if (!base || (base->isArray() && base->rawArray()->dimensions != 1))
        return nullptr;
    qint64 indices[maxIndicesInPlace];
    for (size_t i = 0; i < m_indices.size(); ++i)
        indices[i] = m_indices[i].get(x);
    size_t offset = 0;
    const ArrayData *array = innermost(*base, indices, offset);
    if (!array)
        return nullptr;
    if (const Value *place = array->valueItem(offset))
        return place;
    scratch = array->item(offset);
    return &scratch;
}

// The base computed first, then each index as the level it indexes asks: an Integer for an
// array or a string, any value for an object's default indexed property.
Value IndexNode::general(Exec &x)
{
    // The number of indices is checked only when the base itself is an array.
    Value v = m_base->eval(x);
    if (v.isArray())
        v.rawArray()->checkIndexCount(m_indices.size());
    for (IntOperand &indexNode : m_indices) {
        // An object's level takes the index evaluated as any value, not converted to an Integer.
        if (v.isObject()) {
            indexOnce(v, indexNode.node().eval(x), x, m_members);
            continue;
        }
        const qint64 index = indexNode.get(x);
        if (v.isArray()) {
            Value element = v.rawArray()->element(index);
            v = std::move(element);
        } else if (v.isString()) {
            const QString &text = v.rawString();
            v = Value(QString(text.at(stringIndex(text, index))));
        } else {
            notIndexable(v);
        }
    }
    return v;
}

void IndexNode::assign(Exec &x, Value value)
{
    // Arrays are shared, so setting an element through any copy of the array is enough;
    // strings are values, so a changed string is stored back into the base. The indices are
    // computed first: their code may resize the arrays on the way.
    const size_t count = m_indices.size();
    // The index is computed before the base is looked up, so a resize by its code is seen.
    if (count == 1) {
        const qint64 index = m_indices.front().get(x);
        if (const Value *base = basePlace(x); base && base->isArray()) [[likely]] {
            ArrayData &array = *base->rawArray();
            array.checkIndexCount(1);
            // A value already of the element type is stored as it is; any other is coerced to it
            // first.
            array.setItem(array.offsetOf(index),
                          isOfType(value, type()) ? std::move(value)
                                                  : coerce(std::move(value), type()));
            return;
        }
        // A text variable with storage of its own has the one character changed where it is: s[2]
        // := 'x' turns 'abc' into 'axc', while assigning 'xy' raises EConvertError.
        if (Value *place = m_base->address(x); place && place->isString()) {
            const QString text = value.toString();
            if (text.size() != 1)
                throw ScriptException(QStringLiteral("A character was expected"),
                                      QStringLiteral("EConvertError"));
            QString &own = place->rawString();
            own[stringIndex(own, index)] = text.at(0);
            return;
        }
        // Anything else, such as an object's indexed property or a base with no storage, is stored
        // by walking the levels from the base.
        assignThrough(x, &index, std::move(value));
        return;
    }
    // With no indices, the base's value is reported as not indexable.
    if (count == 0)
        notIndexable(m_base->eval(x));
    // Up to maxIndicesInPlace indices are kept on the stack; more go on the heap.
    Scratch<qint64, maxIndicesInPlace> indices(count);
    for (size_t i = 0; i < count; ++i)
        indices[i] = m_indices[i].get(x);
    assignThrough(x, indices.data(), std::move(value));
}

// A Number is stored into a typed or Variant element without building a Value where it can be. It
// is stored as a Number only when the element is Variant or the Number's kind (Integer or Double)
// matches the element type. Otherwise, or when setNumber declines, the Number is coerced as a
// Value. Any other index falls back to assign.
void IndexNode::assignNumber(Exec &x, Number n)
{
    if (hasPlainIndex()) [[likely]] {
        const qint64 index = m_indices.front().get(x);
        if (const Value *base = basePlace(x); base && base->isArray()) [[likely]] {
            ArrayData &array = *base->rawArray();
            array.checkIndexCount(1);
            const size_t offset = array.offsetOf(index);
            const bool ofType = type() == TypeTag::Variant
                                || type() == (n.isInt() ? TypeTag::Integer : TypeTag::Double);
            if (!ofType || !array.setNumber(offset, n))
                array.setItem(offset, coerce(Value::of(n), type()));
            return;
        }
    }
    assign(x, Value::of(n));
}

// The indices computed: the element stored by walking the levels from the base.
void IndexNode::assignThrough(Exec &x, const qint64 *indices, Value value)
{
    const size_t count = m_indices.size();
    // A base with no place is evaluated into `container`, and its arrays are written through that
    // value.
    const Value *base = basePlace(x);
    Value container;
    if (!base) {
        container = m_base->eval(x);
        base = &container;
    }
    size_t offset = 0;
    if (const ArrayData *array = innermost(*base, indices, offset)) {
        // The const_cast writes into the array storage that innermost found; the value is coerced
        // to the element type first.
        const_cast<ArrayData *>(array)->setItem(offset, coerce(std::move(value), type()));
        return;
    }
    // A level that is no array: an object's indexed property or a character of a string.
    Value *target = const_cast<Value *>(base);
    // Every level but the last has to be an array, each element with a Value of its own; the walk
    // stops on the Value that the last index applies to.
    for (size_t i = 0; i + 1 < count; ++i) {
        if (!target->isArray())
            notIndexable(*target);
        ArrayData &array = *target->rawArray();
        target = array.valueItem(array.offsetOf(indices[i]));
        if (!target)
            notIndexable(array.item(array.offsetOf(indices[i])));
    }
    const qint64 index = indices[count - 1];
    // An object at the last level takes the write as its default indexed property, with the index
    // as an Integer key.
    if (target->isObject() && target->rawObject()) {
        Value key(index);
        writeDefaultIndexed(x, target->rawObject(), std::span<Value>(&key, 1), std::move(value),
                            m_members);
        return;
    }
    // A text can take only a single index straight on the base; a text reached through array
    // levels cannot be indexed here.
    if (!target->isString() || count > 1)
        notIndexable(*target);
    const QString text = value.toString();
    if (text.size() != 1)
        throw ScriptException(QStringLiteral("A character was expected"),
                              QStringLiteral("EConvertError"));
    QString changed = target->rawString();
    // The container is cleared so that the copy just taken can be the only holder of the text, and
    // the character is written without a further copy.
    container.clear();
    changed[stringIndex(changed, index)] = text.at(0);
    // Texts are values, so the whole changed text is assigned back through the base node.
    m_base->assign(x, Value(std::move(changed)));
}

// With no bounds, the result is an empty array of the element type. Otherwise every pair of bounds
// is evaluated in order, and each one is checked before any array is made.
Value ArrayAllocNode::eval(Exec &x)
{
    if (m_bounds.empty())
        return Value(ArrayData::create(0, 0, m_elementType));
    // Every bound first, then the whole array is weighed against the limit before any of it
    // is made: A(100000, 100000) is refused at once.
    std::vector<std::pair<qint64, qint64>> ranges;
    ranges.reserve(m_bounds.size());
    qint64 rows = 1;
    qint64 cost = 0;
    for (size_t i = 0; i < m_bounds.size(); ++i) {
        const qint64 low = m_bounds[i].low->evalInt(x);
        const qint64 high = m_bounds[i].high->evalInt(x);
        qint64 count = 0;
        // A difference below -1 or one that overflows raises ERangeError. After the increment
        // below, 1..10 gives 10 elements, 1..0 gives 0 and 5..2 is refused.
        if (__builtin_sub_overflow(high, low, &count) || count < -1)
            throw ScriptException(QStringLiteral("Invalid array bounds %1..%2").arg(low).arg(high),
                                  QStringLiteral("ERangeError"));
        ++count;
        ranges.emplace_back(low, count);
        // An inner dimension's rows cost a few elements each.
        const qint64 weight = i + 1 < m_bounds.size() ? 4 : 1;
        rows = boundedProduct(rows, count, maxArrayElements);
        const qint64 levelCost = boundedProduct(rows, weight, maxArrayElements);
        // A negative product or level cost is refused with -1 as the size; otherwise the running
        // total that would go past the limit is reported.
        if (rows < 0 || levelCost < 0 || levelCost > maxArrayElements - cost)
            allocationRefused(rows < 0 || levelCost < 0 ? -1 : cost + levelCost, arrayElementBytes);
        cost += levelCost;
    }
    Value array = build(ranges, 0);
    // Only a dimensioned array records its number of dimensions, which is capped at 60.
    if (m_dimensioned)
        array.rawArray()->dimensions = quint8(std::min<size_t>(ranges.size(), 60));
    array.rawArray()->fixedSize = m_fixedSize;
    return array;
}

// Each inner level is an array of arrays, and every one of its elements gets a fresh sub-array of
// its own, so no row is shared with another.
Value ArrayAllocNode::build(const std::vector<std::pair<qint64, qint64>> &ranges,
                            size_t dimension) const
{
    const auto [low, count] = ranges[dimension];
    const bool inner = dimension + 1 < ranges.size();
    auto array = ArrayData::create(low, count, inner ? TypeTag::Array : m_elementType);
    if (inner) {
        for (size_t i = 0, count = size_t(array->size()); i < count; ++i)
            array->setItem(i, build(ranges, dimension + 1));
    }
    return Value(std::move(array));
}

// Any copy-in-out argument makes the call go through callCopyingBack. When every argument is of
// Integer mode, their nodes are moved into m_intArgs, and m_args then keeps only the modes. With
// no arguments, m_intArgs stays empty and the general loop runs zero times.
CallNode::CallNode(const Routine &routine, std::vector<Arg> args)
    : ExprNode(routine.resultType)
    , m_routine(routine)
    , m_args(std::move(args))
{
    bool allInt = true;
    for (const Arg &arg : m_args) {
        if (arg.mode == ArgMode::CopyInOut)
            m_copiesBack = true;
        if (arg.mode != ArgMode::Int)
            allInt = false;
    }
    if (allInt) {
        for (Arg &arg : m_args)
            m_intArgs.emplace_back(std::move(arg.node));
    }
}

// The arguments are pushed above the stack pointer, which moves past each one as it is stored. A
// call inside a later argument thus builds its frame above the arguments already pushed. A
// Reference argument passes the variable's address, and a Default one passes the parameter's
// default value.
Value *CallNode::pushArguments(Exec &x)
{
    Value *const base = x.sp;
    reserveStack(x, base + m_args.size());
    if (!m_intArgs.empty()) {
        for (size_t i = 0; i < m_intArgs.size(); ++i) {
            base[i].setInt(m_intArgs[i].get(x));
            x.sp = base + i + 1;
        }
        return base;
    }
    for (size_t i = 0; i < m_args.size(); ++i) {
        Arg &arg = m_args[i];
        switch (arg.mode) {
        case ArgMode::Int: base[i].setInt(arg.node->evalInt(x)); break;
        case ArgMode::Value: base[i] = arg.node->eval(x); break;
        case ArgMode::Coerce:
        case ArgMode::CopyInOut:
            base[i] = coerce(arg.node->eval(x), m_routine.params[i].type);
            break;
        case ArgMode::Reference: base[i] = Value::reference(arg.node->address(x)); break;
        case ArgMode::Default: base[i] = *m_routine.params[i].defaultValue; break;
        }
        x.sp = base + i + 1;
    }
    return base;
}

// The routine is invoked with a vector that receives the final values of its parameters. Each
// copy-in-out argument is then assigned back through its node, in order.
Value CallNode::callCopyingBack(Exec &x, Value *base)
{
    std::vector<Value> out(m_args.size());
    Value result = Program::invoke(x, m_routine, base, &out);
    for (size_t i = 0; i < m_args.size(); ++i) {
        if (m_args[i].mode == ArgMode::CopyInOut)
            m_args[i].node->assign(x, std::move(out[i]));
    }
    return result;
}

// The result is read from its slot before the frame goes, so an Integer result needs no
// Value on the way.
template<class Read>
auto CallNode::call(Exec &x, Read read)
{
    // Routines whose arguments are copied back, and routines with no result slot, go through the
    // general invoke. Otherwise a Frame is set over the pushed arguments, the body runs, and the
    // result is read from its slot while the frame is still there.
    Value *const base = pushArguments(x);
    if (m_copiesBack || m_routine.resultSlot < 0) {
        Value result = callCopyingBack(x, base);
        return read(result);
    }
    const Frame frame(x, m_routine, base);
    if (!m_intArgs.empty())
        Frame::runWithIntegers(x, m_routine);
    else
        Frame::run(x, m_routine);
    return read(base[m_routine.resultSlot]);
}

Value CallNode::eval(Exec &x)
{
    return call(x, [](Value &v) { return std::move(v); });
}

qint64 CallNode::evalInt(Exec &x)
{
    return call(x, [](const Value &v) { return v.toInt(); });
}

bool CallNode::evalBool(Exec &x)
{
    return call(x, [](const Value &v) { return v.toBool(); });
}

// A builtin with a plain function gets the values. A reader gets a pointer to each argument, built
// here over the given span.
Value Builtin::call(Exec &x, std::span<Value> args) const
{
    if (code.function)
        return code.function(x, args);
    std::vector<const Value *> places(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        places[i] = &args[i];
    return code.reader(x, ArgRefs(places.data(), places.size()));
}

// Bit i is set when argument i may be read in place. An argument that computes clears the bits of
// every argument before it, since its code may change those variables. Constants are then set
// again. For (v, f(), w) the first pass gives bit 0 for v, then f() clears bit 0, then w sets bit
// 2: the result is 0b100. Only the first 32 arguments are looked at.
quint32 operandsReadInPlace(const std::vector<ExprNodePtr> &nodes)
{
    quint32 inPlace = 0;
    for (size_t i = 0; i < nodes.size() && i < 32; ++i) {
        if (dynamic_cast<const ConstNode *>(nodes[i].get())
            || dynamic_cast<const VariableNode *>(nodes[i].get()))
            inPlace |= 1u << i;
        else
            inPlace &= ~quint32(0) << i; // the variables before it may change while it runs
    }
    // Constants never change.
    for (size_t i = 0; i < nodes.size() && i < 32; ++i) {
        if (dynamic_cast<const ConstNode *>(nodes[i].get()))
            inPlace |= 1u << i;
    }
    return inPlace;
}

// For a builtin that only reads its arguments, a set made of constants is replaced by one constant
// array, built here once instead of at every call.
BuiltinCallNode::BuiltinCallNode(const Builtin &builtin, std::vector<ExprNodePtr> args)
    : ExprNode(builtin.result)
    , m_builtin(builtin)
    , m_args(std::move(args))
{
    // A routine that only reads its arguments reads a constant set where it is, made once.
    if (m_builtin.code.reader) {
        for (ExprNodePtr &arg : m_args) {
            const auto *set = dynamic_cast<const SetNode *>(arg.get());
            if (std::optional<Value> array = set ? set->constantArray() : std::nullopt)
                arg = std::make_unique<ConstNode>(std::move(*array), TypeTag::Array);
        }
    }
    m_argsInPlace = operandsReadInPlace(m_args);
}

Value BuiltinCallNode::eval(Exec &x)
{
    // Readers with up to four arguments read them in place. A reader with more arguments goes the
    // way with variables, and Builtin::call builds the pointers for it.
    if (m_builtin.code.reader && m_args.size() <= 4)
        return evalReading(x);
    // Most calls pass a few values and no variables.
    if (m_builtin.varArgs == 0 && m_args.size() <= 4) {
        // Up to four plain values are kept on the stack, without a vector.
        Value args[4];
        const size_t count = m_args.size();
        for (size_t i = 0; i < count; ++i)
            args[i] = m_args[i]->eval(x);
        return m_builtin.call(x, std::span<Value>(args, count));
    }
    return evalWithVariables(x);
}

qint64 BuiltinCallNode::evalInt(Exec &x)
{
    const Value v = eval(x);
    return v.isInt() ? v.rawInt() : v.toInt();
}

// An argument is peeked only where its bit allows. A peek that gives null, like any other
// argument, is computed into its own scratch value.
Value BuiltinCallNode::evalReading(Exec &x)
{
    Value computed[4];
    const Value *places[4];
    const size_t count = m_args.size();
    for (size_t i = 0; i < count; ++i) {
        places[i] = isReadInPlace(m_argsInPlace, i) ? m_args[i]->peek(x) : nullptr;
        if (!places[i]) {
            computed[i] = m_args[i]->eval(x);
            places[i] = &computed[i];
        }
    }
    return m_builtin.code.reader(x, ArgRefs(places, count));
}

// Arguments are evaluated in order, into a stack array of four or, for more, a heap vector. A var
// argument is passed as a reference to its variable's storage.
Value BuiltinCallNode::evalWithVariables(Exec &x)
{
    const size_t count = m_args.size();
    Value local[4];
    std::vector<Value> heap;
    Value *args = local;
    if (count > 4) {
        heap.resize(count);
        args = heap.data();
    }
    // A var argument without a storage place of its own (a property) is passed as a copy
    // and stored back.
    Value copies[4];
    for (size_t i = 0; i < count; ++i) {
        if (!(m_builtin.varArgs & (1u << i))) {
            args[i] = m_args[i]->eval(x);
            continue;
        }
        Value *place = m_args[i]->address(x);
        if (!place) {
            // Only the first four var arguments can go through a copy; a later one without storage
            // of its own is refused.
            if (i >= 4)
                throw ScriptException(QStringLiteral("Unsupported var argument"));
            copies[i] = m_args[i]->eval(x);
            place = &copies[i];
        }
        args[i] = Value::reference(place);
    }
    Value result = m_builtin.call(x, std::span<Value>(args, count));
    // After the call, a copied var argument is assigned back through its node. A typed variable
    // that was passed by address is coerced back to its type, since the builtin may have stored a
    // value of any kind.
    for (size_t i = 0; i < count && i < 4; ++i) {
        if (!(m_builtin.varArgs & (1u << i)))
            continue;
        Value *place = args[i].rawReference();
        if (place == &copies[i])
            m_args[i]->assign(x, std::move(copies[i]));
        else if (m_args[i]->type() != TypeTag::Variant)
            *place = coerce(std::move(*place), m_args[i]->type());
    }
    return result;
}

} // namespace quenvaris::platform::script
