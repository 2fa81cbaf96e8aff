#pragma once

#include "Operators.h"
#include "ScriptError.h"
#include "Value.h"

#include <memory>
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
    const CompiledUnit *unit = nullptr;
    Program *program = nullptr;
    const char *nativeStackLimit = nullptr;
    // The exceptions whose handlers are running, innermost last (for a bare raise).
    std::vector<const ScriptException *> handling;
};

enum class Flow : quint8 { Normal, Break, Continue, Exit };

// The evaluator runs a tree of these nodes, which the resolver builds with every name bound:
// locals are frame slots, globals are addresses, calls point at their routines.
class ExprNode
{
public:
    explicit ExprNode(TypeTag type = TypeTag::Variant) : m_type(type) {}
    virtual ~ExprNode() = default;
    ExprNode(const ExprNode &) = delete;
    ExprNode &operator=(const ExprNode &) = delete;

    virtual Value eval(Exec &x) = 0;
    // Typed evaluation; nodes of a static type override theirs to skip building a Value.
    virtual qint64 evalInt(Exec &x) { return eval(x).toInt(); }
    virtual double evalDouble(Exec &x) { return eval(x).toDouble(); }
    virtual bool evalBool(Exec &x) { return eval(x).toBool(); }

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

// Runs a statement; an error without a place gets the statement's unit and line.
inline Flow runStatement(StmtNode &statement, Exec &x)
{
    try {
        return statement.exec(x);
    } catch (ScriptException &error) {
        if (!error.isLocated())
            locateError(error, x, statement);
        throw;
    }
}

} // namespace quenvaris::platform::script
