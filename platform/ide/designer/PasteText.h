#pragma once

#include "platform/streaming/FormNode.h"

#include <QString>
#include <QStringList>

#include <vector>

// Components as clipboard text: "object ..." blocks one after the other, as a form file holds
// them, so that any text editor can show and change them.
namespace quenvaris::platform {

class TIDEFormDesigner;

// The block of the component of that name in a tree (searched at every depth, ignoring case);
// an empty node when there is none.
ObjectNode findNode(const ObjectNode &tree, const QString &name);

// Parses blocks following one another. Throws StreamError naming the line of the text.
std::vector<ObjectNode> parseBlocks(const QString &text);
bool looksLikeBlocks(const QString &text);

// The blocks made ready to be read into the designer's form: a name that the form or an
// earlier block holds becomes the next free one of its class, references inside the text follow
// those renames, and a reference to a component that is neither in the text nor on the form is
// dropped. Answers the text of the prepared blocks and, in topNames, their names. Throws
// StreamError for text that is no blocks or names an unknown class.
QString preparePaste(const QString &text, const TIDEFormDesigner &designer, QStringList *topNames);

} // namespace quenvaris::platform
