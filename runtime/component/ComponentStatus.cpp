/*
 * Names run operations and hands status changes to the run context, which gets the status object
 * itself.
 */
#include "ComponentStatus.h"

#include "runtime/component/RunContext.h"

namespace quenvaris::runtime {

const char *runOperationName(TRunOperation operation)
{
    static const char *const names[] = {
        "ropClosedForm",
        "ropShowedForm",
        "ropAppFinished",
        "ropComponentCreating",
        "ropComponentCreated",
        "ropComponentDestroying",
        "ropComponentDestroyed",
        "ropComponentForceDestroy",
        "ropApplicationCreated",
        "ropAppFinishing",
        "ropAppStarting",
        "ropMessage",
    };
    // Codes past ropMessage, the last enum value, give "?"; the table must keep the enum's order.
    return operation <= ropMessage ? names[operation] : "?";
}

void TIDEComponentStatus::SetRunOperation(TRunOperation value)
{
    fRunOperation = value;
    // With no run context the value is kept but no one is notified.
    if (RunContext *context = runContext())
        context->RunNotification(this);
}

void TIDEComponentStatus::SetNotifyInformation(const QString &value)
{
    fNotifyInformation = value;
    // The text is stored first, so it is already in place when the notice goes out.
    SetRunOperation(ropMessage);
}

QObject *statusController(IIDEComponentStatus *status)
{
    // Other implementers answer for themselves, or null when they are not QObjects.
    if (auto *own = dynamic_cast<TIDEComponentStatus *>(status))
        return own->controller();
    return dynamic_cast<QObject *>(status);
}

} // namespace quenvaris::runtime
