#pragma once

namespace quenvaris::runtime {

class IMyEngine;

// Puts the system's components on the palette, page by page, and so makes their classes known
// to the form reader. Called once by each program before any project is opened.
void RegisterPaletteComponents(IMyEngine *engine);

} // namespace quenvaris::runtime
