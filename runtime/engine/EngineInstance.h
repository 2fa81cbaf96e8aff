#pragma once

#include "runtime/engine/IMyEngine.h"

namespace quenvaris::runtime {

// Replaces the process's engine reference, and with it the components' run context: the engine
// clears it when it is destroyed.
void SetMyEngineInstance(IMyEngine *engine);

} // namespace quenvaris::runtime
