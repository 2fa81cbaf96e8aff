#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/component/StatusHolder.h"

#include "platform/core/Component.h"


namespace quenvaris::runtime {

// The application object of one run ("MyApplication" to the scripts): owned by the engine and
// owner of the forms the main unit creates, so freeing it ends the run's forms and components.
class TMyApplication : public platform::TComponent,
                       public IExposeInternalComponent,
                       public TStatusHolder
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IExposeInternalComponent quenvaris::runtime::IIDEComponentStatus)

public:
    Q_INVOKABLE TMyApplication();

    void initialize(platform::Component *owner) override;
    void Finished() { SetRunOperation(ropAppFinishing); }

    QObject *GetInternalComponent() override { return this; }

protected:
    void beforeDestruction() override { SetRunOperation(ropComponentDestroying); }
    void afterDestruction() override { SetRunOperation(ropComponentDestroyed); }
};

} // namespace quenvaris::runtime
