#include "runtime/controls/MyEdit.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/devices/OPCServerTimer.h"
#include "runtime/engine/PaletteTable.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "support/FakeRunContext.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class TestForm : public QWidget, public platform::Component
{
    Q_OBJECT
public:
    QObject *object() override { return this; }
};

// Every polling class on the palette: one that comes later is covered without a test of its own.
std::vector<const QMetaObject *> pollingClasses()
{
    std::vector<const QMetaObject *> classes;
    for (const PaletteEntry &entry : paletteTable()) {
        if (entry.componentClass->inherits(&TIDEComponentOPCServerTimer::staticMetaObject))
            classes.push_back(entry.componentClass);
    }
    return classes;
}

// A device of the class on `owner`, its whole catalogue active, polling as fast as it can.
TIDEComponentOPCServerTimer *pollingDevice(const QMetaObject *meta, platform::Component *owner)
{
    QObject *object = meta->newInstance();
    auto *device = qobject_cast<TIDEComponentOPCServerTimer *>(object);
    device->initialize(owner);
    device->WizardBuildOPCMap();
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < items->Count(); ++i)
        items->GetItem(i)->SetActive(true);
    device->SetUpdateRate(1);
    try {
        device->SetActive(true);
    } catch (const std::exception &) {
        // A device that needs a peer it has not got (a Modbus server) runs no rounds; it is
        // still torn down by every path.
    }
    return device;
}

// Runs the event loop until a pool round of the device is under way; without pauses, as a
// short round would end within one.
bool untilRoundRuns(TIDEComponentOPCServerTimer *device)
{
    QElapsedTimer timer;
    timer.start();
    while (!device->isRoundRunning()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

enum class Teardown { Free, FormFreed, OwnerDeleted };

std::string teardownName(const ::testing::TestParamInfo<Teardown> &info)
{
    static const char *const names[] = {"Free", "FormFreed", "OwnerDeleted"};
    return names[int(info.param)];
}

class PollingTeardown : public ::testing::TestWithParam<Teardown>
{
protected:
    void SetUp() override { run.basePath = temp.path() + QLatin1Char('/'); }

    // Tears the device's owner or the device down by the path under test.
    void tearDown(TIDEComponentOPCServerTimer *device, TestForm *form)
    {
        switch (GetParam()) {
        case Teardown::Free:
            device->free();
            form->free();
            break;
        case Teardown::FormFreed:
            form->free();
            break;
        case Teardown::OwnerDeleted:
            delete form;
            break;
        }
    }

    qtest::TempDir temp;
    qtest::FakeRunContext run;
};

// Run under ThreadSanitizer as well: a device whose derived part went away under a worker's
// read shows there as a race on the object, and under AddressSanitizer as a use of freed memory.
TEST_P(PollingTeardown, StopsTheReadRoundBeforeAnyPartOfTheDeviceGoes)
{
    const auto classes = pollingClasses();
    ASSERT_GE(classes.size(), 2u);
    for (const QMetaObject *meta : classes) {
        SCOPED_TRACE(meta->className());
        for (int repeat = 0; repeat < 5; ++repeat) {
            auto *form = platform::createComponent<TestForm>(nullptr);
            TIDEComponentOPCServerTimer *device = pollingDevice(meta, form);
            QPointer<QObject> alive(device);
            if (device->ReadInMainThread() || !device->GetActive())
                qtest::spin(2);
            else
                ASSERT_TRUE(untilRoundRuns(device));
            tearDown(device, form);
            EXPECT_TRUE(alive.isNull());
        }
    }
}

// The same from inside the device's own change round: the free waits for the round to end.
TEST_P(PollingTeardown, FromInsideItsOwnChangeRoundWaitsForTheRoundToEnd)
{
    for (const QMetaObject *meta : pollingClasses()) {
        SCOPED_TRACE(meta->className());
        auto *form = platform::createComponent<TestForm>(nullptr);
        TIDEComponentOPCServerTimer *device = pollingDevice(meta, form);
        QPointer<QObject> alive(device);
        bool tornDown = false;
        device->GetOPCServer()->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &) {
            if (std::exchange(tornDown, true))
                return;
            tearDown(device, form);
            EXPECT_FALSE(alive.isNull()) << "freed under its own round";
        });
        // A board device without its board delivers no round: it is torn down from outside.
        if (!qtest::waitUntil([&] { return tornDown; }, 1500)) {
            tearDown(device, form);
            continue;
        }
        EXPECT_TRUE(qtest::waitUntil([&] { return alive.isNull(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths,
                         PollingTeardown,
                         ::testing::Values(Teardown::Free,
                                           Teardown::FormFreed,
                                           Teardown::OwnerDeleted),
                         teardownName);

// A control bound to the device frees the device from its change handler: the round that
// called it still walks the device's items after the handler returns.
TEST(FreeInARound, ABoundControlsChangeHandlerFreesTheDevice)
{
    qtest::TempDir temp;
    qtest::FakeRunContext run;
    run.runMode = true; // controls show values in a run only
    run.basePath = temp.path() + QLatin1Char('/');
    auto *form = platform::createComponent<TestForm>(nullptr);
    auto *edit = platform::createComponent<TMyEdit>(form);
    edit->setParent(form);
    edit->setTabStop(false);
    auto *device = platform::createComponent<TMyTestDevice>(form);
    device->WizardBuildOPCMap();
    TMyOPCItem *item = device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(
        QStringLiteral("Integer random"));
    ASSERT_NE(item, nullptr);
    item->SetActive(true);
    device->AddGUIItem(item, edit, QStringLiteral("Edit1"));
    QPointer<QObject> alive(device);
    int changes = 0;
    QObject::connect(edit, &TMyEdit::changed, edit, [&] {
        if (++changes == 1)
            device->free();
    });
    device->SetUpdateRate(1);
    device->SetActive(true);
    EXPECT_TRUE(qtest::waitUntil([&] { return alive.isNull(); }));
    EXPECT_EQ(form->componentCount(), 1);
    form->free();
}

} // namespace

#include "teardown_test.moc"
