/*
 * Tests the life cycle of TZELIDEComponent through the subclass TestDevice. The tests cover which
 * run operations it reports in run mode and at design time, the rtinfo folder it creates under the
 * project's base path on loading, and the ids it draws on creation. FakeRunContext supplies
 * runMode and basePath and records reports. TempDir gives a folder for basePath, so each test's
 * folders stay apart.
 */
#include "runtime/component/MyIDEComponent.h"

#include "support/FakeRunContext.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

using namespace quenvaris::runtime;
using quenvaris::platform::createComponent;
using quenvaris::platform::TComponent;
using quenvaris::testing::FakeRunContext;
using quenvaris::testing::TempDir;

namespace {

class TestDevice : public TZELIDEComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE TestDevice() = default;

protected:
    // Calls MyBeforeDestroy ahead of the base step. In both modes the expected reports put
    // ropComponentForceDestroy before any other destruction report.
    void beforeDestruction() override
    {
        MyBeforeDestroy();
        TZELIDEComponent::beforeDestruction();
    }
};

// Reduces the recorded reports to their operations, so a whole sequence can be compared in one
// check.
std::vector<TRunOperation> operations(const FakeRunContext &run)
{
    std::vector<TRunOperation> result;
    for (const auto &r : run.reports)
        result.push_back(r.operation);
    return result;
}

} // namespace

TEST(IDEComponent, InARunReportsItsLifeCycleWithItsRealClass)
{
    FakeRunContext run;
    run.runMode = true;
    auto *owner = createComponent<TComponent>(nullptr);
    auto *device = createComponent<TestDevice>(owner);
    device->setName(QStringLiteral("Dev1"));
    device->SetNotifyInformation(QStringLiteral("Connected"));
    // Freeing the owner also frees the device, which gives the three destruction reports.
    owner->free();
    const std::vector<TRunOperation> expected{ropComponentCreating,
                                              ropComponentCreated,
                                              ropMessage,
                                              ropComponentForceDestroy,
                                              ropComponentDestroying,
                                              ropComponentDestroyed};
    EXPECT_EQ(operations(run), expected);
    // Every report, the first one made during construction included, names the concrete class
    // TestDevice.
    for (const auto &r : run.reports)
        EXPECT_EQ(r.className, "TestDevice");
    EXPECT_TRUE(run.reports[0].name.isEmpty()); // not yet named, not yet owned
}

TEST(IDEComponent, AtDesignTimeOnlyTheForcedDestructionIsReported)
{
    FakeRunContext run;
    TempDir dir;
    // A trailing slash is needed because runtimeFolder appends "rtinfo/..." directly to basePath,
    // as checked below.
    run.basePath = dir.path() + QLatin1Char('/');
    auto *device = createComponent<TestDevice>(nullptr);
    device->beginLoading();
    device->loaded();
    device->free();
    EXPECT_EQ(operations(run), std::vector<TRunOperation>{ropComponentForceDestroy});
    // Outside run mode, loading creates no rtinfo folder.
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("rtinfo"))).exists());
}

TEST(IDEComponent, LoadingInARunCreatesTheRunTimeFolderUnderTheProject)
{
    FakeRunContext run;
    TempDir dir;
    run.basePath = dir.path() + QLatin1Char('/');
    run.runMode = true;
    auto *device = createComponent<TestDevice>(nullptr);
    device->setGUIDSource(0);
    device->beginLoading();
    device->loaded();
    // The id is read only after loading, and the folder created during loading is named by it.
    const int id = device->GetGUIDSource();
    EXPECT_EQ(device->GetGUIDSource(), id) << "the id stays once drawn";
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("rtinfo/%1").arg(id))).exists());
    EXPECT_EQ(device->runtimeFolder(), run.basePath + QStringLiteral("rtinfo/%1/").arg(id));
    // Setting the id changes the folder path at once, for example -42 gives ".../rtinfo/-42/".
    device->setGUIDSource(-42);
    EXPECT_TRUE(device->runtimeFolder().endsWith(QStringLiteral("rtinfo/-42/")));
    device->free();
}

TEST(IDEComponent, IdsDrawnInOneClockTickDiffer)
{
    std::set<int> ids;
    std::vector<TestDevice *> devices;
    // 200 devices are created back to back; the set keeps only distinct ids, so equal sizes mean
    // that no id repeats.
    for (int i = 0; i < 200; ++i) {
        devices.push_back(createComponent<TestDevice>(nullptr));
        ids.insert(devices.back()->GetGUIDSource());
    }
    EXPECT_EQ(ids.size(), devices.size());
    for (int id : ids) {
        EXPECT_GE(id, 0);
        // Ids lie in 0 to 2147483646, one below the largest int.
        EXPECT_LE(id, 2147483646);
    }
    for (auto *d : devices)
        d->free();
}

#include "ide_component_test.moc"
