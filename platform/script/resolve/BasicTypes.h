#pragma once

#include "platform/script/syntax/Ast.h"

namespace quenvaris::platform::script {

// Gives the untyped variables of a parsed Basic unit the type their use shows, where it does.
void inferBasicTypes(ast::UnitAst &unit);

} // namespace quenvaris::platform::script
