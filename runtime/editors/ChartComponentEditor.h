#pragma once

#include "platform/ide/designer/ComponentEditor.h"

namespace quenvaris::runtime {

// The designer's double-click on a chart: its series editor, modal.
class TIDEComponentChartCustomEditor : public platform::TIDEComponentEditor
{
    Q_OBJECT

public:
    Q_INVOKABLE TIDEComponentChartCustomEditor() = default;

    void Edit() override;
    bool HasEditor() override { return true; }
};

} // namespace quenvaris::runtime
