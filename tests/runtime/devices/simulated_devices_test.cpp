/*
 * Checks the three simulated devices: their item catalogues, their palette hints, and what a read
 * or a write does to an item. expectCatalogue compares GetItemDefinitions row by row with expected
 * entries and fixed defaults. mapped builds a device's OPC map through the wizard and activates
 * every item of group 0, and itemOf looks items up there, so tests call ReadOPCItem directly
 * without polling. The SystemInformation fixture installs fixed memory figures for each test; the
 * last test reads the machine's own /proc/meminfo.
 */
#include "runtime/devices/MemoryStatus.h"
#include "runtime/devices/MyBigDevice.h"
#include "runtime/devices/MySystemInformation.h"
#include "runtime/devices/MyTestDevice.h"

#include "platform/core/PublishedProperties.h"
#include "platform/variant/OleDate.h"

#include "support/FakeRunContext.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using platform::Variant;
namespace vt = platform::vt;

namespace {

// One expected catalogue row: item id, variant type, access rights and unit text.
struct Entry
{
    const char *id;
    quint16 type;
    TAccessRights rights;
    const char *unit;
};

const TAccessRights R = accessRights({iaRead});
const TAccessRights RW = accessRights({iaRead, iaWrite});

void expectCatalogue(TIDEComponentOPCServerTimer *device, const std::vector<Entry> &expected)
{
    TItemDefinitionList list;
    device->GetItemDefinitions(list);
    // A size mismatch returns from the helper here, so the loop never indexes past either list.
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(list[i].ItemId, QString::fromLatin1(expected[i].id));
        EXPECT_EQ(list[i].opctypee, expected[i].type);
        EXPECT_EQ(list[i].opcarr, expected[i].rights);
        EXPECT_EQ(list[i].TheUnit, QString::fromLatin1(expected[i].unit));
        // Every definition, whatever the device, is an input pin with no description and no
        // engineering units.
        EXPECT_EQ(list[i].fPinmode, pmInput);
        EXPECT_EQ(list[i].Description, QString());
        EXPECT_EQ(list[i].EUType, kEUNone);
        EXPECT_TRUE(list[i].EUInfo.isEmpty());
    }
}

// A device with its catalogue as items, every item active.
template<class T>
T *mapped()
{
    auto *device = platform::createComponent<T>(nullptr);
    // The wizard creates group 0 from the catalogue, which the next line relies on; each item is
    // then activated because a read of an inactive item does nothing.
    device->WizardBuildOPCMap();
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < items->Count(); ++i)
        items->GetItem(i)->SetActive(true);
    return device;
}

TMyOPCItem *itemOf(TIDEComponentOPCServerTimer *device, const char *id)
{
    return device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(QString::fromLatin1(id));
}

TEST(SimulatedDevices, CataloguesAreAsPublished)
{
    qtest::FakeRunContext run;
    auto *test = platform::createComponent<TMyTestDevice>(nullptr);
    // Rows are listed in catalogue order, as expectCatalogue compares by index.
    expectCatalogue(test,
                    {{"Bool random", vt::Bool, R, ""},
                     {"Bool true", vt::Bool, R, ""},
                     {"Bool false", vt::Bool, R, ""},
                     {"Bool write", vt::Bool, RW, ""},
                     {"Integer random", vt::I4, R, ""},
                     {"Integer min", vt::I4, R, ""},
                     {"Integer max", vt::I4, R, ""},
                     {"Integer write", vt::I4, R, ""},
                     {"Latitude", vt::R8, R, ""},
                     {"Longitude", vt::R8, R, ""}});
    auto *system = platform::createComponent<TMySystemInformation>(nullptr);
    expectCatalogue(system,
                    {{"System Memory", vt::I4, R, "kBs"}, {"System Load", vt::I4, R, "kBs"}});
    auto *big = platform::createComponent<TMyBigDevice>(nullptr);
    TItemDefinitionList list;
    big->GetItemDefinitions(list);
    // 1001 items, item0 to item1000; both ends and a two-digit name are checked.
    ASSERT_EQ(list.size(), 1001u);
    EXPECT_EQ(list.front().ItemId, QStringLiteral("item0"));
    EXPECT_EQ(list[10].ItemId, QStringLiteral("item10"));
    EXPECT_EQ(list.back().ItemId, QStringLiteral("item1000"));
    EXPECT_EQ(list.back().opctypee, vt::I4);
    EXPECT_EQ(list.back().opcarr, R);
    for (TIDEComponentOPCServerTimer *d : {static_cast<TIDEComponentOPCServerTimer *>(test),
                                           static_cast<TIDEComponentOPCServerTimer *>(system),
                                           static_cast<TIDEComponentOPCServerTimer *>(big)}) {
        EXPECT_FALSE(d->IsRealOPCClient());
        // section with -1 keeps the text after the last "::", so a class named "ns::TMyBigDevice"
        // must report "TMyBigDevice".
        EXPECT_EQ(d->ServerName(),
                  QString::fromLatin1(d->metaObject()->className()).section(QLatin1String("::"), -1));
        d->free();
    }
}

TEST(SimulatedDevices, PaletteHints)
{
    // ownIdeHints returns the hint strings declared on the class itself, compared here verbatim.
    EXPECT_EQ(platform::ownIdeHints(&TMyTestDevice::staticMetaObject),
              QStringList{"A device for test pourpose. Drop in the form and double-click to "
                          "configure it"});
    EXPECT_EQ(platform::ownIdeHints(&TMyBigDevice::staticMetaObject),
              QStringList{"A device for test pourpose with a lot of measures. Drop in the form "
                          "and double-click to configure it"});
    EXPECT_EQ(platform::ownIdeHints(&TMySystemInformation::staticMetaObject),
              QStringList{"Monitor the the system memory and memory load."});
}

TEST(TestDevice, ReadsFixedAndBoundedValuesWithGoodQualityAndTheTime)
{
    qtest::FakeRunContext run;
    auto *device = mapped<TMyTestDevice>();
    const double before = platform::oleNow();
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < items->Count(); ++i)
        EXPECT_TRUE(device->ReadOPCItem(items->GetItem(i)));
    EXPECT_EQ(itemOf(device, "Bool true")->Value(), Variant(true));
    EXPECT_EQ(itemOf(device, "Bool false")->Value(), Variant(false));
    EXPECT_EQ(itemOf(device, "Bool write")->Value(), Variant(false));
    EXPECT_EQ(itemOf(device, "Integer write")->Value(), Variant(0));
    EXPECT_EQ(itemOf(device, "Integer min")->Value(), Variant(std::numeric_limits<int>::min()));
    EXPECT_EQ(itemOf(device, "Integer max")->Value(), Variant(std::numeric_limits<int>::max()));
    EXPECT_EQ(itemOf(device, "Bool random")->Value().type(), vt::Bool);
    // 200 reads sample the random items: latitude stays a whole number in [-179, 178], longitude
    // in [-61, 60], the integer in [0, INT_MAX).
    for (int n = 0; n < 200; ++n) {
        device->ReadOPCItem(itemOf(device, "Latitude"));
        device->ReadOPCItem(itemOf(device, "Longitude"));
        device->ReadOPCItem(itemOf(device, "Integer random"));
        const Variant lat = itemOf(device, "Latitude")->Value();
        const Variant lon = itemOf(device, "Longitude")->Value();
        const Variant random = itemOf(device, "Integer random")->Value();
        ASSERT_EQ(lat.type(), vt::R8);
        ASSERT_TRUE(lat.realValue() >= -179 && lat.realValue() <= 178);
        ASSERT_EQ(lat.realValue(), std::trunc(lat.realValue()));
        ASSERT_TRUE(lon.realValue() >= -61 && lon.realValue() <= 60);
        ASSERT_TRUE(random.signedValue() >= 0
                    && random.signedValue() < std::numeric_limits<int>::max());
    }
    EXPECT_EQ(itemOf(device, "Latitude")->Quality(), kQualityGood);
    // The timestamp is an OLE date no earlier than the one taken before the reads.
    EXPECT_GE(itemOf(device, "Latitude")->TimeStamp(), before);
    device->free();
}

TEST(TestDevice, AnInactiveItemIsNeverReadAndAnUnknownIdKeepsItsValue)
{
    qtest::FakeRunContext run;
    auto *device = mapped<TMyTestDevice>();
    TMyOPCItem *inactive = itemOf(device, "Bool true");
    inactive->SetActive(false);
    // A read of an inactive item returns false and leaves it untouched: empty value, timestamp 0.
    EXPECT_FALSE(device->ReadOPCItem(inactive));
    EXPECT_TRUE(inactive->Value().isEmpty());
    EXPECT_EQ(inactive->TimeStamp(), 0.0);

    TMyOPCItem *unknown = device->OPCGroups()->GetItem(0)->OPCItems()->AddItem(
        QStringLiteral("bool true")); // ids compare with case
    // Seeding value, bad quality and timestamp 1.0 makes the read's effect visible: an id the
    // device does not know keeps its value but gets good quality and a fresh timestamp.
    unknown->SetReading(Variant("kept"), kQualityBad, 1.0);
    EXPECT_TRUE(device->ReadOPCItem(unknown));
    EXPECT_EQ(unknown->Value(), Variant("kept"));
    EXPECT_EQ(unknown->Quality(), kQualityGood);
    EXPECT_GT(unknown->TimeStamp(), 1.0);
    device->free();
}

TEST(TestDevice, AWriteReportsTheTypeNamesOfTheOldAndTheNewValue)
{
    qtest::FakeRunContext run;
    for (bool bigDevice : {false, true}) {
        // Cleared on each pass so both device kinds are checked from index 0.
        run.reports.clear();
        TIDEComponentOPCServerTimer *device
            = bigDevice ? static_cast<TIDEComponentOPCServerTimer *>(mapped<TMyBigDevice>())
                        : static_cast<TIDEComponentOPCServerTimer *>(mapped<TMyTestDevice>());
        TMyOPCItem *item = itemOf(device, bigDevice ? "item0" : "Integer min");
        // Each write reports the type name of the current value, then that of the written one:
        // Empty and Double first, then, after the read stored an integer, Integer and Double.
        item->SendValueToDevice(Variant(12.5));
        device->ReadOPCItem(item);
        item->SendValueToDevice(Variant(12.5));
        ASSERT_EQ(run.reports.size(), 4u);
        EXPECT_EQ(run.reports[0].text, QStringLiteral("Empty"));
        EXPECT_EQ(run.reports[1].text, QStringLiteral("Double"));
        EXPECT_EQ(run.reports[2].text, QStringLiteral("Integer"));
        EXPECT_EQ(run.reports[3].text, QStringLiteral("Double"));
        EXPECT_NE(item->Value(), Variant(12.5)) << "the write changes no value";
        device->free();
    }
}

TEST(BigDevice, ReadsRandomIntegersBelowAThousandOfActiveItemsOnly)
{
    qtest::FakeRunContext run;
    auto *device = mapped<TMyBigDevice>();
    // The last item, read 200 times, always holds an I4 in [0, 1000).
    TMyOPCItem *item = itemOf(device, "item1000");
    for (int n = 0; n < 200; ++n) {
        ASSERT_TRUE(device->ReadOPCItem(item));
        const Variant v = item->Value();
        ASSERT_EQ(v.type(), vt::I4);
        ASSERT_TRUE(v.signedValue() >= 0 && v.signedValue() < 1000);
    }
    item->SetActive(false);
    EXPECT_FALSE(device->ReadOPCItem(item));
    device->free();
}

class SystemInformation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Total and available bytes; each reading below is one of these divided by 1024.
        setMemoryStatusProvider([] { return MemoryStatus{8589934592ull, 3221225472ull}; });
    }
    // An empty provider is set afterwards so the fixed figures do not reach later tests.
    void TearDown() override { setMemoryStatusProvider({}); }
    qtest::FakeRunContext run;
};

TEST_F(SystemInformation, ReportsWholeKibibytes)
{
    auto *device = mapped<TMySystemInformation>();
    EXPECT_TRUE(device->ReadOPCItem(itemOf(device, "System Memory")));
    EXPECT_TRUE(device->ReadOPCItem(itemOf(device, "System Load")));
    // 8589934592 / 1024 = 8388608 and 3221225472 / 1024 = 3145728, so System Load carries the
    // available figure.
    EXPECT_EQ(itemOf(device, "System Memory")->Value(), Variant(8388608));
    EXPECT_EQ(itemOf(device, "System Load")->Value(), Variant(3145728));
    EXPECT_EQ(itemOf(device, "System Load")->Quality(), kQualityGood);
    device->free();
}

TEST_F(SystemInformation, AnUnknownIdGetsATimeStampButIsNotReported)
{
    auto *device = mapped<TMySystemInformation>();
    TMyOPCItem *other = device->OPCGroups()->GetItem(0)->OPCItems()->AddItem(
        QStringLiteral("Swap"));
    // An id outside the catalogue reads false with bad quality, yet still gets a timestamp.
    EXPECT_FALSE(device->ReadOPCItem(other));
    EXPECT_GT(other->TimeStamp(), 0.0);
    EXPECT_EQ(other->Quality(), kQualityBad);
    device->free();
}

TEST(MemoryStatusOfThisMachine, ComesFromProcMeminfo)
{
    // Real figures vary, so only relations are checked: both positive, available not above total,
    // total a whole number of kibibytes.
    const MemoryStatus status = readProcMemInfo();
    EXPECT_GT(status.totalPhys, 0u);
    EXPECT_GT(status.availPhys, 0u);
    EXPECT_LE(status.availPhys, status.totalPhys);
    EXPECT_EQ(status.totalPhys % 1024, 0u);
}

} // namespace
