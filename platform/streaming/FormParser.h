#pragma once

#include "FormNode.h"

#include <QString>

namespace quenvaris::platform {

struct FormLimits
{
    qsizetype maxTextLength = 64 * 1024 * 1024; // characters
    int maxDepth = 64;                          // nested objects, lists and collections
};

// Reads the text form of a component tree into its syntax tree. Throws StreamError (with the
// given file name) for any malformed text; nothing about classes or properties is checked here.
ObjectNode parseFormText(const QString &text, const QString &fileName = {},
                         const FormLimits &limits = {});

} // namespace quenvaris::platform
