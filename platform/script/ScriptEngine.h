#pragma once

#include "platform/script/CodeInsight.h"
#include "platform/script/host/HostBridge.h"
#include "platform/script/run/ScriptCallable.h"
#include "platform/script/syntax/Ast.h"
#include "platform/script/syntax/ScriptError.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quenvaris::platform::script {

class Program;
struct CompiledUnit;

using Dialect = ast::Dialect;
using FormDirective = ast::FormDirective;

// The script engine of a project: it holds the project's units (name, dialect, text),
// compiles a unit and the units it uses when it is needed (lexer, parser, resolver), runs
// main blocks, hands out script routines as event handlers and answers code insight.
//
// A run: register the host objects and form classes on host(), then run(mainUnit). The
// compiled program stays loaded after the main block has returned, so that event handlers
// keep working, until reset(), the next run() or a change of a unit's text.
class ScriptEngine
{
public:
    ScriptEngine();
    ~ScriptEngine();

    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    HostBridge &host() { return m_host; }

    // Adds the unit or replaces its text; unit names are compared ignoring case.
    void setUnit(const QString &name, Dialect dialect, const QString &text);
    void removeUnit(const QString &name);
    void clearUnits();
    bool hasUnit(const QString &name) const;
    QStringList unitNames() const;
    // Basic for ".basic" (ignoring case), else Pascal.
    static Dialect dialectOfFile(const QString &fileName);

    // The form directive of a unit ({$FORM TForm2, Unit2.form} / #FORM TForm2, Unit2.form).
    std::optional<FormDirective> formDirective(const QString &unit) const;
    // The unit whose form directive names this class; empty when none does.
    QString unitOfFormClass(const QString &className) const;

    // Compiles the unit (and what it uses) without running it.
    std::optional<ScriptError> compile(const QString &unit);
    // Starts afresh: compiles the unit and runs the main blocks of the units it uses and its own.
    std::optional<ScriptError> run(const QString &unit);
    // Drops the compiled program; handed-out callables stop working.
    void reset();
    bool isLoaded() const { return m_program != nullptr; }

    // A routine of a unit as a callable, compiling the unit when needed. `self` is the form
    // whose components the routine's bare names reach while it runs (the form that the handler
    // belongs to). Invalid, with the reason in *error, when the routine does not exist.
    ScriptCallable callable(const QString &unit, const QString &routine, QObject *self = nullptr,
                            std::optional<ScriptError> *error = nullptr);

    // Binds a form object to its unit for the unit's bare component names.
    void setFormInstance(const QString &unit, QObject *form);

    // The names in scope at a place of a unit (1-based line and column), or the members of
    // the object before a dot there.
    QList<InsightEntry> namesInScope(const QString &unit, int line, int column) const;

private:
    struct Source
    {
        QString name;
        Dialect dialect;
        QString text;
    };
    struct Pending;

    const Source *findSource(const QString &name) const;
    CompiledUnit *ensureUnit(const QString &name);
    CompiledUnit *ensureFormUnit(const QString &className);
    std::optional<ScriptError> compileInto(const QString &name, CompiledUnit **result);

    HostBridge m_host;
    std::vector<Source> m_sources;
    std::shared_ptr<Program> m_program;
    std::vector<std::unique_ptr<Pending>> m_pending;
};

} // namespace quenvaris::platform::script
