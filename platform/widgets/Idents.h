#pragma once

#include <Qt>

namespace quenvaris::platform {

// The platform's named integer values that form files store by name: cursors (TCursor,
// "crHandPoint") and font character sets (TFontCharset, "ANSI_CHARSET"). Both forms are read.
void registerCursorIdents();
void registerCharsetIdents();

// The pointer shape that a cursor value stands for; crDefault and unknown values: none.
bool cursorShape(int cursor, Qt::CursorShape *shape);

} // namespace quenvaris::platform
