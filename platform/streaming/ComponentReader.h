#pragma once

#include "FormNode.h"

#include <QString>

#include <vector>

class QWidget;

namespace quenvaris::platform {

class Component;

// Reads a syntax tree into an existing root: the root's properties, a new component for every
// object block (created through the class registry, owned by the root, placed on the control
// whose block holds it), references resolved once everything is read, then loaded() on the
// root and every created component in creation order; finally the root is registered as
// loaded. Throws StreamError (without a file name); on failure the components created are
// freed again and the root keeps its name.
void readComponentTree(const ObjectNode &node, Component *root);

// Reads object blocks into a live root, as the blocks of a form file would be read: each
// becomes a component owned by the root, a control placed on parent (the root when none), and
// references resolve against the root. Answers the components of the blocks themselves. Throws
// StreamError; on failure nothing of the blocks remains.
std::vector<Component *> readComponentBlocks(const std::vector<ObjectNode> &blocks,
                                             Component *root, QWidget *parent);

// Whether a form whose header names className can be read into the root: its own class or
// one of its ancestors.
bool acceptsRootClass(const Component *root, const QString &className);

} // namespace quenvaris::platform
