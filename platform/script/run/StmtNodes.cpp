/*
 * Runs the statement nodes of the script tree: each exec works on the engine state Exec and
 * returns a Flow, which loops and try blocks use to pass on or stop a jump. Errors travel as
 * ScriptException; a failing condition that is not yet located gets its own line and column.
 * Appends such as `S := S + T` read their parts in place and grow the variable's own text where
 * they can, falling back to reading every part first when a part runs code or reads the variable
 * itself. Try blocks restore the stack pointer and the list of exceptions being handled, which a
 * bare Raise re-raises from.
 */
#include "StmtNodes.h"

#include "platform/script/host/ErrObject.h"
#include "platform/script/host/HostBridge.h"
#include "platform/script/host/StringList.h"
#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/run/ExceptionObject.h"
#include "platform/script/run/Program.h"

#include <limits>
#include <utility>

namespace quenvaris::platform::script {

namespace {

// Copies only the indices both arrays share. For from 0..5 and to 2..9, low is 2 and high is 5, so
// items 2..5 land at offsets 0..3; where both sides hold an inner array it recurses, so the fresh
// array keeps its own inner bounds.
void copyOverlap(const ArrayData &from, ArrayData &to)
{
    const qint64 low = std::max(from.low, to.low);
    const qint64 high = std::min(from.high(), to.high());
    for (qint64 i = low; i <= high; ++i) {
        const size_t offset = size_t(i - to.low);
        const Value item = from.item(size_t(i - from.low));
        const Value *place = to.valueItem(offset);
        if (item.isArray() && place && place->isArray())
            copyOverlap(*item.rawArray(), *place->rawArray());
        else
            to.setItem(offset, item);
    }
}

} // namespace

namespace {

[[noreturn]] void subscriptOutOfRange()
{
    throw ScriptException(QStringLiteral("Subscript out of range"), QStringLiteral("ERangeError"));
}

// PRESERVE keeps the number of dimensions and the bounds of all but the last.
void checkPreservable(const ArrayData &old, const ArrayData &fresh)
{
    // Walks down every dimension but the last along the first element, requiring equal low bound
    // and size; an empty dimension has no inner array to follow, so the check stops there.
    if (old.dimensions != fresh.dimensions)
        subscriptOutOfRange();
    const ArrayData *a = &old;
    const ArrayData *b = &fresh;
    for (int d = 1; d < old.dimensions; ++d) {
        if (a->low != b->low || a->size() != b->size())
            subscriptOutOfRange();
        if (a->isEmpty())
            return;
        a = a->valueItem(0)->rawArray();
        b = b->valueItem(0)->rawArray();
    }
}

} // namespace

Flow ReDimNode::exec(Exec &x)
{
    // The value is read where it lives when the target has an address, and evaluated otherwise.
    const Value *current = m_target->peek(x);
    const Value old = current ? *current : m_target->eval(x);
    if (old.isArray() && old.rawArray()->fixedSize)
        throw ScriptException(QStringLiteral("This array is fixed or temporarily locked"),
                              QStringLiteral("EVariantArrayLockedError"));
    Value fresh = m_array->eval(x);
    // Preserve only copies when the old value is an array; any other old value is simply replaced
    // by the fresh array.
    if (m_preserve && old.isArray()) {
        checkPreservable(*old.rawArray(), *fresh.rawArray());
        copyOverlap(*old.rawArray(), *fresh.rawArray());
    }
    m_target->assign(x, std::move(fresh));
    return Flow::Normal;
}

Flow OnErrorNode::exec(Exec &x)
{
    // Frame saves and restores resumeNext, so this setting lasts only until the current routine
    // returns.
    x.resumeNext = m_resumeNext;
    x.program->host().err().Clear();
    return Flow::Normal;
}

Flow IfChainNode::exec(Exec &x)
{
    for (Branch &branch : m_branches) {
        bool taken = false;
        try {
            taken = branch.condition->evalBool(x);
        } catch (ScriptException &error) {
            if (!error.isLocated())
                error.locate(x.unit ? x.unit->name : QString(), branch.line, branch.column);
            throw;
        }
        // Only the first branch whose condition is true runs; a branch with no body still ends the
        // chain.
        if (taken)
            return branch.body ? runStatement(*branch.body, x) : Flow::Normal;
    }
    return m_else ? runStatement(*m_else, x) : Flow::Normal;
}

// Case-insensitive test of an exception class against a handler's class: Exception matches
// everything, an equal name matches, and the table adds one parent level. ERangeError matches
// EIntError but not EMathError, and EIntError itself has no parent here.
bool exceptionInherits(const QString &className, const QString &ancestor)
{
    static const std::pair<const char *, const char *> parents[] = {
        {"EZeroDivide", "EMathError"}, {"EInvalidOp", "EMathError"},
        {"EOverflow", "EMathError"},   {"EUnderflow", "EMathError"},
        {"EDivByZero", "EIntError"},   {"ERangeError", "EIntError"},
        {"EIntOverflow", "EIntError"},
    };
    if (ancestor.compare(QLatin1String("Exception"), Qt::CaseInsensitive) == 0
        || ancestor.compare(className, Qt::CaseInsensitive) == 0)
        return true;
    for (const auto &[child, parent] : parents) {
        if (className.compare(QLatin1String(child), Qt::CaseInsensitive) == 0)
            return ancestor.compare(QLatin1String(parent), Qt::CaseInsensitive) == 0;
    }
    return false;
}

bool RepeatNode::testDone(Exec &x)
{
    try {
        // m_untilTrue picks the sense: the loop ends when the condition's value equals it.
        return m_condition->evalBool(x) == m_untilTrue;
    } catch (ScriptException &error) {
        if (!error.isLocated())
            error.locate(x.unit ? x.unit->name : QString(), m_conditionLine, m_conditionColumn);
        throw;
    }
}

AppendNode::AppendNode(ExprNodePtr target, std::vector<ExprNodePtr> parts, bool concat)
    : m_target(std::move(target))
    , m_parts(std::move(parts))
    , m_partsInPlace(operandsReadInPlace(m_parts))
    , m_concat(concat)
{
    // Each part is classified once so exec can read it without evaluating: constants and globals
    // have fixed addresses, locals a slot in the frame, elements their index node; anything else
    // stays unclassified and is evaluated.
    for (const ExprNodePtr &part : m_parts) {
        PartPlace place;
        if (auto *constant = dynamic_cast<ConstNode *>(part.get())) {
            place.shape = PartPlace::Shape::Fixed;
            place.fixed = &constant->value();
        } else if (auto *global = dynamic_cast<GlobalNode *>(part.get())) {
            place.shape = PartPlace::Shape::Fixed;
            place.fixed = global->globalAddress();
        } else if (auto *local = dynamic_cast<LocalNode *>(part.get())) {
            place.shape = PartPlace::Shape::Local;
            place.slot = local->slot();
        } else if (auto *element = dynamic_cast<IndexNode *>(part.get())) {
            place.shape = PartPlace::Shape::Element;
            place.element = element;
        }
        m_places.push_back(place);
    }
    if (auto *local = dynamic_cast<LocalNode *>(m_target.get())) {
        m_targetShape = TargetShape::Local;
        m_targetSlot = local->slot();
    } else if (auto *global = dynamic_cast<GlobalNode *>(m_target.get())) {
        m_targetShape = TargetShape::Global;
        m_targetGlobal = global->globalAddress();
    }
    const TypeTag type = m_target->type();
    // The integer fast path is for Add only, and for a target with a known place whose type can
    // hold an Integer.
    m_integerTarget = !m_concat && m_targetShape != TargetShape::Other
                      && (type == TypeTag::Variant || type == TypeTag::Integer);
}

Flow AppendNode::exec(Exec &x)
{
    Value *place = targetPlace(x);
    // A target that holds an Integer is summed first; a target that holds no string goes to the
    // general path.
    if (m_integerTarget && place->isInt() && addIntegers(x, *place)) [[likely]]
        return Flow::Normal;
    if (!place || !place->isString())
        return appendValues(x, place);
    // S := S + 'x': one text read where it is, appended where the variable is.
    if (m_parts.size() == 1 && m_partsInPlace == 1) {
        const Value *v = m_parts.front()->peek(x);
        if (v != place && v->isString()) {
            appendWithinLimit(place->rawString(), v->rawString());
            return Flow::Normal;
        }
    }
    return appendText(x, place);
}

// Kept out of exec, so that the sum of Integers runs straight through.
Flow AppendNode::appendValues(Exec &x, Value *place)
{
    Value result = place ? *place : m_target->eval(x);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        // A variable, constant or element part is read where it is.
        Value computed;
        const Value *v = partInPlace(i, x, computed);
        if (!v) {
            computed = m_parts[i]->eval(x);
            v = &computed;
        }
        if (!m_concat && result.isInt() && v->isInt())
            result.setInt(qint64(quint64(result.rawInt()) + quint64(v->rawInt())));
        else
            result = joined(result, *v);
    }
    // An Integer needs no conversion for a variable that may hold one.
    const TypeTag type = m_target->type();
    if (place && result.isInt() && (type == TypeTag::Variant || type == TypeTag::Integer))
        place->setInt(result.rawInt());
    else
        m_target->assign(x, std::move(result));
    return Flow::Normal;
}

Flow AppendNode::appendText(Exec &x, Value *place)
{
    // Constants and other variables: appended where the variable is.
    const size_t count = m_parts.size();
    const Value *places[maxPartsInPlace];
    // Every part must be read in place: with three parts the mask must be (1 << 3) - 1, that is 7.
    if (count <= maxPartsInPlace && m_partsInPlace == (1u << count) - 1) {
        bool readsItself = false;
        for (size_t i = 0; i < count; ++i) {
            places[i] = m_parts[i]->peek(x);
            // A part that is the variable itself, as in S := S + 'a' + S, sends the whole append
            // to appendAfterParts.
            readsItself = readsItself || places[i] == place;
        }
        if (!readsItself) {
            for (size_t i = 0; i < count; ++i)
                appendPart(x, place, *places[i]);
            return Flow::Normal;
        }
    }
    return appendAfterParts(x, place);
}

Value AppendNode::joined(const Value &sum, const Value &part) const
{
    return applyBinary(m_concat ? ast::BinaryOp::Concat : ast::BinaryOp::Add, sum, part);
}

void AppendNode::appendPart(Exec &x, Value *place, const Value &v)
{
    // Two strings are appended directly; Concat turns any other part into text; anything else,
    // such as a number added to text with Add, goes through the binary operator and an assignment.
    if (place->isString() && v.isString())
        appendWithinLimit(place->rawString(), v.rawString());
    else if (place->isString() && m_concat)
        appendWithinLimit(place->rawString(), v.toString());
    else
        m_target->assign(x, joined(*place, v));
}

// Parts that run code (which may read or change the variable) or read the variable itself:
// every part is read first, in order, while the variable still holds its text, and appended
// after. When the code gave the variable another text, the sum starts from the one before.
Flow AppendNode::appendAfterParts(Exec &x, Value *place)
{
    // Shared, so any change of the variable leaves it alone and shows as another buffer.
    QString before = place->rawString();
    const size_t count = m_parts.size();
    Scratch<Value, maxPartsInPlace> values(count);
    // Parts that run code are evaluated first, so any change they make to the variable is done
    // before the in-place parts are read.
    for (size_t i = 0; i < count; ++i) {
        if (!isReadInPlace(m_partsInPlace, i))
            values[i] = m_parts[i]->eval(x);
    }
    for (size_t i = 0; i < count; ++i) {
        if (isReadInPlace(m_partsInPlace, i))
            values[i] = *m_parts[i]->peek(x);
    }
    // The same buffer and length mean no part replaced the variable's text.
    if (place->isString() && place->rawString().constData() == before.constData()
        && place->rawString().size() == before.size()) {
        // Dropping the second reference leaves the text unshared, so the appends below need no
        // copy.
        before = QString(); // the variable's text is its own again: appended in place
        for (size_t i = 0; i < count; ++i)
            appendPart(x, place, values[i]);
        return Flow::Normal;
    }
    // The variable got another text, so the sum starts from the text it held before the parts ran,
    // and the result is assigned.
    Value sum(std::move(before));
    for (size_t i = 0; i < count; ++i) {
        const Value &v = values[i];
        if (sum.isString() && (v.isString() || m_concat))
            appendWithinLimit(sum.rawString(), v.isString() ? v.rawString() : v.toString());
        else
            sum = joined(sum, v);
    }
    m_target->assign(x, std::move(sum));
    return Flow::Normal;
}

Flow CaseNode::exec(Exec &x)
{
    const Value selector = m_selector->eval(x);
    for (Branch &branch : m_branches) {
        for (Label &label : branch.labels) {
            // Labels are evaluated each time the statement runs, in order, and the first label
            // that matches chooses the branch; a range label matches when the selector lies
            // between its two ends, inclusive.
            const Value value = label.value->eval(x);
            bool match;
            if (label.comparison)
                match = m_compare(*label.comparison, selector, value);
            else if (label.high)
                match = m_compare(ast::BinaryOp::Ge, selector, value)
                        && m_compare(ast::BinaryOp::Le, selector, label.high->eval(x));
            else
                match = m_compare(ast::BinaryOp::Eq, selector, value);
            if (match)
                return branch.body ? runStatement(*branch.body, x) : Flow::Normal;
        }
    }
    return m_else ? runStatement(*m_else, x) : Flow::Normal;
}

Flow ForNode::exec(Exec &x)
{
    if (m_variable->type() == TypeTag::Integer
        && (!m_step || m_step->type() == TypeTag::Integer)) {
        // A counter with no address takes the general path below.
        if (Value *counter = m_variable->address(x)) {
            const qint64 from = m_from->evalInt(x);
            const qint64 to = m_to->evalInt(x);
            const qint64 step = m_step ? m_step->evalInt(x) : (m_down ? -1 : 1);
            return execInteger(x, *counter, from, to, step);
        }
    }
    Value from = m_from->eval(x);
    Value to = m_to->eval(x);
    Value step = m_step ? m_step->eval(x) : Value(qint64(m_down ? -1 : 1));
    if (m_numericBounds) {
        // Basic counts in numbers: "1" is 1 and True is -1 here.
        from = applyUnary(ast::UnaryOp::Plus, from);
        to = applyUnary(ast::UnaryOp::Plus, to);
        step = applyUnary(ast::UnaryOp::Plus, step);
    } else if (isChar(from) && step.isInt()) {
        return execChar(x, ordinalOf(from), ordinalOf(to), step.rawInt());
    }
    // An untyped counter counting in integers runs as fast as a typed one.
    if (from.isInt() && to.isInt() && step.isInt()
        && (m_variable->type() == TypeTag::Variant || m_variable->type() == TypeTag::Integer)) {
        if (Value *counter = m_variable->address(x))
            return execInteger(x, *counter, from.rawInt(), to.rawInt(), step.rawInt());
    }
    // The step's sign, taken as a Double, chooses whether the loop ends when the counter passes
    // `to` upward or downward.
    const double direction = step.toDouble();
    if (direction == 0.0)
        throw ScriptException(QStringLiteral("FOR step is zero"));
    m_variable->assign(x, from);
    for (;;) {
        const Value current = m_variable->eval(x);
        if (direction > 0 ? compareValues(ast::BinaryOp::Gt, current, to)
                          : compareValues(ast::BinaryOp::Lt, current, to))
            break;
        const Flow flow = runStatement(*m_body, x);
        if (const LoopStep step = loopStep(x, flow); step != LoopStep::Next) {
            if (step == LoopStep::Leave)
                return flow;
            break;
        }
        // The counter is read again each round, so a change the body makes carries on into the
        // next step.
        m_variable->assign(x, applyBinary(ast::BinaryOp::Add, m_variable->eval(x), step));
    }
    return Flow::Normal;
}

Flow ForEachNode::exec(Exec &x)
{
    // The items are copied out before the loop, so a body that changes the collection does not
    // change the rounds.
    const Value collection = m_collection->eval(x);
    std::vector<Value> items;
    if (collection.isArray()) {
        items = elementsInOrder(*collection.rawArray());
    } else if (auto *list = collection.isObject() ? qobject_cast<TStrings *>(collection.rawObject())
                                                  : nullptr) {
        for (const QString &item : list->items())
            items.emplace_back(item);
    } else {
        throw ScriptException(QStringLiteral("Object not a collection"));
    }
    for (Value &item : items) {
        m_variable->assign(x, std::move(item));
        const Flow flow = runStatement(*m_body, x);
        if (const LoopStep step = loopStep(x, flow); step != LoopStep::Next) {
            if (step == LoopStep::Leave)
                return flow;
            break;
        }
    }
    return Flow::Normal;
}

// A Char counter: the variable holds each Char in turn and keeps the last.
Flow ForNode::execChar(Exec &x, qint64 from, qint64 to, qint64 step)
{
    // The loop variable gets each Char in turn; the local code, not the variable, decides the next
    // one.
    for (qint64 code = from; step > 0 ? code <= to : code >= to; code += step) {
        m_variable->assign(x, charValue(code));
        const Flow flow = runStatement(*m_body, x);
        if (const LoopStep step = loopStep(x, flow); step != LoopStep::Next) {
            if (step == LoopStep::Leave)
                return flow;
            break;
        }
    }
    return Flow::Normal;
}

Flow ForNode::execInteger(Exec &x, Value &counter, qint64 from, qint64 to, qint64 step)
{
    if (step == 0)
        throw ScriptException(QStringLiteral("FOR step is zero"));
    // As in Basic, a loop that ends by its test leaves the counter one step past the end
    // (and at the start when the body never runs).
    counter.setInt(from);
    if (step > 0 ? from > to : from < to)
        return Flow::Normal;
    StmtNode &body = *m_body;
    // The direction is decided once, not in every round.
    const auto count = [&](auto isLast) {
        for (;;) {
            const Flow flow = runStatement(body, x);
            if (const LoopStep step = loopStep(x, flow); step != LoopStep::Next)
                return step == LoopStep::Leave ? flow : Flow::Normal;
            // The body may change the counter (Basic allows it); the loop goes on from there.
            const qint64 current = counter.isInt() ? counter.rawInt() : counter.toInt();
            // Unsigned addition wraps instead of overflowing a signed integer.
            counter.setInt(qint64(quint64(current) + quint64(step)));
            if (isLast(current))
                return Flow::Normal;
        }
    };
    // Where `to - step` is beyond the Integer range, no further step stays within `to`.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    // Example: step 1 and `to` at the lowest Integer means from equals `to`, so exactly one round
    // runs; step -1 with `to` at the highest is the mirror case.
    if (step > 0 ? to < lowest + step : to > highest + step)
        return count([](qint64) { return true; });
    const qint64 last = to - step;
    if (step > 0)
        return count([last](qint64 current) { return current > last; });
    return count([last](qint64 current) { return current < last; });
}

Flow TryNode::exec(Exec &x)
{
    if (!m_finally)
        return execGuarded(x);
    Flow flow;
    try {
        flow = execGuarded(x);
    } catch (...) {
        // On an exception the finally part runs and the same exception goes on.
        runStatement(*m_finally, x);
        throw;
    }
    // A jump on its way out waits while the finally part runs its own loops.
    const int jumpLevels = std::exchange(x.jumpLevels, 0);
    // If the finally part itself leaves by a jump, its flow wins and the pending jump of the
    // guarded part is dropped.
    const Flow after = runStatement(*m_finally, x);
    if (after != Flow::Normal)
        return after;
    x.jumpLevels = jumpLevels;
    return flow;
}

Flow TryNode::execGuarded(Exec &x)
{
    if (!m_hasExcept)
        return runStatement(*m_body, x);
    // The stack pointer and the depth of handled exceptions are noted so a failure can put both
    // back before a handler runs.
    Value *const sp = x.sp;
    const size_t handling = x.handling.size();
    try {
        return runStatement(*m_body, x);
    } catch (ScriptException &error) {
        // The failed code may have left arguments of an unfinished call on the stack.
        for (Value *v = sp; v < x.sp; ++v)
            v->clear();
        x.sp = sp;
        x.handling.resize(handling);
        return handle(x, error);
    }
}

Flow TryNode::handle(Exec &x, ScriptException &error)
{
    Handler *chosen = nullptr;
    // The first handler whose class matches wins; one with no class name matches any exception.
    // With no match and no plain except part, the exception goes on.
    for (Handler &handler : m_handlers) {
        if (handler.className.isEmpty()
            || exceptionInherits(error.className(), handler.className)) {
            chosen = &handler;
            break;
        }
    }
    StmtNode *body = chosen ? chosen->body.get() : m_exceptBody.get();
    if (!chosen && !body)
        throw;
    // Ends the handling when the handler leaves, even by another exception: the exception is taken
    // off the handled list and the handler's variable slot is cleared. Its shared pointer keeps
    // the exception object alive meanwhile.
    struct Handling
    {
        Exec &x;
        int slot;
        std::shared_ptr<QObject> object;
        ~Handling()
        {
            x.handling.pop_back();
            if (slot >= 0)
                x.fp[slot].clear();
        }
    } scope{x, chosen ? chosen->slot : -1, nullptr};
    // Pushed so that a bare Raise inside the handler can re-raise this exception.
    x.handling.push_back(&error);
    if (scope.slot >= 0) {
        // An exception raised without an object gets one built from its class and message, so the
        // handler's variable always names an object.
        if (!error.raisedObject())
            error.setRaisedObject(
                std::make_shared<ExceptionObject>(error.className(), error.message()));
        scope.object = error.raisedObject();
        x.fp[scope.slot] = Value(scope.object.get());
    }
    return body ? runStatement(*body, x) : Flow::Normal;
}

Flow RaiseNode::exec(Exec &x)
{
    if (!m_value) {
        // A bare Raise re-throws a copy of the innermost exception being handled.
        if (x.handling.empty())
            throw ScriptException(
                QStringLiteral("Re-raising an exception only works in an exception handler"));
        throw ScriptException(*x.handling.back());
    }
    const Value value = m_value->eval(x);
    if (auto *raised
        = qobject_cast<ExceptionObject *>(value.isObject() ? value.rawObject() : nullptr)) {
        ScriptException error(raised->message(), raised->exceptionClass());
        // A handler raising its own exception object again shares it with that exception.
        for (const ScriptException *handled : x.handling) {
            if (handled->raisedObject().get() == raised) {
                error.setRaisedObject(handled->raisedObject());
                throw error;
            }
        }
        // From here the exception owns the object: it goes when its handler ends.
        raised->setParent(nullptr);
        error.setRaisedObject(std::shared_ptr<QObject>(raised));
        throw error;
    }
    if (value.isObject())
        throw ScriptException(QStringLiteral("Only exception objects can be raised"));
    // Any other value is raised as its text, with the exception's default class.
    throw ScriptException(value.toString());
}

} // namespace quenvaris::platform::script
