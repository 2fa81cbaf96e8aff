#pragma once

#include "platform/script/syntax/Ast.h"

#include <QString>

#include <memory>

namespace quenvaris::platform::script {

// The syntax trees of unit texts read for code insight, kept so that a request reads again only
// the texts that changed since: a completion in a unit that uses two hundred others parses one.
// Parsing is lenient: a text with a syntax error gives what was read before the error. The form
// directive is filled in from the text where the parser did not give it. Thread-safe.
std::shared_ptr<const ast::UnitAst> parsedUnit(const QString &name, const QString &text,
                                               ast::Dialect dialect);

} // namespace quenvaris::platform::script
