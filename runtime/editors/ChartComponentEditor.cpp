#include "ChartComponentEditor.h"

#include "ChartSeriesEditor.h"

#include "runtime/controls/MyChart.h"
#include "runtime/engine/IMyEngine.h"

#include "platform/core/Component.h"

namespace quenvaris::runtime {

void TIDEComponentChartCustomEditor::Edit()
{
    TIDEComponentEditor::Edit();
    auto *chart = component() ? qobject_cast<TMyChart *>(component()->object()) : nullptr;
    if (!chart)
        return;
    ChartSeriesEditor editor(chart, chart->window());
    editor.exec();
    if (IMyEngine *engine = GetMyEngine())
        engine->NotifyDesignChanged();
}

} // namespace quenvaris::runtime
