#pragma once

#include "FormNode.h"

#include <QString>

namespace quenvaris::platform {

class Component;

// Reads a syntax tree into an existing root: the root's properties, a new component for every
// object block (created through the class registry, owned by the root, placed on the control
// whose block holds it), references resolved once everything is read, then loaded() on the
// root and every created component in creation order; finally the root is registered as
// loaded. Throws StreamError (without a file name); on failure the components created are
// freed again and the root keeps its name.
void readComponentTree(const ObjectNode &node, Component *root);

// Whether a form whose header names className can be read into the root: its own class or
// one of its ancestors.
bool acceptsRootClass(const Component *root, const QString &className);

} // namespace quenvaris::platform
