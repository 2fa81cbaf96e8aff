/*
 * Builds one design surface with a label, an installation, a test device linked to it and a chart
 * with two series, then opens each component's design-time editor and saves a picture of it.
 * Counting pixels that differ from the background, it checks that the expected text and pictures
 * are drawn in the right cells and that cells meant to be empty stay empty. The device items
 * editor is checked before and after its items are fetched. The installation editor is checked
 * after three items are bound to controls, and the chart series editor for exactly two titles.
 */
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
#include "runtime/editors/OPCServerTree.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QTreeView>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// The pixels of the rectangle that differ from the view's background: text and pictures drawn.
int inkIn(QAbstractItemView *view, const QRect &rect)
{
    // The viewport is grabbed afresh on each call, so the count follows the current scroll
    // position.
    const QImage image = view->viewport()->grab().toImage();
    const QColor background = view->viewport()->palette().color(QPalette::Base);
    int ink = 0;
    // Clipping to the image keeps a rectangle partly outside the viewport from reading past it; a
    // rectangle wholly outside counts 0.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when its red, green and blue distances from the Base colour add up to
            // more than 60. For example, grey 200,200,200 on white adds up to 165 and counts,
            // while 240,240,240 adds up to 45 and does not.
            ink += qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                       + qAbs(c.blue() - background.blue())
                   > 60;
        }
    }
    return ink;
}

// The cell's rectangle, scrolled into view.
QRect cellRect(QAbstractItemView *view, const QModelIndex &index)
{
    // Scrolling first brings the cell inside the viewport, since inkIn reads only what the
    // viewport shows.
    view->scrollTo(index);
    return view->visualRect(index);
}

// Renders the design-time editors into build/screenshots/ to be looked at, and checks that
// what they should show is drawn where it belongs.
class EditorScreenshots : public qtest::EditorFixture
{
protected:
    void save(QWidget *window, const char *name)
    {
        // Pending events are processed so layout and painting are up to date before the grab. The
        // directory is fixed when the build is configured.
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        const QString path = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + QLatin1String(name);
        EXPECT_TRUE(window->grab().save(path)) << qPrintable(path);
    }
};

TEST_F(EditorScreenshots, DeviceItemsBindControlsAndChartSeries)
{
    // The label and chart are parented to the form's surface widget, while the installation and
    // device are owned only by the form.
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

    // Double-clicking the device is expected to open its items editor as a top-level window, which
    // is then fetched by type.
    ASSERT_TRUE(doubleClick(device));
    auto *items = topLevel<TIDEComponentOPCServerEditorForm>();
    QTreeView *itemsTree = items->tree();
    const QAbstractItemModel *itemsModel = itemsTree->model();
    // Before the items are fetched, where the first item's row will be is empty.
    QApplication::processEvents();
    const QRect serverRow = cellRect(itemsTree, itemsModel->index(0, 0));
    // Rows are taken to be the same height: the first item sits two rows below the server row,
    // with the group row between them.
    const QRect firstItemRow(0,
                             serverRow.top() + 2 * serverRow.height(),
                             itemsTree->viewport()->width(),
                             serverRow.height());
    EXPECT_GT(inkIn(itemsTree, serverRow), 50) << "the server row's name";
    EXPECT_EQ(inkIn(itemsTree, firstItemRow), 0);
    // The wizard is expected to fill the device's first group with items. Every other item from
    // index 0 is then made active, so item 0 is active and item 1 is not.
    items->actOPCWizard->trigger();
    TMyOPCItems *list = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < list->Count(); i += 2)
        list->GetItem(i)->SetActive(true);
    items->updateActions();
    // Model layout: row 0 is the server, its first child is the group, and the group's rows are
    // the items. Column 3 holds the quality and column 5 the value.
    const QModelIndex groupOfItems = itemsModel->index(0, 0, itemsModel->index(0, 0));
    const QModelIndex firstValue = itemsModel->index(0, 5, groupOfItems);
    const QModelIndex firstQuality = itemsModel->index(0, 3, groupOfItems);
    // A "good" quality on the first item shows that the first round of values has arrived. The
    // wait is given 20000 as its limit.
    ASSERT_TRUE(qtest::waitUntil(
        [&] { return itemsModel->data(firstQuality).toString() == QLatin1String("good"); }, 20000))
        << "the first round's values arrive";
    save(items, "editor_device_items.png");
    // Both value cells show the pin picture; only the active item's shows its value beside it
    // (a short "True" inks some 100 pixels).
    const QModelIndex secondValue = itemsModel->index(1, 5, groupOfItems);
    EXPECT_GT(inkIn(itemsTree, cellRect(itemsTree, firstValue)),
              inkIn(itemsTree, cellRect(itemsTree, secondValue)) + 50)
        << "the value text is drawn: " << itemsModel->data(firstValue).toString().toStdString();
    EXPECT_GT(inkIn(itemsTree, firstItemRow), 200) << "the first item's row is drawn";
    items->close();

    ASSERT_TRUE(doubleClick(installation));
    auto *bind = topLevel<TMyCustomInstallationEditorForm>();
    const DeviceTreeModel *model = bind->tree()->treeModel();
    // The group under the first top-level row of the installation's tree; its rows are the items
    // bound below.
    const QModelIndex group = model->index(0, 0, model->index(0, 0));
    auto selectItem = [&](int row) {
        bind->tree()->selectionModel()->setCurrentIndex(
            model->index(row, 0, group), QItemSelectionModel::ClearAndSelect
                                             | QItemSelectionModel::Rows);
    };
    // setCurrentIndex does not emit activated, which Qt emits only when the user picks an entry,
    // so the signal is sent here so the editor binds the selected item to that entry.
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
    // Row 4's To DB cell is double-clicked here; further down it is expected to show a picture.
    bind->tree()->cellDoubleClicked(model->index(4, DeviceTreeModel::ToDBColumn, group));
    bind->updateActions();
    save(bind, "editor_bind_controls.png");
    // Each link row shows the control's name beside the item it binds, and nothing beyond.
    for (int row : {4, 8, 9}) {
        // A link row is the first child of the bound item's row, and its first column shows the
        // bound control's name.
        const QModelIndex link = model->index(0, 0, model->index(row, 0, group));
        const QRect text = cellRect(bind->tree(), link);
        EXPECT_GT(inkIn(bind->tree(), text), 100) << row;
        const QRect toDB = cellRect(bind->tree(), link.siblingAtColumn(DeviceTreeModel::ToDBColumn));
        // The selected row is filled with the selection's colour.
        if (row != 9) {
            EXPECT_EQ(inkIn(bind->tree(), toDB), 0) << "no picture in a link row's To DB cell";
        }
    }
    EXPECT_GT(inkIn(bind->tree(),
                    cellRect(bind->tree(), model->index(4, DeviceTreeModel::ToDBColumn, group))),
              100)
        << "the item's To DB picture";
    bind->close();

    // The series editor is built directly on the chart, with the second series selected.
    ChartSeriesEditor series(chart);
    series.selectSeries(1);
    series.show();
    save(&series, "editor_chart_series.png");
    QListWidget *titles = series.seriesList();
    EXPECT_GT(inkIn(titles, titles->visualItemRect(titles->item(0))), 100) << "Temperature";
    EXPECT_GT(inkIn(titles, titles->visualItemRect(titles->item(1))), 100) << "Humidity";
    // A rectangle one item high just below Humidity, where a third title would be drawn.
    const QRect third(0,
                      titles->visualItemRect(titles->item(1)).bottom() + 1,
                      titles->viewport()->width(),
                      titles->visualItemRect(titles->item(1)).height());
    EXPECT_EQ(inkIn(titles, third), 0) << "no third series";
}

} // namespace
