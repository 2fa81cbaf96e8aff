/*
 * Runs each of three device classes through a complete running form: an SQLite store, an
 * installation that uses it, the device linked to it with every item active and stored, and a
 * receiver bound to the first item. The suite is parameterised by DeviceKind, which pairs a
 * display name with a factory, so each test runs once per class and is named after it. Tests call
 * buildRunningForm, then prepareDevice, then load. load sets the update rate and the installation
 * inside the loading bracket, so activation happens in loaded. The tests then wait for rounds
 * counted by the installation's handlers.
 */
#include "SqliteItemStore.h"
#include "TestReceiver.h"

#include "runtime/devices/MemoryStatus.h"
#include "runtime/devices/MyBigDevice.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MySystemInformation.h"
#include "runtime/devices/MyTestDevice.h"

#include "support/FakeRunContext.h"
#include "support/GatedDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

struct DeviceKind
{
    const char *name;
    // Factory taking the owner, returning the device through the common timer base class.
    std::function<TIDEComponentOPCServerTimer *(platform::Component *)> create;
};

// Gives gtest the kind's name to print in failure messages instead of the raw bytes of the struct.
void PrintTo(const DeviceKind &k, std::ostream *os)
{
    *os << k.name;
}

template<class T>
DeviceKind kind(const char *name)
{
    // A captureless lambda, so a single kind value can be copied into every test instance.
    return {name, [](platform::Component *owner) { return platform::createComponent<T>(owner); }};
}

// A form in a run: an installation with a handler and an SQLite connection, the device
// linked to it with every item active and stored, and a receiver bound to its first item.
class EndToEnd : public ::testing::TestWithParam<DeviceKind>
{
protected:
    void SetUp() override
    {
        run.basePath = temp.path() + QLatin1Char('/');
        form = platform::createComponent<platform::TComponent>(nullptr);
    }
    void TearDown() override { form->free(); }

    TIDEComponentOPCServerTimer *prepareDevice()
    {
        // Created on the form, so TearDown frees it along with everything else.
        TIDEComponentOPCServerTimer *device = GetParam().create(form);
        device->setName(QStringLiteral("Dev1"));
        device->WizardBuildOPCMap();
        TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
        for (int i = 0; i < items->Count(); ++i) {
            items->GetItem(i)->SetActive(true);
            items->GetItem(i)->SetToDB(true);
        }
        receiver = platform::createComponent<qtest::TestReceiver>(form);
        receiver->setName(QStringLiteral("Label1"));
        // Bound with an empty property name; the receiver counts deliveries in received.
        device->AddGUIItem(items->GetItem(0), receiver, QString());
        return device;
    }

    void load(TIDEComponentOPCServerTimer *device)
    {
        device->beginLoading();
        // A 20 ms update rate keeps the waits for several rounds short.
        device->SetUpdateRate(20);
        // The installation must already exist, so buildRunningForm has to run before load.
        device->SetMyInstallation(installation);
        device->loaded();
    }

    void buildRunningForm()
    {
        // Run mode is on before the store loads, so the store's loaded() connects to the file.
        run.runMode = true;
        store = platform::createComponent<qtest::SqliteItemStore>(form);
        store->beginLoading();
        store->setFile(temp.file(QStringLiteral("values.db")));
        store->loaded();
        installation = platform::createComponent<TMySimpleInstallation>(form);
        installation->SetMyDataBaseConnection(store);
        // The installation's handlers only count, giving the tests announced items and finished
        // rounds.
        installation->OnOPCItemChangedEvent().add([this](TMyOPCItem *) { ++announced; });
        installation->OnEndChangesRound().add(
            [this](IZELCustomDevice *, const TdOPCItemList &) { ++rounds; });
    }

    int rowsInFile() const
    {
        QSqlQuery count(store->ADConnection()->database());
        count.exec(QStringLiteral("SELECT COUNT(*) FROM readings WHERE device = 'Dev1'"));
        // Returns -1 when the query yields no row, which no row-count expectation accepts.
        return count.next() ? count.value(0).toInt() : -1;
    }

    qtest::TempDir temp;
    qtest::FakeRunContext run;
    platform::TComponent *form = nullptr;
    qtest::SqliteItemStore *store = nullptr;
    TMySimpleInstallation *installation = nullptr;
    qtest::TestReceiver *receiver = nullptr;
    int announced = 0;
    int rounds = 0;
};

TEST_P(EndToEnd, RoundsReachTheInstallationTheDatabaseAndTheReceiver)
{
    buildRunningForm();
    ASSERT_TRUE(store->GetConnected());
    TIDEComponentOPCServerTimer *device = prepareDevice();
    const int itemCount = device->OPCGroups()->GetItem(0)->OPCItems()->Count();
    load(device);
    ASSERT_TRUE(device->GetActive());
    // waitUntil returns false on time-out, turning a stalled device into a failed assertion
    // instead of a hang.
    ASSERT_TRUE(qtest::waitUntil([&] { return rounds >= 2; }));
    // The bounds expect each round to announce, and store, every one of the itemCount items.
    EXPECT_GE(announced, 2 * itemCount);
    EXPECT_GE(receiver->received, 2);
    EXPECT_GE(rowsInFile(), 2 * itemCount);
    // The store's own count matches the rows in the file, so each store call wrote exactly one
    // row.
    EXPECT_EQ(rowsInFile(), store->storedCount);
}

TEST_P(EndToEnd, AFailingReceiverOrDatabaseDoesNotStopTheNextRounds)
{
    buildRunningForm();
    TIDEComponentOPCServerTimer *device = prepareDevice();
    receiver->throwOnReceive = true;
    store->SetConnected(false); // every store now fails: the database is closed
    load(device);
    ASSERT_TRUE(qtest::waitUntil([&] { return receiver->received >= 3; }));
    EXPECT_GE(rounds, 3);
    // The failures are reported under the device's name, and the rounds keep coming, as the wait
    // above proved.
    EXPECT_EQ(run.reports.back().name, QStringLiteral("Dev1"));
    EXPECT_TRUE(run.reports.back().text.contains(QLatin1String("failed in a change round")));
}

// A form in the designer: rounds of a device activated on design reach its listener (the device
// items form), but its bound controls keep what they show and the installation hears nothing.
TEST_P(EndToEnd, DesignTimeRoundsReachTheListenerButNeitherControlsNorTheInstallation)
{
    buildRunningForm();
    // Back to design mode after the store has already connected in run mode.
    run.runMode = false;
    TIDEComponentOPCServerTimer *device = prepareDevice();
    form->setDesigning(true);
    device->SetMyInstallation(installation);
    device->SetUpdateRate(20);
    int listened = 0;
    // The listener is called every round, in design mode too.
    device->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &) { ++listened; });
    device->SetActivateOnDesign(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return listened >= 3; }));
    EXPECT_EQ(receiver->received, 0);
    EXPECT_EQ(rounds, 0);
    EXPECT_EQ(announced, 0);
    device->SetActivateOnDesign(false);
    // Turning ActivateOnDesign off stops the update timer.
    EXPECT_FALSE(device->isTimerRunning());

    // Out of the designer the same binding delivers again.
    form->setDesigning(false);
    device->SetActivateOnDesign(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return receiver->received >= 2; }));
    device->SetActivateOnDesign(false);
}

// Each instance is named after param.name, for example EndToEnd.X/TMyBigDevice.
INSTANTIATE_TEST_SUITE_P(Devices,
                         EndToEnd,
                         ::testing::Values(kind<TMyTestDevice>("TMyTestDevice"),
                                           kind<TMyBigDevice>("TMyBigDevice"),
                                           kind<TMySystemInformation>("TMySystemInformation")),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
