#pragma once

#include "StreamError.h"

#include <QString>

// The text form of a form and its components (".form" files). The caller reads and writes the
// file and chooses its encoding; lines of the written text end in CR LF, the reader takes
// CR LF and LF.
namespace quenvaris::platform {

class Component;

// The whole text of the root and every component it owns.
QString writeComponentText(Component *root);

// Reads a text into an existing root, whose class (or an ancestor of it) the text names.
// Throws StreamError; on failure no component of the text remains.
void readComponentText(const QString &text, Component *root, const QString &fileName = {});

// Creates the root of the class that the text names, owned by owner, and reads the text into it.
Component *readComponentRoot(const QString &text, Component *owner,
                             const QString &fileName = {});

} // namespace quenvaris::platform
