#pragma once

#include "platform/script/syntax/Ast.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quenvaris::platform::script {

// A routine of a unit with the lines it spans in the unit's current text (lastLine 0: the
// routine was not closed).
struct RoutineSpan
{
    const ast::RoutineDecl *decl = nullptr;
    int firstLine = 0;
    int lastLine = 0;
    const ast::UnitAst *tree = nullptr; // the syntax tree holding it
};

// A declaration at its line in the unit's current text, which differs from the line in its
// syntax tree once lines were added or taken out above it.
template<class Decl>
struct Declared
{
    const Decl *decl = nullptr;
    int line = 0;
    const ast::UnitAst *tree = nullptr;

    const Decl *operator->() const { return decl; }
    const Decl &operator*() const { return *decl; }
};

// What code insight reads of a unit, in the order the unit declares it. The declarations may
// come from several syntax trees: an edit inside one routine reads only that routine again.
struct UnitDeclarations
{
    ast::Dialect dialect = ast::Dialect::Pascal;
    std::optional<ast::FormDirective> form;
    std::vector<Declared<ast::UsesEntry>> uses;
    std::vector<Declared<ast::VarDecl>> globals;
    std::vector<Declared<ast::ConstDecl>> consts;
    std::vector<RoutineSpan> routines;
    // The trees the pointers above point into.
    std::vector<std::shared_ptr<const ast::UnitAst>> trees;
};

// The declarations of unit texts read for code insight, kept so that a request reads again only
// what changed since: a completion in a unit that uses two hundred others reads one, and typing
// inside a routine of a long unit, in the declarations between two routines or before the first,
// reads that part alone, also while a statement there is unfinished. The answer is always the one a
// reading of the whole text gives. Reading is lenient: a text with a syntax error gives what was
// read before the error. The form directive is filled in from the text where the parser did not
// give it. Thread-safe.
std::shared_ptr<const UnitDeclarations> parsedUnit(const QString &name,
                                                   const QString &text,
                                                   ast::Dialect dialect);

} // namespace quenvaris::platform::script
