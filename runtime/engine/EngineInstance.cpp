/*
 * Stores the process's engine pointer; setting it also replaces the components' run context.
 */
#include "EngineInstance.h"

namespace quenvaris::runtime {

namespace {
IMyEngine *g_engine = nullptr;
}

IMyEngine *GetMyEngine()
{
    return g_engine;
}

void SetMyEngineInstance(IMyEngine *engine)
{
    g_engine = engine;
    setRunContext(engine);
}

} // namespace quenvaris::runtime
