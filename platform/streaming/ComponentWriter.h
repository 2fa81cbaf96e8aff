#pragma once

#include "FormNode.h"

namespace quenvaris::platform {

class Component;

// The syntax tree of a live root and every component it owns, with the stored properties.
// Throws StreamError (line 0) for a property whose value the text form cannot hold.
ObjectNode componentTree(Component *root);

} // namespace quenvaris::platform
