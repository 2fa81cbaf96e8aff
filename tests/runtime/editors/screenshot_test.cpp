#include "EditorFixture.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/ChartSeriesEditor.h"
#include "runtime/editors/DeviceTree.h"
#include "runtime/editors/DeviceTreeModel.h"
#include "runtime/editors/InstallationEditorForm.h"
#include "runtime/editors/OPCServerEditorForm.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPixmap>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// Renders the design-time editors into build/screenshots/ to be looked at.
class EditorScreenshots : public qtest::EditorFixture
{
protected:
    void save(QWidget *window, const char *name)
    {
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        const QString path = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + QLatin1String(name);
        EXPECT_TRUE(window->grab().save(path)) << qPrintable(path);
    }
};

TEST_F(EditorScreenshots, DeviceItemsBindControlsAndChartSeries)
{
    auto *surface = qobject_cast<QWidget *>(form->object());
    auto *label = platform::createComponent<TMyLabel>(form);
    label->setName(QStringLiteral("lblTemperature"));
    label->setParent(surface);
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    installation->setName(QStringLiteral("Installation1"));
    auto *device = platform::createComponent<TMyTestDevice>(form);
    device->setName(QStringLiteral("MyTestDevice1"));
    device->SetMyInstallation(installation);
    auto *chart = platform::createComponent<TMyChart>(form);
    chart->setName(QStringLiteral("Chart1"));
    chart->setParent(surface);
    for (const char *title : {"Temperature", "Humidity"}) {
        auto *series = platform::createComponent<TLineSeries>(form);
        series->setName(QStringLiteral("Series") + QString::fromLatin1(title));
        series->setTitle(QString::fromLatin1(title));
        series->setParent(chart);
    }

    ASSERT_TRUE(doubleClick(device));
    auto *items = topLevel<TIDEComponentOPCServerEditorForm>();
    items->actOPCWizard->trigger();
    TMyOPCItems *list = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < list->Count(); i += 2)
        list->GetItem(i)->SetActive(true);
    items->updateActions();
    qtest::waitUntil([&] { return list->GetItem(0)->Quality() == kQualityGood; });
    qtest::waitUntil([] { return false; }, 300);
    save(items, "editor_device_items.png");
    items->close();

    ASSERT_TRUE(doubleClick(installation));
    auto *bind = topLevel<TMyCustomInstallationEditorForm>();
    const DeviceTreeModel *model = bind->tree()->treeModel();
    const QModelIndex group = model->index(0, 0, model->index(0, 0));
    auto selectItem = [&](int row) {
        bind->tree()->selectionModel()->setCurrentIndex(
            model->index(row, 0, group), QItemSelectionModel::ClearAndSelect
                                             | QItemSelectionModel::Rows);
    };
    auto bindTo = [&](int row, const QString &entry) {
        selectItem(row);
        bind->actGUI->trigger();
        const int index = bind->componentBox()->findText(entry);
        bind->componentBox()->setCurrentIndex(index);
        emit bind->componentBox()->activated(index);
    };
    bindTo(4, QStringLiteral("lblTemperature"));
    bindTo(8, QStringLiteral("Chart1.Temperature"));
    bindTo(9, QStringLiteral("Chart1.Humidity"));
    bind->tree()->cellDoubleClicked(model->index(4, DeviceTreeModel::ToDBColumn, group));
    bind->updateActions();
    save(bind, "editor_bind_controls.png");
    bind->close();

    ChartSeriesEditor series(chart);
    series.selectSeries(1);
    series.show();
    save(&series, "editor_chart_series.png");
}

} // namespace
