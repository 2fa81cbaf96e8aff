#pragma once

#include "platform/script/run/ExprNodes.h"

#include <optional>
#include <span>

namespace quenvaris::platform::script {

// The run-time library both dialects share (IntToStr, Copy, Format, Now, ShowMessage, ...),
// found by name ignoring case. Basic's own names (Len, Mid, UCase, MsgBox, ...) are entries of
// the same table.
const Builtin *findBuiltin(const QString &name, ast::Dialect dialect);
std::span<const Builtin> builtins();
// The routine gives the decimal text of an Integer argument (IntToStr, CStr).
bool givesIntegerText(const Builtin &builtin);

// Named constants: True, False, Null, Unassigned, MaxInt, rfReplaceAll, vbCrLf, ...
std::optional<Value> findBuiltinConstant(const QString &name);
QStringList builtinConstantNames();

// The exception classes that Exception.Create and "on E: EClass do" know.
bool isExceptionClass(const QString &name);
QStringList exceptionClassNames();

} // namespace quenvaris::platform::script
