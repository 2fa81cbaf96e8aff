/*
 * Tests TMyInstallationTree, which lists the devices of a TMySimpleInstallation and their items in
 * an InstallationTreeModel with name, value, quality and time stamp columns. The LiveTree fixture
 * builds a form with an installation, two named devices and a tree linked to that installation.
 * Its round helper plays the start, per-item change and end calls that a device makes while a
 * project runs. The tests check row order, column texts across rounds, unlinking when the
 * installation is cleared or freed, single subscription, removal of rows for destroyed items and
 * devices, and that repeated rounds add no duplicate rows.
 */
#include "runtime/controls/InstallationTreeModel.h"
#include "runtime/controls/MyInstallationTree.h"
#include "runtime/devices/MySimpleInstallation.h"

#include "platform/variant/VariantText.h"

#include "support/FakeRunContext.h"
#include "support/WritableDevice.h"

#include <QTreeView>

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;
using Model = InstallationTreeModel;

namespace {

class LiveTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        installation = platform::createComponent<TMySimpleInstallation>(form);
        pump = make(QStringLiteral("Pump"));
        meter = make(QStringLiteral("Meter"));
        tree = platform::createComponent<TMyInstallationTree>(form);
        tree->SetMyInstallation(installation);
    }
    void TearDown() override { form->free(); }

    // Creates a device owned by the form and names it; that name is what the device row shows in
    // its name column.
    qtest::WritableDevice *make(const QString &name)
    {
        auto *device = platform::createComponent<qtest::WritableDevice>(form);
        device->setName(name);
        return device;
    }
    // A round as a device relays it to its installation while a project runs.
    void round(qtest::WritableDevice *device, const std::vector<TMyOPCItem *> &items)
    {
        // StartChangesRound and EndChangesRound take the whole list, while OPCItemChanged is
        // called once per item between them, in the order given.
        TMyOPCItemList list;
        for (TMyOPCItem *item : items)
            list.Add(item);
        installation->StartChangesRound(device, list);
        for (TMyOPCItem *item : items)
            installation->OPCItemChanged(device, item);
        installation->EndChangesRound(device, list);
    }
    // Reads one column across all item rows of a device row; items are addressed by device row and
    // item index, while index -1 addresses the device row itself.
    QStringList column(int deviceRow, int column) const
    {
        QStringList texts;
        for (int i = 0; i < tree->model()->itemCount(deviceRow); ++i)
            texts << tree->model()->text(deviceRow, i, column);
        return texts;
    }

    qtest::FakeRunContext run;
    platform::TComponent *form = nullptr;
    TMySimpleInstallation *installation = nullptr;
    qtest::WritableDevice *pump = nullptr;
    qtest::WritableDevice *meter = nullptr;
    TMyInstallationTree *tree = nullptr;
};

// The meter's round comes first, so Meter takes row 0 and Pump row 1: rows follow the order in
// which devices first report, not their creation. A value is joined to its unit by a space, so a
// value without a unit ends in a space, as in 'True '. In the second pass the pump reports first,
// yet the rows keep their places. The On item, read at quality 0, shows 'bad', keeps its value
// text and has an empty time stamp.
TEST_F(LiveTree, TwoDevicesOverTwoRoundsGetARowEachWithTheirItemsInOrder)
{
    TMyOPCItem *speed = pump->addItem(QStringLiteral("Speed"), QStringLiteral("rpm"));
    TMyOPCItem *on = pump->addItem(QStringLiteral("On"));
    TMyOPCItem *flow = meter->addItem(QStringLiteral("Flow"), QStringLiteral("kBs"));
    qtest::WritableDevice::read(speed, Variant(1200));
    qtest::WritableDevice::read(on, Variant(true));
    qtest::WritableDevice::read(flow, Variant(8388608));
    round(meter, {flow});
    round(pump, {speed, on});

    Model *model = tree->model();
    ASSERT_EQ(model->deviceCount(), 2);
    EXPECT_EQ(model->text(0, -1, Model::NameColumn), QStringLiteral("Meter"));
    EXPECT_EQ(model->text(1, -1, Model::NameColumn), QStringLiteral("Pump"));
    EXPECT_EQ(column(1, Model::NameColumn), (QStringList{"Speed", "On"}));
    EXPECT_EQ(column(1, Model::ValueColumn), (QStringList{"1200 rpm", "True "}));
    EXPECT_EQ(column(0, Model::ValueColumn), (QStringList{"8388608 kBs"}));
    EXPECT_EQ(column(1, Model::QualityColumn), (QStringList{"good", "good"}));
    EXPECT_EQ(model->text(0, 0, Model::TimeStampColumn), platform::dateTimeToStr(flow->TimeStamp()));
    EXPECT_TRUE(tree->view()->isExpanded(model->index(1, 0)));

    qtest::WritableDevice::read(speed, Variant(900));
    qtest::WritableDevice::read(on, Variant(false), 0);
    round(pump, {speed, on});
    round(meter, {flow});
    ASSERT_EQ(model->deviceCount(), 2);
    EXPECT_EQ(model->itemCount(0), 1);
    EXPECT_EQ(column(1, Model::ValueColumn), (QStringList{"900 rpm", "False "}));
    EXPECT_EQ(model->text(1, 1, Model::TimeStampColumn), QString()) << "no time for bad quality";
    EXPECT_EQ(model->text(1, 1, Model::QualityColumn), QStringLiteral("bad"));
}

// After SetMyInstallation(nullptr) the tree is gone from the installation's linked list. A later
// round, even one adding an Other item, leaves Pump with its single row.
TEST_F(LiveTree, AfterTheInstallationIsClearedRoundsLeaveTheRowsAsTheyAre)
{
    TMyOPCItem *speed = pump->addItem(QStringLiteral("Speed"));
    round(pump, {speed});
    tree->SetMyInstallation(nullptr);
    EXPECT_FALSE(installation->GetLinkedtome().contains(tree));
    round(pump, {speed, pump->addItem(QStringLiteral("Other"))});
    EXPECT_EQ(tree->model()->itemCount(0), 1);
}

// SetUp has already linked this installation; setting it again must add neither a second
// OPCItemChanged subscriber nor a second entry of the tree in GetLinkedtome.
TEST_F(LiveTree, SettingTheSameInstallationAgainSubscribesOnce)
{
    tree->SetMyInstallation(installation);
    EXPECT_EQ(installation->OnOPCItemChangedEvent().count(), 1);
    EXPECT_EQ(installation->GetLinkedtome().count(tree), 1);
}

// Freeing the installation clears the tree's reference to it but keeps the rows already shown.
TEST_F(LiveTree, TheInstallationGoingAwayUnlinksTheTree)
{
    round(pump, {pump->addItem(QStringLiteral("Speed"))});
    installation->free();
    EXPECT_EQ(tree->GetMyInstallation(), nullptr);
    EXPECT_EQ(tree->model()->deviceCount(), 1);
}

// Removing entry 1 (B) from the pump's group drops its row at once, without a round, leaving A and
// C. A later round with only C neither brings B back nor duplicates C. Freeing the pump removes
// its device row, so Meter moves up to row 0.
TEST_F(LiveTree, RowsOfDestroyedItemsAndDevicesGo)
{
    TMyOPCItem *a = pump->addItem(QStringLiteral("A"));
    TMyOPCItem *b = pump->addItem(QStringLiteral("B"));
    TMyOPCItem *c = pump->addItem(QStringLiteral("C"));
    round(pump, {a, b, c});
    round(meter, {meter->addItem(QStringLiteral("Flow"))});
    pump->group->OPCItems()->remove(1);
    EXPECT_EQ(column(0, Model::NameColumn), (QStringList{"A", "C"}));
    round(pump, {c});
    EXPECT_EQ(tree->model()->itemCount(0), 2);
    pump->free();
    ASSERT_EQ(tree->model()->deviceCount(), 1);
    EXPECT_EQ(tree->model()->text(0, -1, Model::NameColumn), QStringLiteral("Meter"));
}

// 1001 items reported in 20 rounds must end as 1001 rows, the last one at index 1000 named
// Item1000, so each round updates existing rows rather than appending new ones.
TEST_F(LiveTree, TwentyRoundsOfALargeDeviceShowEachItemOnce)
{
    std::vector<TMyOPCItem *> items;
    for (int i = 0; i < 1001; ++i)
        items.push_back(pump->addItem(QStringLiteral("Item%1").arg(i)));
    for (int r = 0; r < 20; ++r)
        round(pump, items);
    EXPECT_EQ(tree->model()->itemCount(0), 1001);
    EXPECT_EQ(tree->model()->text(0, 1000, Model::NameColumn), QStringLiteral("Item1000"));
}

} // namespace
