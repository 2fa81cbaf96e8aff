#pragma once

#include "platform/script/run/Evaluator.h"
#include "platform/script/syntax/Ast.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>
#include <span>

namespace quenvaris::platform::script {

class HostBridge;
struct CompiledUnit;

struct ParamInfo
{
    QString name;
    ast::ParamMode mode = ast::ParamMode::Value;
    TypeTag type = TypeTag::Variant;
    QString typeName;
    std::optional<Value> defaultValue;

    bool byReference() const { return mode == ast::ParamMode::Var || mode == ast::ParamMode::Out; }
};

struct Routine
{
    QString name;
    CompiledUnit *unit = nullptr;
    ast::SourcePos pos;
    bool isFunction = false;
    std::vector<ParamInfo> params;
    TypeTag resultType = TypeTag::Variant;
    QString resultTypeName;
    int resultSlot = -1;
    int frameSize = 0;
    std::vector<TypeTag> slotTypes; // every slot, parameters first
    StmtNodePtr prologue;           // arrays and initialised locals; may be null
    StmtNodePtr body;
    // The part of the body that runs when every parameter it takes as an Integer is given
    // one (Basic's untyped parameters); null when there is no such part.
    StmtNode *integerBody = nullptr;
    // Every slot holds an Integer, Double or Boolean (or a var parameter's link), so leaving
    // the frame has nothing to release.
    bool plainFrame = false;

    // "function Fib(N: Integer): Integer", as code insight shows it.
    QString signature(ast::Dialect dialect) const;
};

// What a unit offers to the units that use it.
struct UnitSymbol
{
    enum class Kind { Global, Constant, Routine };
    Kind kind = Kind::Global;
    int index = 0; // global slot or routine number
    Value constant;
    TypeTag type = TypeTag::Variant;
    QString typeName;
    TypeTag element = TypeTag::Variant; // of an array
};

struct CompiledUnit
{
    QString name;
    ast::Dialect dialect = ast::Dialect::Pascal;
    std::optional<ast::FormDirective> form;
    std::vector<Value> globals; // sized once before any node takes an address
    std::vector<TypeTag> globalTypes;
    std::vector<std::unique_ptr<Routine>> routines;
    std::unique_ptr<Routine> main;      // global initialisers, then the main block
    QHash<QString, UnitSymbol> symbols; // by lower-case name
    std::vector<CompiledUnit *> usedUnits;
    // The form whose components the unit's bare names reach.
    QPointer<QObject> formInstance;
    bool started = false;
    bool resolved = false;

    Routine *findRoutine(const QString &name) const;
};

// A routine's activation: the slots after the arguments get their types' initial values, the
// frame registers point at the new frame; leaving (normally or by an exception) clears the
// slots and restores the registers.
class Frame
{
public:
    Frame(Exec &x, const Routine &routine, Value *base)
        : m_x(x)
        , m_base(base)
        , m_end(base + routine.frameSize)
        , m_fp(x.fp)
        , m_unit(x.unit)
        , m_resumeNext(x.resumeNext)
    {
        if (quintptr(__builtin_frame_address(0)) < x.nativeStackLimit)
            stackOverflow();
        reserveStack(x, m_end);
        const TypeTag *types = routine.slotTypes.data();
        for (Value *v = base + routine.params.size(); v < m_end; ++v) {
            const TypeTag type = types[v - base];
            if (type == TypeTag::Integer)
                v->setInt(0);
            else if (type == TypeTag::Variant)
                v->clear(); // Empty, as defaultValue gives
            else
                *v = defaultValue(type);
        }
        m_plain = routine.plainFrame;
        x.fp = base;
        x.sp = m_end;
        x.unit = routine.unit;
        x.resumeNext = false;
    }
    ~Frame()
    {
        if (!m_plain) {
            for (Value *v = m_base; v < m_end; ++v)
                v->clear();
        }
        m_x.fp = m_fp;
        m_x.sp = m_base;
        m_x.unit = m_unit;
        m_x.resumeNext = m_resumeNext;
    }
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    static void run(Exec &x, const Routine &routine)
    {
        if (routine.prologue)
            runStatement(*routine.prologue, x);
        // A body of one statement is that statement: an error in it is placed here, in the
        // routine's own unit, not at the caller's statement.
        runStatement(*routine.body, x);
    }
    // For a call that passes an Integer to every parameter: the body for Integers, where the
    // routine has one.
    static void runWithIntegers(Exec &x, const Routine &routine)
    {
        if (!routine.integerBody || routine.prologue)
            return run(x, routine);
        runStatement(*routine.integerBody, x);
    }

private:
    Exec &m_x;
    Value *const m_base;
    Value *const m_end;
    Value *const m_fp;
    const CompiledUnit *const m_unit;
    const bool m_resumeNext;
    bool m_plain = false;
};

// The compiled units of one engine state, with the stack they run on. Calls from the
// embedder (event handlers) run on the same stack above whatever is running already.
class Program : public std::enable_shared_from_this<Program>
{
public:
    explicit Program(HostBridge &host);
    ~Program();

    HostBridge &host() { return m_host; }
    Exec &exec() { return m_exec; }

    CompiledUnit *findUnit(const QString &name) const;
    CompiledUnit *addUnit(std::unique_ptr<CompiledUnit> unit);
    // Drops the units added after the first `count` (a compile that failed).
    void truncateUnits(size_t count);
    const std::vector<std::unique_ptr<CompiledUnit>> &units() const { return m_units; }

    // Runs the unit's used units and then the unit itself, each once.
    std::optional<ScriptError> start(CompiledUnit &unit);
    // Calls a routine for the embedder; var parameters are written back into args.
    std::optional<ScriptError> call(const Routine &routine, std::vector<Value> &args,
                                    Value *result, QObject *self);

    // Runs a routine whose arguments are in place at base (x.sp). Values of var parameters
    // are copied to varOut (indexed like the parameters) when the body ends normally.
    static Value invoke(Exec &x, const Routine &routine, Value *base,
                        std::vector<Value> *varOut = nullptr);

    // Exception objects that scripts create live until they are handled or the program ends.
    QObject *exceptionPool() { return m_exceptionPool.get(); }

private:
    struct Entry; // guards one call from outside

    void runUnit(Exec &x, CompiledUnit &unit, std::vector<CompiledUnit *> &visiting);
    void allocateStack();

    HostBridge &m_host;
    std::vector<std::unique_ptr<CompiledUnit>> m_units;
    Value *m_stack = nullptr; // raw storage; slots up to m_exec.constructedEnd are built
    Exec m_exec;
    int m_entryDepth = 0;
    std::unique_ptr<QObject> m_exceptionPool;
};

} // namespace quenvaris::platform::script
