#pragma once

#include "platform/ide/designer/ComponentEditor.h"

namespace quenvaris::runtime {

// The designer's double-click on an installation: the bind controls form.
class TIDECustomInstallationComponentEditor : public platform::TIDEComponentEditor
{
    Q_OBJECT

public:
    Q_INVOKABLE TIDECustomInstallationComponentEditor() = default;

    void Edit() override;
    bool HasEditor() override { return true; }
};

} // namespace quenvaris::runtime
