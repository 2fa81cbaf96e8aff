/*
 * Records component reports through the smaller run-context interface. RunNotification appends
 * each non-null status's operation, controller class, name and text in call order, and RunMode and
 * GetBasePath return the public fields. Construction installs it and destruction sets the context
 * to null, so only one may live at a time.
 */
#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/component/RunContext.h"

#include "platform/core/Component.h"

#include <vector>

namespace quenvaris::testing {

// A run context with settable run mode and base path that records every report; installed
// for its lifetime.
class FakeRunContext : public runtime::RunContext
{
public:
    struct Report
    {
        runtime::TRunOperation operation;
        QString className;
        QString name;
        QString text;
    };

    FakeRunContext() { runtime::setRunContext(this); }
    ~FakeRunContext() override { runtime::setRunContext(nullptr); }

    bool RunMode() const override { return runMode; }
    QString GetBasePath() const override { return basePath; }
    void RunNotification(runtime::IIDEComponentStatus *status) override
    {
        // A status without a controller still gives a report, with empty class and name.
        QObject *behind = status ? runtime::statusController(status) : nullptr;
        if (status)
            reports.push_back(
                {status->GetRunOperation(),
                 behind ? platform::Component::classNameOf(behind->metaObject()) : QString(),
                 behind ? behind->objectName() : QString(),
                 status->GetNotifyInformation()});
    }

    bool runMode = false;
    QString basePath;
    std::vector<Report> reports;
};

} // namespace quenvaris::testing
