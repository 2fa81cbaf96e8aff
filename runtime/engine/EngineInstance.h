#pragma once

#include "runtime/engine/IMyEngine.h"

namespace quenvaris::runtime {

// Replaces the process's engine reference: the engine clears it when it is destroyed, and
// tests put a stand-in engine there.
void SetMyEngineInstance(IMyEngine *engine);

} // namespace quenvaris::runtime
