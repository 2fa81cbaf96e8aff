/*
 * Runs compiled units through an evaluator stack that is allocated only when first needed. start
 * runs a unit's main block after the units it uses. call runs one routine with coerced arguments
 * and copies by-reference parameters back to the caller. Both entry points create an Entry first,
 * which restores the Exec registers afterwards, and they turn every thrown exception into a
 * ScriptError; an EAbort gives no error. Routine::signature writes a routine header in Pascal or
 * Basic syntax.
 */
#include "Program.h"

#include "platform/script/host/ErrObject.h"
#include "platform/script/host/HostBridge.h"

namespace quenvaris::platform::script {

namespace {

// 2^17 = 131072 Value slots, reserved once as raw memory.
constexpr size_t stackSlots = size_t(1) << 17;
// Native stack a script may use below the point where the embedder called in.
constexpr quintptr nativeStackBudget = 4 * 1024 * 1024;

// Syntax and Compile errors pass through unchanged. Any other error becomes a Runtime error, gets
// the running unit when it names none, and in a Basic unit takes its message from basicErrorText.
ScriptError runtimeError(const Program &program, const ScriptException &error,
                         const QString &unit)
{
    ScriptError result = error.error();
    if (result.kind == ScriptError::Kind::Syntax || result.kind == ScriptError::Kind::Compile)
        return result;
    result.kind = ScriptError::Kind::Runtime;
    if (result.unit.isEmpty())
        result.unit = unit;
    if (const CompiledUnit *where = program.findUnit(result.unit);
        where && where->dialect == ast::Dialect::Basic)
        result.message = basicErrorText(error);
    return result;
}

// Abort (EAbort) ends what is running without a message, as in Delphi.
bool isSilent(const ScriptException &error)
{
    // The class name is matched without case, and only Runtime errors are silent.
    return error.className().compare(QLatin1String("EAbort"), Qt::CaseInsensitive) == 0
           && error.error().kind == ScriptError::Kind::Runtime;
}

} // namespace

void stackOverflow()
{
    throw ScriptException(QStringLiteral("Stack overflow"), QStringLiteral("EStackOverflow"));
}

// Pascal writes modes as keywords, "name: type" and "; " between parameters; Basic writes BYREF,
// "name AS type" and ", ". For example: "FUNCTION F(a AS Integer, BYREF b) AS String". The
// parentheses are left out when there are no parameters, and the result type appears only for
// functions that name one.
QString Routine::signature(ast::Dialect dialect) const
{
    QStringList parts;
    for (const ParamInfo &p : params) {
        QString text;
        if (dialect == ast::Dialect::Pascal) {
            if (p.mode == ast::ParamMode::Var)
                text = QStringLiteral("var ");
            else if (p.mode == ast::ParamMode::Const)
                text = QStringLiteral("const ");
            else if (p.mode == ast::ParamMode::Out)
                text = QStringLiteral("out ");
            text += p.name;
            if (!p.typeName.isEmpty())
                text += QStringLiteral(": ") + p.typeName;
        } else {
            text = (p.byReference() ? QStringLiteral("BYREF ") : QString()) + p.name;
            if (!p.typeName.isEmpty())
                text += QStringLiteral(" AS ") + p.typeName;
        }
        parts << text;
    }
    const QString list = parts.isEmpty() ? QString()
                                         : u'('
                                               + parts.join(dialect == ast::Dialect::Pascal
                                                                ? QStringLiteral("; ")
                                                                : QStringLiteral(", "))
                                               + u')';
    if (dialect == ast::Dialect::Pascal) {
        return (isFunction ? QStringLiteral("function ") : QStringLiteral("procedure ")) + name
               + list
               + (isFunction && !resultTypeName.isEmpty() ? QStringLiteral(": ") + resultTypeName
                                                          : QString());
    }
    return (isFunction ? QStringLiteral("FUNCTION ") : QStringLiteral("SUB ")) + name + list
           + (isFunction && !resultTypeName.isEmpty() ? QStringLiteral(" AS ") + resultTypeName
                                                      : QString());
}

Routine *CompiledUnit::findRoutine(const QString &routineName) const
{
    // Symbols are keyed in lower case, so the lookup ignores case. A non-routine symbol gives
    // null.
    const auto it = symbols.constFind(routineName.toLower());
    if (it == symbols.cend() || it->kind != UnitSymbol::Kind::Routine)
        return nullptr;
    return routines[size_t(it->index)].get();
}

// One entry of the embedder into the program. The outermost entry fixes how deep the native
// stack may grow; each entry restores the frame registers it found.
struct Program::Entry
{
    // The comma expression allocates the stack before the registers are read, because m_program is
    // initialized first and sp must already point into the stack.
    explicit Entry(Program &program)
        : m_program((program.allocateStack(), program))
        , m_fp(program.m_exec.fp)
        , m_sp(program.m_exec.sp)
        , m_unit(program.m_exec.unit)
        , m_handling(program.m_exec.handling.size())
    {
        // Only the outermost entry sets the limit, so a nested script call made from host code
        // keeps it. The limit is 4 MiB below this frame, clamped at 0 so it cannot wrap.
        if (m_program.m_entryDepth++ == 0) {
            const quintptr here = quintptr(__builtin_frame_address(0));
            m_program.m_exec.nativeStackLimit
                = here > nativeStackBudget ? here - nativeStackBudget : 0;
        }
    }
    // Also runs during unwinding, so after a failing script the registers and the handler depth
    // are back where this entry found them.
    ~Entry()
    {
        Exec &x = m_program.m_exec;
        x.fp = m_fp;
        x.sp = m_sp;
        x.unit = m_unit;
        x.handling.resize(m_handling);
        --m_program.m_entryDepth;
    }

private:
    Program &m_program;
    Value *m_fp;
    Value *m_sp;
    const CompiledUnit *m_unit;
    size_t m_handling;
};

Program::Program(HostBridge &host)
    : m_host(host)
    , m_exceptionPool(new QObject)
{
    m_exec.program = this;
}

void Program::allocateStack()
{
    // Only running needs the stack; compiling and code insight do not.
    if (m_stack)
        return;
    // Raw memory: no Value is constructed yet, and constructedEnd marks how far slots have been
    // constructed.
    m_stack = static_cast<Value *>(::operator new(stackSlots * sizeof(Value)));
    m_exec.sp = m_stack;
    m_exec.stackEnd = m_stack + stackSlots;
    m_exec.constructedEnd = m_stack;
}

Program::~Program()
{
    // Units go first. Then only the constructed slots [m_stack, constructedEnd) are destroyed
    // before the memory is freed.
    m_units.clear();
    for (Value *v = m_stack; v < m_exec.constructedEnd; ++v)
        v->~Value();
    ::operator delete(m_stack);
}

CompiledUnit *Program::findUnit(const QString &name) const
{
    for (const auto &unit : m_units) {
        // The first unit whose name matches, ignoring case, wins.
        if (unit->name.compare(name, Qt::CaseInsensitive) == 0)
            return unit.get();
    }
    return nullptr;
}

CompiledUnit *Program::addUnit(std::unique_ptr<CompiledUnit> unit)
{
    // The returned pointer stays valid while the unit is kept, since each unit is held by its own
    // unique_ptr.
    m_units.push_back(std::move(unit));
    return m_units.back().get();
}

void Program::truncateUnits(size_t count)
{
    while (m_units.size() > count)
        m_units.pop_back();
}

// After the routine runs, each by-reference parameter's final value is copied into the caller's
// vector, through the reference when the slot holds one, within the shorter of the two lengths. A
// routine with no result slot returns Empty.
Value Program::invoke(Exec &x, const Routine &routine, Value *base, std::vector<Value> *varOut)
{
    Frame frame(x, routine, base);
    Frame::run(x, routine);
    if (varOut) {
        for (size_t i = 0; i < routine.params.size() && i < varOut->size(); ++i) {
            if (routine.params[i].byReference())
                (*varOut)[i] = base[i].isReference() ? *base[i].rawReference() : base[i];
        }
    }
    return routine.resultSlot >= 0 ? std::move(base[routine.resultSlot]) : Value();
}

void Program::runUnit(Exec &x, CompiledUnit &unit, std::vector<CompiledUnit *> &visiting)
{
    // started and the visiting chain keep a unit from running twice and stop cycles between units
    // that use each other. Used units run first, depth first.
    if (unit.started || std::find(visiting.begin(), visiting.end(), &unit) != visiting.end())
        return;
    visiting.push_back(&unit);
    for (CompiledUnit *used : unit.usedUnits)
        runUnit(x, *used, visiting);
    unit.started = true;
    if (unit.main)
        invoke(x, *unit.main, x.sp);
}

std::optional<ScriptError> Program::start(CompiledUnit &unit)
{
    Entry entry(*this);
    try {
        std::vector<CompiledUnit *> visiting;
        runUnit(m_exec, unit, visiting);
    } catch (const ScriptException &error) {
        // An abort ends the run and gives no error.
        if (isSilent(error))
            return std::nullopt;
        return runtimeError(*this, error, unit.name);
    } catch (const std::exception &error) {
        // A non-script exception becomes a Runtime error at line and column 0.
        return ScriptError{ScriptError::Kind::Runtime, unit.name, 0, 0,
                           QString::fromUtf8(error.what())};
    } catch (...) {
        return ScriptError{ScriptError::Kind::Runtime, unit.name, 0, 0,
                           QStringLiteral("Unknown error")};
    }
    return std::nullopt;
}

std::optional<ScriptError> Program::call(const Routine &routine, std::vector<Value> &args,
                                         Value *result, QObject *self)
{
    Entry entry(*this);
    CompiledUnit &unit = *routine.unit;
    // When self is given, it replaces the unit's form instance for the duration of the call and is
    // put back afterwards, also after a failure.
    const QPointer<QObject> outerSelf = unit.formInstance;
    if (self)
        unit.formInstance = self;
    std::optional<ScriptError> error;
    try {
        Exec &x = m_exec;
        Value *base = x.sp;
        // Room for every parameter is reserved before any slot is written.
        reserveStack(x, base + routine.params.size());
        for (size_t i = 0; i < routine.params.size(); ++i) {
            const ParamInfo &param = routine.params[i];
            // A missing argument takes the parameter's default value, or else the type's default.
            // Extra arguments are ignored.
            if (i < args.size())
                base[i] = coerce(args[i], param.type);
            else if (param.defaultValue)
                base[i] = *param.defaultValue;
            else
                base[i] = defaultValue(param.type);
            // sp moves past each slot as it is filled, so the stack top covers every argument
            // already placed.
            x.sp = base + i + 1;
        }
        // args is passed as the output, so the by-reference parameters write their values back
        // into the caller's vector.
        Value value = invoke(x, routine, base, &args);
        if (result)
            *result = std::move(value);
    } catch (const ScriptException &failure) {
        if (!isSilent(failure))
            error = runtimeError(*this, failure, unit.name);
    } catch (const std::exception &failure) {
        error = ScriptError{ScriptError::Kind::Runtime, unit.name, 0, 0,
                            QString::fromUtf8(failure.what())};
    } catch (...) {
        error = ScriptError{ScriptError::Kind::Runtime, unit.name, 0, 0,
                            QStringLiteral("Unknown error")};
    }
    if (self)
        unit.formInstance = outerSelf;
    return error;
}

} // namespace quenvaris::platform::script
