#pragma once

#include "runtime/component/ComponentStatus.h"

#include <memory>

namespace quenvaris::runtime {

// The status role of an object that reports through a status object of its own and delegates
// the role to it. An object may be without one (a design form): it then reports nothing.
class TStatusHolder : public IIDEComponentStatus
{
public:
    TStatusHolder() = default;
    explicit TStatusHolder(QObject *controller) { createStatus(controller); }

    TRunOperation GetRunOperation() const override
    {
        return fIIDEComponentStatus ? fIIDEComponentStatus->GetRunOperation() : ropClosedForm;
    }
    TRunOperation GetCurrentOperation() const override { return GetRunOperation(); }
    void SetRunOperation(TRunOperation value) override
    {
        if (fIIDEComponentStatus)
            fIIDEComponentStatus->SetRunOperation(value);
    }
    QString GetNotifyInformation() const override
    {
        return fIIDEComponentStatus ? fIIDEComponentStatus->GetNotifyInformation() : QString();
    }
    void SetNotifyInformation(const QString &value) override
    {
        if (fIIDEComponentStatus)
            fIIDEComponentStatus->SetNotifyInformation(value);
    }

    IIDEComponentStatus *status() const { return fIIDEComponentStatus.get(); }
    bool hasStatus() const { return fIIDEComponentStatus != nullptr; }

protected:
    void createStatus(QObject *controller)
    {
        if (!fIIDEComponentStatus)
            fIIDEComponentStatus = std::make_unique<TIDEComponentStatus>(controller);
    }

private:
    std::unique_ptr<TIDEComponentStatus> fIIDEComponentStatus;
};

} // namespace quenvaris::runtime
