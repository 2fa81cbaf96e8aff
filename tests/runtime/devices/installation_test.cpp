/*
 * Tests the simple installation: how it tracks the components linked to it, how it forgets devices
 * and database connections that are destroyed, and how a change round becomes database stores and
 * item announcements. NotingConnection records store calls and can be set to throw. LinkedTree is
 * a linked component that is not a device, so link counts can be told apart from device counts.
 * The device helper creates a gated device on the fixture's form with two items, i0 and i1, and
 * links it, so the list follows creation order.
 */
#include "TestReceiver.h"

#include "runtime/devices/MyCustomDBConnection.h"
#include "runtime/devices/MySimpleInstallation.h"

#include "support/FakeRunContext.h"
#include "support/GatedDevice.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using Log = std::vector<QString>;

namespace {

// A database connection that only notes what it is asked to store.
class NotingConnection : public TMyCustomDBConnection
{
    Q_OBJECT
public:
    Q_INVOKABLE NotingConnection() = default;
    // Records one "device item" string per store call, along with the installation that asked, or
    // throws when fail is set.
    void StoreOPCItem(IZELCustomInstallation *installation,
                      IZELCustomDevice *device,
                      TMyOPCItem *item) override
    {
        // The exception travels out of the store call into the round, where the failure test sees
        // it reported.
        if (fail)
            throw std::runtime_error("disk full");
        stored.push_back(device->DeviceName() + QLatin1Char(' ') + item->ItemID());
        lastInstallation = installation;
    }
    Log stored;
    IZELCustomInstallation *lastInstallation = nullptr;
    bool fail = false;
};

// A live-tree stand-in: linked like a device, but no device.
class LinkedTree : public platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE LinkedTree() = default;
};

class InstallationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        installation = platform::createComponent<TMySimpleInstallation>(form);
        installation->setName(QStringLiteral("Inst"));
    }
    void TearDown() override { form->free(); }

    qtest::GatedDevice *device(const QString &name)
    {
        auto *d = platform::createComponent<qtest::GatedDevice>(form);
        d->setName(name);
        d->addItems(2);
        d->SetMyInstallation(installation);
        return d;
    }

    qtest::FakeRunContext run;
    platform::TComponent *form = nullptr;
    TMySimpleInstallation *installation = nullptr;
};

TEST_F(InstallationTest, CountsDevicesApartFromOtherLinkedComponents)
{
    auto *d1 = device(QStringLiteral("D1"));
    auto *tree = platform::createComponent<LinkedTree>(form);
    // AddLinked links a component that is not a device directly, without any device setter.
    installation->AddLinked(tree);
    auto *d2 = device(QStringLiteral("D2"));
    EXPECT_EQ(installation->LinkedDevicesCount(), 2);
    // DevicesLinked counts every linked component (2 devices plus the tree = 3), while
    // LinkedDevicesCount counts only devices (2).
    EXPECT_EQ(installation->DevicesLinked(), 3);
    // Freeing a device removes it from the list, and the rest keep their order.
    d1->free();
    EXPECT_EQ(installation->GetLinkedtome(), (TLinkedComponents{tree, d2}));
    EXPECT_EQ(installation->LinkedDevicesCount(), 1);
}

TEST_F(InstallationTest, ADeviceOfAnotherFormLeavesTheListWhenDestroyed)
{
    auto *otherForm = platform::createComponent<platform::TComponent>(nullptr);
    auto *remote = platform::createComponent<qtest::GatedDevice>(otherForm);
    remote->SetMyInstallation(installation);
    // Freeing the other form destroys the remote device, which unlinks itself even though the
    // installation belongs to another form.
    otherForm->free();
    EXPECT_TRUE(installation->GetLinkedtome().isEmpty());
}

TEST_F(InstallationTest, DeletingTheInstallationUnlinksEveryDevice)
{
    auto *d1 = device(QStringLiteral("D1"));
    auto *d2 = device(QStringLiteral("D2"));
    installation->free();
    // The fixture drops its pointer, since the installation is already freed when TearDown frees
    // the form.
    installation = nullptr;
    EXPECT_EQ(d1->GetMyInstallation(), nullptr);
    EXPECT_EQ(d2->GetMyInstallation(), nullptr);
}

TEST_F(InstallationTest, OnlyToDBItemsAreStoredButEveryItemIsAnnounced)
{
    run.runMode = true;
    auto *db = platform::createComponent<NotingConnection>(form);
    installation->SetMyDataBaseConnection(db);
    auto *d = device(QStringLiteral("D1"));
    TMyOPCItems *items = d->OPCGroups()->GetItem(0)->OPCItems();
    // Only i0 is marked for storing; i1 is announced but not stored.
    items->GetItem(0)->SetToDB(true);
    Log announced;
    installation->OnOPCItemChangedEvent().add(
        [&](TMyOPCItem *item) { announced.push_back(item->ItemID()); });
    TMyOPCItemList list;
    list.Add(items->GetItem(0));
    list.Add(items->GetItem(1));
    d->GetOPCServer()->ArtificialOPCItemChange(list);
    EXPECT_EQ(db->stored, Log{"D1 i0"});
    // The connection is told which installation asked it to store.
    EXPECT_EQ(db->lastInstallation, static_cast<IZELCustomInstallation *>(installation));
    EXPECT_EQ(announced, (Log{"i0", "i1"}));
}

TEST_F(InstallationTest, AFailingDatabaseLeavesThatItemUnannouncedAndTheRoundGoesOn)
{
    run.runMode = true;
    auto *db = platform::createComponent<NotingConnection>(form);
    db->fail = true;
    installation->SetMyDataBaseConnection(db);
    auto *d = device(QStringLiteral("D1"));
    TMyOPCItems *items = d->OPCGroups()->GetItem(0)->OPCItems();
    items->GetItem(0)->SetToDB(true);
    Log log;
    installation->OnOPCItemChangedEvent().add(
        [&](TMyOPCItem *item) { log.push_back(item->ItemID()); });
    installation->OnEndChangesRound().add(
        [&](IZELCustomDevice *, const TdOPCItemList &) { log.push_back(QStringLiteral("end")); });
    TMyOPCItemList list;
    list.Add(items->GetItem(0));
    list.Add(items->GetItem(1));
    d->GetOPCServer()->ArtificialOPCItemChange(list);
    // i0's store throws, so i0 is not announced; i1 is still announced and the round still ends.
    EXPECT_EQ(log, (Log{"i1", "end"}));
    EXPECT_EQ(run.reports.back().name, QStringLiteral("D1"));
    // The report joins the device name and the exception message after "failed in a change round:
    // ".
    EXPECT_EQ(run.reports.back().text, QStringLiteral("D1 failed in a change round: disk full"));
}

TEST_F(InstallationTest, AHandlerAddedTwiceRunsTwiceUntilRemovedOnce)
{
    int calls = 0;
    const auto handler = [&](TMyOPCItem *) { ++calls; };
    installation->OnOPCItemChangedEvent().add(handler);
    // add returns a handle for that one registration, and remove takes away only that one.
    const auto second = installation->OnOPCItemChangedEvent().add(handler);
    auto *d = device(QStringLiteral("D1"));
    TMyOPCItem *item = d->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
    // Even with run mode off, a direct OPCItemChanged call runs the handlers.
    installation->OPCItemChanged(d, item);
    EXPECT_EQ(calls, 2);
    installation->OnOPCItemChangedEvent().remove(second);
    installation->OPCItemChanged(d, item);
    EXPECT_EQ(calls, 3);
}

TEST_F(InstallationTest, ADestroyedDatabaseConnectionIsNoLongerUsed)
{
    auto *db = platform::createComponent<NotingConnection>(form);
    installation->SetMyDataBaseConnection(db);
    db->free();
    // Freeing the connection clears the installation's reference to it.
    EXPECT_EQ(installation->MyDataBaseConnection(), nullptr);
    auto *d = device(QStringLiteral("D1"));
    TMyOPCItem *item = d->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
    item->SetToDB(true);
    installation->OPCItemChanged(d, item); // must not touch the freed connection
}

} // namespace

#include "installation_test.moc"
