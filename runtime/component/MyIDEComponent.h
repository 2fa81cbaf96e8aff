#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/component/RunContext.h"
#include "runtime/component/StatusHolder.h"
#include "runtime/component/UID.h"

#include "platform/core/Component.h"

namespace quenvaris::runtime {

// A descriptive text of a component.
class IZELIDEComponent
{
public:
    virtual ~IZELIDEComponent() = default;
    virtual QString ComponentHint() = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELIDEComponent, "{E4FAD4D8-DA5A-42DA-BF41-003B3DBA8AEB}")

namespace quenvaris::runtime {

// Base of installations, devices and database connections: reports its life cycle while a
// project runs, carries the persistent id GUIDSource and creates its run-time folder when it
// is loaded in a run.
class TZELIDEComponent : public platform::TComponent,
                         public IExposeInternalComponent,
                         public IZELDIDEComponentUID,
                         public TStatusHolder,
                         public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IExposeInternalComponent quenvaris::runtime::IZELDIDEComponentUID
                     quenvaris::runtime::IIDEComponentStatus quenvaris::runtime::IZELIDEComponent)
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_CLASSINFO("SHOWININSPECTOR", "Name")
    Q_PROPERTY(int GUIDSource READ GetGUIDSource WRITE setGUIDSource)

public:
    Q_INVOKABLE TZELIDEComponent();
    ~TZELIDEComponent() override;

    void initialize(platform::Component *owner) override;
    void loaded() override;
    virtual void MyBeforeDestroy();

    QObject *GetInternalComponent() override { return this; }
    int GetGUIDSource() override;
    void setGUIDSource(int value) { fUIDSource = value; }
    QString ComponentHint() override { return {}; }

    // The project folder, "rtinfo/", the id and "/".
    QString runtimeFolder();

protected:
    void beforeDestruction() override;
    void afterDestruction() override;

private:
    int fUIDSource = 0;
};

} // namespace quenvaris::runtime
