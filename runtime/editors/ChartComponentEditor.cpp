/*
 * Opens the chart's series editor as a modal dialog when the designer edits a chart. With an
 * engine, the dialog runs inside ChangeDesign under an "Edit <name>" caption; otherwise it runs
 * directly.
 */
#include "ChartComponentEditor.h"

#include "ChartSeriesEditor.h"

#include "runtime/controls/MyChart.h"
#include "runtime/engine/IMyEngine.h"

#include "platform/core/Component.h"

namespace quenvaris::runtime {

void TIDEComponentChartCustomEditor::Edit()
{
    TIDEComponentEditor::Edit();
    // A component whose object is not a TMyChart opens nothing.
    auto *chart = component() ? qobject_cast<TMyChart *>(component()->object()) : nullptr;
    if (!chart)
        return;
    auto edit = [chart] {
        ChartSeriesEditor editor(chart, chart->window());
        editor.exec();
    };
    // What the dialog changed is one step of the chart's form.
    if (IMyEngine *engine = GetMyEngine())
        engine->ChangeDesign(chart, QStringLiteral("Edit %1").arg(chart->name()), edit);
    else
        edit();
}

} // namespace quenvaris::runtime
