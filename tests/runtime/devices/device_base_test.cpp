/*
 * Tests the behaviour shared by devices: when loading activates them, how an uninstalled OPC
 * server is reported, the link each device keeps to an installation, how change rounds reach that
 * installation, and how the catalogue-driven OPC map is built. Every test gets a fresh owner
 * component from SetUp, and TearDown frees it; tests leave the components they create on it to
 * that free. The load helper sets properties between beginLoading and loaded, as a form reader
 * does, so activation is decided in loaded. A fake run context supplies run mode and collects
 * reports.
 */
#include "TestReceiver.h"

#include "runtime/devices/MyCustomIDEOPCServer.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"

#include "support/FakeRunContext.h"
#include "support/GatedDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using Log = std::vector<QString>;

namespace {

// A device with a real OPC DA server behind it, as the OPC server devices are.
class RealServerDevice : public TIDEComponentOPCServerCustom
{
    Q_OBJECT
public:
    Q_INVOKABLE RealServerDevice() = default;
    // The not-found test relies on no OPC server being registered under this name.
    QString ServerName() override { return QStringLiteral("Vendor.Server.1"); }
};

class DeviceBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run.basePath = temp.path() + QLatin1Char('/');
        form = platform::createComponent<platform::TComponent>(nullptr);
    }
    void TearDown() override { form->free(); }

    template<class T>
    T *load(const QString &name, const std::function<void(T *)> &setProperties = {})
    {
        // Owned by the fixture's form, so TearDown frees it with the form.
        auto *c = platform::createComponent<T>(form);
        c->beginLoading();
        c->setName(name);
        // The optional callback runs while loading is still open, so its settings count as values
        // read from a form file.
        if (setProperties)
            setProperties(c);
        c->loaded();
        return c;
    }

    qtest::TempDir temp;
    qtest::FakeRunContext run;
    platform::TComponent *form = nullptr;
};

TEST_F(DeviceBase, LoadedActivatesOnlyInARunAndOnlyWhenAutoActivateOnRunIsSet)
{
    // Design time: the device stays inactive even though AutoActivateOnRun keeps its default.
    auto *designed = load<qtest::GatedDevice>(QStringLiteral("D1"));
    EXPECT_FALSE(designed->GetActive());
    run.runMode = true;
    // In a run the default AutoActivateOnRun is enough to activate on loaded.
    auto *running = load<qtest::GatedDevice>(QStringLiteral("D2"));
    EXPECT_TRUE(running->GetActive());
    // Activating the device also activates the OPC server object behind it.
    EXPECT_TRUE(running->GetOPCServer()->Active());
    auto *manual = load<qtest::GatedDevice>(QStringLiteral("D3"), [](qtest::GatedDevice *d) {
        d->SetAutoActivateOnRun(false);
    });
    EXPECT_FALSE(manual->GetActive());
}

TEST_F(DeviceBase, ARealServerThatIsNotInstalledGivesTheNotFoundStatusText)
{
    run.runMode = true;
    auto *device = load<RealServerDevice>(QStringLiteral("OPC1"));
    // Activation fails without an exception reaching the test; the failure shows up only as the
    // last report.
    EXPECT_FALSE(device->GetActive());
    ASSERT_FALSE(run.reports.empty());
    EXPECT_EQ(run.reports.back().operation, ropMessage);
    // The text combines component name, server name and the words not found.
    EXPECT_EQ(run.reports.back().text, QStringLiteral("OPC1 opc server Vendor.Server.1 not found"));
}

TEST_F(DeviceBase, ActivateOnDesignActivatesWhileTheFormIsReadWhateverAutoActivateOnRunSays)
{
    // ActivateOnDesign wins even at design time and with AutoActivateOnRun off, and it also starts
    // the update timer.
    auto *device = load<qtest::GatedDevice>(QStringLiteral("D1"), [](qtest::GatedDevice *d) {
        d->SetAutoActivateOnRun(false);
        d->SetActivateOnDesign(true);
    });
    EXPECT_TRUE(device->GetActivateOnDesign());
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(device->isTimerRunning());
}

TEST_F(DeviceBase, MyInstallationMovesTheDeviceBetweenLinkedtomeLists)
{
    auto *a = platform::createComponent<TMySimpleInstallation>(form);
    auto *b = platform::createComponent<TMySimpleInstallation>(form);
    auto *device = platform::createComponent<qtest::GatedDevice>(form);
    device->SetMyInstallation(a);
    // Linking appends the device to the installation's Linkedtome list.
    EXPECT_EQ(a->GetLinkedtome(), TLinkedComponents{device});
    // Relinking removes the device from the old installation's list before adding it to the new
    // one.
    device->SetMyInstallation(b);
    EXPECT_TRUE(a->GetLinkedtome().isEmpty());
    EXPECT_EQ(b->GetLinkedtome(), TLinkedComponents{device});
    // Setting the same installation again adds no duplicate entry.
    device->SetMyInstallation(b);
    EXPECT_EQ(b->GetLinkedtome().size(), 1);
    // nullptr unlinks and leaves the list empty.
    device->SetMyInstallation(nullptr);
    EXPECT_TRUE(b->GetLinkedtome().isEmpty());
}

TEST_F(DeviceBase, FreeingTheInstallationEmptiesMyInstallation)
{
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    auto *device = platform::createComponent<qtest::GatedDevice>(form);
    device->SetMyInstallation(installation);
    // Freeing the installation clears the device's reference, so the device keeps no pointer to a
    // freed object.
    installation->free();
    EXPECT_EQ(device->GetMyInstallation(), nullptr);
}

TEST_F(DeviceBase, RoundsReachTheInstallationOnlyInARun)
{
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    auto *device = platform::createComponent<qtest::GatedDevice>(form);
    // addItems(2) puts items i0 and i1 into group 0, as the log below shows.
    device->addItems(2);
    device->SetMyInstallation(installation);
    Log log;
    installation->OnStartChangesRound().add([&](IZELCustomDevice *d, const TdOPCItemList &l) {
        log.push_back(QStringLiteral("start %1 %2").arg(d->DeviceName()).arg(l.Count()));
    });
    installation->OnOPCItemChangedEvent().add(
        [&](TMyOPCItem *item) { log.push_back(QStringLiteral("item ") + item->ItemID()); });
    installation->OnEndChangesRound().add(
        [&](IZELCustomDevice *, const TdOPCItemList &) { log.push_back(QStringLiteral("end")); });
    // The name is set after linking, and the rounds read it when they run, so Dev appears in the
    // log.
    device->setName(QStringLiteral("Dev"));
    TMyOPCItemList list;
    for (int i = 0; i < 2; ++i)
        list.Add(device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(i));
    // Outside run mode the artificial round reaches no installation handler.
    device->GetOPCServer()->ArtificialOPCItemChange(list);
    EXPECT_TRUE(log.empty());
    run.runMode = true;
    device->GetOPCServer()->ArtificialOPCItemChange(list);
    // A round is one start event carrying the list count, one item event per changed item in list
    // order, and then one end event.
    EXPECT_EQ(log, (Log{"start Dev 2", "item i0", "item i1", "end"}));
}

TEST_F(DeviceBase, WizardBuildOPCMapLeavesOneDefaultGroupFromTheCatalogue)
{
    auto *device = platform::createComponent<TMyTestDevice>(form);
    // Three stale groups, each holding an item called old, which the rebuild must discard.
    for (const char *name : {"a", "b", "c"})
        device->OPCGroups()
            ->Add(QString::fromLatin1(name))
            ->OPCItems()
            ->AddItem(QStringLiteral("old"));
    // Rebuilding leaves one group named default with one item per catalogue entry in catalogue
    // order. Each item takes the entry's id and type and is set to input pin mode and inactive.
    device->WizardBuildOPCMap();
    ASSERT_EQ(device->GroupCount(), 1);
    TMyOPCGroup *group = device->OPCGroups()->GetItem(0);
    EXPECT_EQ(group->Name(), QStringLiteral("default"));
    TItemDefinitionList catalogue;
    device->GetItemDefinitions(catalogue);
    ASSERT_EQ(group->OPCItems()->Count(), int(catalogue.size()));
    for (int i = 0; i < group->OPCItems()->Count(); ++i) {
        TMyOPCItem *item = group->OPCItems()->GetItem(i);
        EXPECT_EQ(item->ItemID(), catalogue[size_t(i)].ItemId);
        EXPECT_EQ(item->CanonicalDatatype(), catalogue[size_t(i)].opctypee);
        EXPECT_EQ(item->PinMode, pmInput);
        EXPECT_FALSE(item->Active());
    }
}

TEST_F(DeviceBase, DeleteGUIItemOfAControlWithoutLinkChangesNothing)
{
    auto *device = platform::createComponent<TMyTestDevice>(form);
    auto *label = platform::createComponent<qtest::PlainTestReceiver>(form);
    device->WizardBuildOPCMap();
    device->AddGUIItem(device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0),
                       label,
                       QStringLiteral("Label1"));
    auto *other = platform::createComponent<qtest::PlainTestReceiver>(form);
    // The property name matches but the control does not, so the single link stays and nothing is
    // reported.
    device->DeleteGUIItem(other, QStringLiteral("Label1"));
    EXPECT_EQ(device->OPCGUI()->linkCount(), 1);
    EXPECT_TRUE(run.reports.empty());
}

TEST_F(DeviceBase, TheDeviceRoleNamesTheDeviceAndCarriesItsId)
{
    auto *device = platform::createComponent<TMyTestDevice>(form);
    device->setName(QStringLiteral("Test1"));
    device->WizardBuildOPCMap();
    TMyOPCItem *item = device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
    // The item's Device() role names the owning device and shares its GUID source; the server name
    // falls back to the class name.
    ASSERT_NE(item->Device(), nullptr);
    EXPECT_EQ(item->Device()->DeviceName(), QStringLiteral("Test1"));
    EXPECT_EQ(item->Device()->GetGUIDSource(), device->GetGUIDSource());
    EXPECT_EQ(device->GetOPCServer()->ServerName(), QStringLiteral("TMyTestDevice"));
}

} // namespace

#include "device_base_test.moc"
