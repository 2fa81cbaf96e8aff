/*
 * Keeps the project's unit texts and compiles them on demand into one shared Program. Every change
 * to the set of units first calls reset, which drops the program and any half-finished work.
 * compileInto creates the Program when it is missing, and ensureUnit parses and declares the
 * requested unit. ensureUnit also hands the resolver callbacks that lead back to ensureUnit and
 * ensureFormUnit for the units it names. Each declared unit waits in m_pending until compileInto
 * resolves the queue in order. run, callable and setFormInstance all go through compileInto.
 */
#include "ScriptEngine.h"

#include "platform/script/resolve/BasicTypes.h"
#include "platform/script/resolve/Resolver.h"
#include "platform/script/run/Program.h"
#include "platform/script/syntax/Parser.h"

namespace quenvaris::platform::script {

// A unit read and declared whose code still waits to be resolved.
struct ScriptEngine::Pending
{
    // Owned together with the resolver, because the Resolver is built on references to this tree
    // and to the unit, and both must still exist when resolve() runs later.
    std::unique_ptr<ast::UnitAst> ast;
    std::unique_ptr<Resolver> resolver;
};

ScriptEngine::ScriptEngine() = default;

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::setUnit(const QString &name, Dialect dialect, const QString &text)
{
    // Resetting before the text changes keeps any compiled program from outliving the text it was
    // built from.
    reset();
    for (Source &source : m_sources) {
        // Names match ignoring case, so "Unit1" replaces "UNIT1" and takes on the new spelling.
        // This keeps at most one source per name.
        if (source.name.compare(name, Qt::CaseInsensitive) == 0) {
            source = {name, dialect, text};
            return;
        }
    }
    m_sources.push_back({name, dialect, text});
}

void ScriptEngine::removeUnit(const QString &name)
{
    reset();
    std::erase_if(m_sources,
                  [&](const Source &s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void ScriptEngine::clearUnits()
{
    reset();
    m_sources.clear();
}

bool ScriptEngine::hasUnit(const QString &name) const
{
    return findSource(name) != nullptr;
}

QStringList ScriptEngine::unitNames() const
{
    QStringList names;
    for (const Source &source : m_sources)
        names << source.name;
    return names;
}

Dialect ScriptEngine::dialectOfFile(const QString &fileName)
{
    // For example, "Main.BASIC" gives Basic, while "Unit1.pas" and a name with no extension give
    // Pascal.
    return fileName.endsWith(QLatin1String(".basic"), Qt::CaseInsensitive) ? Dialect::Basic
                                                                           : Dialect::Pascal;
}

const ScriptEngine::Source *ScriptEngine::findSource(const QString &name) const
{
    for (const Source &source : m_sources) {
        if (source.name.compare(name, Qt::CaseInsensitive) == 0)
            return &source;
    }
    return nullptr;
}

std::optional<FormDirective> ScriptEngine::formDirective(const QString &unit) const
{
    const Source *source = findSource(unit);
    if (!source)
        return std::nullopt;
    return scanFormDirective(source->text, source->dialect);
}

QString ScriptEngine::unitOfFormClass(const QString &className) const
{
    for (const Source &source : m_sources) {
        // Every source's text is scanned again on each call. When several directives name the
        // class, the first unit in registration order wins.
        const auto form = scanFormDirective(source.text, source.dialect);
        if (form && form->className.compare(className, Qt::CaseInsensitive) == 0)
            return source.name;
    }
    return QString();
}

void ScriptEngine::reset()
{
    m_pending.clear();
    m_program.reset();
}

CompiledUnit *ScriptEngine::ensureUnit(const QString &name)
{
    // A unit already in the program is returned as it is, whether resolved or only declared.
    // Otherwise it is parsed, declared and queued here. Callers must have created m_program first,
    // as compileInto does.
    if (CompiledUnit *unit = m_program->findUnit(name))
        return unit;
    const Source *source = findSource(name);
    if (!source)
        return nullptr;
    auto pending = std::make_unique<Pending>();
    pending->ast = std::make_unique<ast::UnitAst>();
    pending->ast->name = source->name;
    if (source->dialect == Dialect::Basic) {
        parseBasic(source->text, *pending->ast);
        // Only Basic gets a type-inference pass after parsing; Pascal declares its types itself.
        inferBasicTypes(*pending->ast);
    } else {
        parsePascal(source->text, *pending->ast);
    }
    auto unit = std::make_unique<CompiledUnit>();
    unit->name = source->name;
    unit->dialect = source->dialect;
    UnitProvider provider;
    // The callbacks capture this engine, so they reach the current sources; the resolvers holding
    // them live in m_pending, which the engine owns.
    provider.unitNamed = [this](const QString &used) { return ensureUnit(used); };
    provider.unitOfFormClass
        = [this](const QString &className) { return ensureFormUnit(className); };
    pending->resolver
        = std::make_unique<Resolver>(*m_program, *unit, *pending->ast, std::move(provider));
    // Only declaration happens now; the body is resolved later by compileInto's loop, once the
    // queue is drained.
    pending->resolver->declare();
    CompiledUnit *added = m_program->addUnit(std::move(unit));
    m_pending.push_back(std::move(pending));
    return added;
}

CompiledUnit *ScriptEngine::ensureFormUnit(const QString &className)
{
    const QString name = unitOfFormClass(className);
    return name.isEmpty() ? nullptr : ensureUnit(name);
}

std::optional<ScriptError> ScriptEngine::compileInto(const QString &name, CompiledUnit **result)
{
    // Created lazily and bound to m_host, so a compile after reset starts with an empty program.
    if (!m_program)
        m_program = std::make_shared<Program>(m_host);
    // Units compiled by earlier successful calls stay; only those added by this call are dropped
    // if it fails.
    const size_t before = m_program->units().size();
    try {
        CompiledUnit *unit = ensureUnit(name);
        if (!unit)
            return ScriptError{ScriptError::Kind::Compile, name, 0, 0,
                               QStringLiteral("Unit '%1' not found").arg(name)};
        // Resolving one unit can queue more through the provider callbacks. The entry is therefore
        // moved out and erased before resolve() runs, and the loop repeats until the queue is
        // empty.
        while (!m_pending.empty()) {
            std::unique_ptr<Pending> next = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
            next->resolver->resolve();
        }
        *result = unit;
        return std::nullopt;
    } catch (const ScriptException &failure) {
        // Units of a failed compile go again, so that a corrected text compiles anew.
        m_pending.clear();
        m_program->truncateUnits(before);
        return failure.error();
    }
}

std::optional<ScriptError> ScriptEngine::compile(const QString &unit)
{
    CompiledUnit *compiled = nullptr;
    return compileInto(unit, &compiled);
}

std::optional<ScriptError> ScriptEngine::run(const QString &unit)
{
    // Unlike compile and callable, which reuse what is already compiled, run always recompiles
    // from scratch.
    reset();
    CompiledUnit *compiled = nullptr;
    if (auto error = compileInto(unit, &compiled))
        return error;
    // Keep the program while it runs even if a handler resets the engine.
    const std::shared_ptr<Program> program = m_program;
    std::optional<ScriptError> error = program->start(*compiled);
    // A line begun by Write is ended even when the run failed.
    m_host.flushOutput();
    return error;
}

ScriptCallable ScriptEngine::callable(const QString &unit, const QString &routine, QObject *self,
                                      std::optional<ScriptError> *error)
{
    CompiledUnit *compiled = nullptr;
    std::optional<ScriptError> failure = compileInto(unit, &compiled);
    // compiled is set only on success, so it is read only when there is no failure.
    const Routine *found = failure ? nullptr : compiled->findRoutine(routine);
    if (!failure && !found)
        failure = ScriptError{ScriptError::Kind::Compile, unit, 0, 0,
                              QStringLiteral("Routine '%1' not found").arg(routine)};
    if (error)
        *error = failure;
    if (failure)
        return ScriptCallable();
    return ScriptCallable(m_program, found, self);
}

void ScriptEngine::setFormInstance(const QString &unit, QObject *form)
{
    CompiledUnit *compiled = nullptr;
    // No error means success; when compiling fails, the form is simply not bound.
    if (!compileInto(unit, &compiled))
        compiled->formInstance = form;
}

QList<InsightEntry> ScriptEngine::namesInScope(const QString &unit, int line, int column) const
{
    // Code insight reads the source texts through this lookup rather than the compiled program, so
    // it works on units that have not been compiled or that fail to compile.
    const CodeInsight insight(m_host,
                              [this](const QString &name, QString *text, Dialect *dialect) {
                                  const Source *source = findSource(name);
                                  if (!source)
                                      return false;
                                  *text = source->text;
                                  *dialect = source->dialect;
                                  return true;
                              });
    return insight.namesInScope(unit, line, column);
}

} // namespace quenvaris::platform::script
