#pragma once

#include "runtime/component/UID.h"

#include "platform/core/Component.h"

#include <QList>
#include <QObject>
#include <QString>

namespace quenvaris::runtime {

class IZELCustomDevice;
class TMyOPCItem;

// The components linked to an installation, in the order they linked themselves; not owned.
using TLinkedComponents = QList<platform::Component *>;

class IZELCustomInstallation : public IZELDIDEComponentUID
{
public:
    virtual void OPCItemChanged(IZELCustomDevice *aDevice, TMyOPCItem *item) = 0;
    virtual QString InstallationName() = 0;
    virtual TLinkedComponents &GetLinkedtome() = 0;
    virtual void SetLinkedtome(const TLinkedComponents &value) = 0;
    virtual int LinkedDevicesCount() = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELCustomInstallation,
                    "{4F01FE30-8AEC-4CEF-83DF-88862DAC412C}")
