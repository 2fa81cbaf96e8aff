#pragma once

#include <QIcon>

namespace quenvaris::studio {

// The picture of a command: one of the studio's drawn pictures ("cut", "copy", "paste",
// "selectall", "lock"), else the picture of that name in the program's image list; a null
// icon when neither has it.
QIcon commandIcon(const char *name);

} // namespace quenvaris::studio
