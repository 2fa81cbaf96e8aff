/*
 * A named installation type with its own hint and invokable constructor, adding nothing to
 * TMyCustomInstallation's behaviour.
 */
#pragma once

#include "runtime/devices/MyCustomIntallation.h"

namespace quenvaris::runtime {

class TMySimpleInstallation : public TMyCustomInstallation
{
    Q_OBJECT
    Q_CLASSINFO("IDEHINT",
                "Basic installation. Get data from devices and send to visual controls and databases")

public:
    Q_INVOKABLE TMySimpleInstallation() = default;
};

} // namespace quenvaris::runtime
