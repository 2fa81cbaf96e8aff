#pragma once

#include "platform/script/run/Program.h"
#include "platform/script/syntax/Ast.h"

#include <functional>

namespace quenvaris::platform::script {

class HostBridge;

// What the resolver needs of the engine: the project's other units, compiled on demand.
struct UnitProvider
{
    // The unit named so (declared, perhaps not yet resolved), or null when the project has none.
    std::function<CompiledUnit *(const QString &name)> unitNamed;
    // The unit whose form directive names this form class, or null.
    std::function<CompiledUnit *(const QString &formClass)> unitOfFormClass;
};

struct TypeInfo
{
    TypeTag tag = TypeTag::Variant;
    QString name;                       // as declared; empty for Variant
    TypeTag element = TypeTag::Variant; // arrays
};

TypeInfo typeOfSpec(const ast::TypeSpec *spec);

// The run-time value of a constant as written.
Value literalValue(const ast::Literal &literal);

// Binds every name of a unit once, before it runs: locals become frame slots, globals become
// addresses, calls point at their routines, members of host objects keep their names for the
// bridge. Works in two steps so that units may use each other: declare() makes the unit's own
// names known, resolve() builds the evaluator's nodes of its code. Both throw ScriptException
// (kind Compile) naming unit, line and column.
class Resolver
{
public:
    Resolver(Program &program, CompiledUnit &unit, const ast::UnitAst &ast, UnitProvider provider);
    ~Resolver();

    void declare();
    void resolve();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace quenvaris::platform::script
