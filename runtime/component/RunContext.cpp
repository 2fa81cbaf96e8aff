/*
 * Holds the one process-wide run context; engineRunMode stays false until one is set.
 */
#include "RunContext.h"

namespace quenvaris::runtime {

namespace {
RunContext *g_runContext = nullptr;
}

RunContext *runContext()
{
    return g_runContext;
}

void setRunContext(RunContext *context)
{
    g_runContext = context;
}

bool engineRunMode()
{
    return g_runContext && g_runContext->RunMode();
}

} // namespace quenvaris::runtime
