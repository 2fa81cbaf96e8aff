#pragma once

#include <QString>

namespace quenvaris::runtime {

class IIDEComponentStatus;

// What components need of the project run they live in. The engine installs itself at
// start-up; without one, components behave as in design mode and report to nobody.
class RunContext
{
public:
    virtual ~RunContext() = default;
    // True while a project runs (components report their life cycle then).
    virtual bool RunMode() const = 0;
    // The folder under which components keep their run-time files, ending in "/".
    virtual QString GetBasePath() const = 0;
    virtual void RunNotification(IIDEComponentStatus *aDebugStatus) = 0;
};

// The installed context, or none.
RunContext *runContext();
// Installs `context` (nullptr removes it).
void setRunContext(RunContext *context);

// RunMode() of the installed context; false without one.
bool engineRunMode();

} // namespace quenvaris::runtime
