#pragma once

#include "platform/ide/designer/ComponentEditor.h"

namespace quenvaris::runtime {

// The designer's double-click on a device: its items form, unless the device refuses editing
// until it is configured.
class TIDEComponentOPCServerCustomEditor : public platform::TIDEComponentEditor
{
    Q_OBJECT

public:
    Q_INVOKABLE TIDEComponentOPCServerCustomEditor() = default;

    void Edit() override;
    bool HasEditor() override;
};

} // namespace quenvaris::runtime
