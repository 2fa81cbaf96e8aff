#pragma once

#include <QString>

namespace quenvaris::platform::script {

// Whether a `uses` entry that names no unit of the project names a unit of the platform's
// library instead, which scripts may list (units written for the original platform list its
// RTL and VCL units; new form units list Classes, Graphics, Controls, Forms and Dialogs) and
// whose routines and classes are there without it. A dotted name is a library unit in a
// namespace (System.SysUtils, the component units of the program).
bool isLibraryUnit(const QString &name);

} // namespace quenvaris::platform::script
