#pragma once

#include "platform/script/run/Operators.h"
#include "platform/script/run/Value.h"
#include "platform/script/syntax/ScriptError.h"

#include <memory>
#include <new>
#include <vector>

namespace quenvaris::platform::script {

class Program;
struct CompiledUnit;
struct Routine;

// The state of a running script: the value stack with the current frame. Frames are slices
// of one stack, so a call allocates nothing.
struct Exec
{
    Value *fp = nullptr;
    Value *sp = nullptr;
    Value *stackEnd = nullptr;
    // Slots are constructed as the stack first grows over them, so that a program that never
    // goes deep does not pay for the whole stack.
    Value *constructedEnd = nullptr;
    const CompiledUnit *unit = nullptr;
    Program *program = nullptr;
    // Calls fail with a stack overflow below this native stack address.
    quintptr nativeStackLimit = 0;
    // The exceptions whose handlers are running, innermost last (for a bare raise).
    std::vector<const ScriptException *> handling;
    // ON ERROR RESUME NEXT is in force in the running routine.
    bool resumeNext = false;
    // A Break or Continue on its way out passes through this many more loops before the one
    // it names (Basic's EXIT DO inside a FOR).
    int jumpLevels = 0;
};

[[noreturn]] void stackOverflow();

// Makes the slots up to `end` usable, or fails with a stack overflow.
inline void reserveStack(Exec &x, Value *end)
{
    if (end <= x.constructedEnd)
        return;
    if (end > x.stackEnd)
        stackOverflow();
    while (x.constructedEnd < end)
        new (x.constructedEnd++) Value();
}

// Room for a statement's few values on the stack, or for many on the heap.
template<class T, size_t Few>
class Scratch
{
public:
    explicit Scratch(size_t count)
    {
        if (count > Few) {
            m_many.resize(count);
            m_data = m_many.data();
        }
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    T &operator[](size_t i) { return m_data[i]; }
    T *data() { return m_data; }

private:
    T m_few[Few]{};
    std::vector<T> m_many;
    T *m_data = m_few;
};

enum class Flow : quint8 { Normal, Break, Continue, Exit };

// What a loop does after its body ran: go on, stop (its own Break), or leave and pass the
// body's flow on (Exit, or a Break or Continue that names an outer loop).
enum class LoopStep : quint8 { Next, Stop, Leave };
inline LoopStep loopStep(Exec &x, Flow flow)
{
    if (flow == Flow::Normal) [[likely]]
        return LoopStep::Next;
    if (flow == Flow::Exit)
        return LoopStep::Leave;
    if (x.jumpLevels > 0) {
        --x.jumpLevels;
        return LoopStep::Leave;
    }
    return flow == Flow::Break ? LoopStep::Stop : LoopStep::Next;
}

// The evaluator runs a tree of these nodes, which the resolver builds with every name bound:
// locals are frame slots, globals are addresses, calls point at their routines.
class ExprNode
{
public:
    explicit ExprNode(TypeTag type = TypeTag::Variant)
        : m_type(type)
    {}
    virtual ~ExprNode() = default;
    ExprNode(const ExprNode &) = delete;
    ExprNode &operator=(const ExprNode &) = delete;

    virtual Value eval(Exec &x) = 0;
    // Typed evaluation; nodes of a static type override theirs to skip building a Value.
    virtual qint64 evalInt(Exec &x) { return eval(x).toInt(); }
    virtual double evalDouble(Exec &x) { return eval(x).toDouble(); }
    virtual bool evalBool(Exec &x) { return eval(x).toBool(); }
    // The value as a Number, without building a Value where the node can; a value of any
    // other kind is left in `other` (Other returned).
    virtual Number evalNumber(Exec &x, Value &other)
    {
        other = eval(x);
        return other.number();
    }
    // The object of a member access, without building a Value for it; throws for a value
    // that is not an object.
    virtual QObject *evalObject(Exec &x) { return eval(x).toObject(); }
    // The value where it already is (a constant, a variable), to be read before anything else
    // runs; null when the node has to compute it.
    virtual const Value *peek(Exec &) { return nullptr; }

    virtual bool isAssignable() const { return false; }
    virtual void assign(Exec &x, Value value);
    // The variable's storage when it has a stable one (var parameters, in-place edits).
    virtual Value *address(Exec &) { return nullptr; }

    TypeTag type() const { return m_type; }

private:
    TypeTag m_type;
};
using ExprNodePtr = std::unique_ptr<ExprNode>;

class StmtNode
{
public:
    StmtNode() = default;
    virtual ~StmtNode() = default;
    StmtNode(const StmtNode &) = delete;
    StmtNode &operator=(const StmtNode &) = delete;

    virtual Flow exec(Exec &x) = 0;

    int line = 0;
    int column = 0;
};
using StmtNodePtr = std::unique_ptr<StmtNode>;

void locateError(ScriptException &error, const Exec &x, const StmtNode &statement);

// Out of memory while a statement runs: a script exception (EOutOfMemory) at the statement,
// which the script may handle.
[[noreturn]] void outOfMemory(const Exec &x, const StmtNode &statement);
// Under ON ERROR RESUME NEXT: records the error in Err; the next statement runs.
void skipError(Exec &x, const ScriptException &error);

// Runs a statement; an error without a place gets the statement's unit and line.
inline Flow runStatement(StmtNode &statement, Exec &x)
{
    try {
        return statement.exec(x);
    } catch (ScriptException &error) {
        if (!error.isLocated())
            locateError(error, x, statement);
        if (x.resumeNext) {
            skipError(x, error);
            return Flow::Normal;
        }
        throw;
    } catch (const std::bad_alloc &) {
        outOfMemory(x, statement);
    }
}

} // namespace quenvaris::platform::script
