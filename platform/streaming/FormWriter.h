#pragma once

#include "FormNode.h"

#include <QString>

namespace quenvaris::platform {

// The text form of a component tree: two spaces of indentation per level, lines ending in CR LF,
// strings split into pieces of at most 64 characters, binary data in lines of 32 bytes.
QString writeFormText(const ObjectNode &root);

// One number as the text form writes it: the shortest digits that read back to the same value,
// always with a decimal point, followed by the letter of its float type.
QString formatFloat(double value, Value::FloatType type);

} // namespace quenvaris::platform
