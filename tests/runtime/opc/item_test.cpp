/*
 * Tests one item of a recording device: conversion of written values to its canonical type, the
 * Active, IsActive and ToDB flags, readings set as a whole, copying a catalogue entry, and writes
 * sent to the device. The fixture builds group g holding item a and keeps a pointer to that item,
 * which belongs to the device and is valid only until TearDown frees it. Value rules come from a
 * table in which each case writes a previous value and then a given one, so a refused conversion
 * shows as the previous value staying.
 */
#include "runtime/opc/Group.h"
#include "runtime/opc/Item.h"

#include "platform/variant/VariantText.h"

#include "support/FakeRunContext.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;
namespace vt = platform::vt;

namespace {

class ItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = platform::createComponent<qtest::RecordingDevice>(nullptr);
        device->addGroup(QStringLiteral("g"), {QStringLiteral("a")});
        item = device->item(QStringLiteral("g"), QStringLiteral("a"));
    }
    void TearDown() override { device->free(); }

    qtest::FakeRunContext run;
    qtest::RecordingDevice *device = nullptr;
    TMyOPCItem *item = nullptr;
};

// type is the canonical datatype set before both writes, and previous is written first so a case
// can show whether a failed conversion keeps it.
struct ValueCase
{
    const char *rule;
    int type;
    Variant previous;
    Variant given;
    Variant expected;
};

// Prints only the rule text, so failing cases are named by their rule.
void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.rule;
}

class ItemValue : public ItemTest, public ::testing::WithParamInterface<ValueCase>
{};

TEST_P(ItemValue, IsConvertedToTheCanonicalTypeOrKeepsThePreviousValue)
{
    const ValueCase &c = GetParam();
    item->SetCanonicalDatatype(c.type);
    item->SetValue(c.previous);
    item->SetValue(c.given);
    // The streamed text shows the actual value when it differs.
    EXPECT_EQ(item->Value(), c.expected) << platform::valueStr(item->Value()).toStdString();
}

// Worked cases: 300 lies outside the UI1 range of 0 to 255, so 7 stays, now held as a UI1. Under
// type 999 even 42 leaves the value empty, while under type Empty the text "x" is stored as given.
INSTANTIATE_TEST_SUITE_P(
    Rules,
    ItemValue,
    ::testing::Values(
        ValueCase{"digits become an integer", vt::I4, Variant(7), Variant("42"), Variant(42)},
        ValueCase{"no number keeps the value", vt::I4, Variant(7), Variant("forty"), Variant(7)},
        ValueCase{"out of range keeps the value",
                  vt::UI1,
                  Variant(7),
                  Variant(300),
                  Variant::fromUI1(7)},
        ValueCase{"zero becomes false", vt::Bool, Variant(true), Variant(0), Variant(false)},
        ValueCase{"whole number becomes a double", vt::R8, Variant(), Variant(-179), Variant(-179.0)},
        ValueCase{"decimal text of memory", vt::I4, Variant(), Variant("8388608"), Variant(8388608)},
        ValueCase{"type 0 takes values as they come",
                  vt::Empty,
                  Variant(),
                  Variant("x"),
                  Variant("x")},
        ValueCase{"an unknown type converts nothing", 999, Variant(), Variant(42), Variant()}));

TEST_F(ItemTest, ANewItemIsActiveNotToDBAndHasNoReading)
{
    EXPECT_TRUE(item->Active());
    // A new item has both flags true, an empty Value and a null ValueStr.
    EXPECT_TRUE(item->IsActive());
    EXPECT_FALSE(item->ToDB());
    EXPECT_TRUE(item->Value().isEmpty());
    EXPECT_EQ(item->ValueStr(), QString());
}

TEST_F(ItemTest, BooleanValueFollowsTheConversionRules)
{
    // Under I4, 1 reads as true and 0 as false.
    item->SetCanonicalDatatype(vt::I4);
    item->SetValue(Variant(1));
    EXPECT_TRUE(item->BooleanValue());
    item->SetValue(Variant(0));
    EXPECT_FALSE(item->BooleanValue());
}

TEST_F(ItemTest, ToDBSwitchesIsActiveOnButNeverOff)
{
    item->SetIsActive(false);
    // Setting ToDB forces IsActive on; clearing ToDB afterwards leaves it on.
    item->SetToDB(true);
    EXPECT_TRUE(item->IsActive());
    item->SetToDB(false);
    EXPECT_TRUE(item->IsActive());
}

TEST_F(ItemTest, ActiveOfAPolledDeviceIsTheItemsOwnFlag)
{
    // For the default polled device, SetActive changes only Active and leaves IsActive true. With
    // realClient set, as in the next test, both report the same flag.
    item->SetActive(false);
    EXPECT_FALSE(item->Active());
    EXPECT_TRUE(item->IsActive());
}

TEST_F(ItemTest, ActiveOfARealServerIsIsActive)
{
    device->realClient = true;
    item->SetActive(false);
    EXPECT_FALSE(item->IsActive());
    EXPECT_FALSE(item->Active());
}

TEST_F(ItemTest, SetReadingSetsValueQualityAndTimeTogether)
{
    item->SetCanonicalDatatype(vt::I4);
    item->SetReading(Variant(5), kQualityGood, 45000.5);
    // Reading returns value, quality and time stamp together as one copy.
    const TItemReading reading = item->Reading();
    EXPECT_EQ(reading.value, Variant(5));
    EXPECT_EQ(reading.quality, kQualityGood);
    EXPECT_DOUBLE_EQ(reading.timeStamp, 45000.5);
    // A value that does not convert keeps the old one; quality and time are still the read's.
    item->SetReading(Variant("n/a"), kQualityBad, 45001.0);
    EXPECT_EQ(item->Value(), Variant(5));
    EXPECT_EQ(item->Quality(), kQualityBad);
    EXPECT_DOUBLE_EQ(item->TimeStamp(), 45001.0);
}

TEST_F(ItemTest, CatalogueEntryIsCopiedAndAnUnknownEUTypeBecomesNone)
{
    TItemDefinition definition;
    definition.ItemId = QStringLiteral("Temp");
    definition.opctypee = vt::R8;
    definition.opcarr = accessRights({iaRead, iaWrite});
    definition.Description = QStringLiteral("Boiler");
    definition.TheUnit = QStringLiteral("C");
    definition.fPinmode = pmServo;
    // 7 is treated as an unknown engineering-unit type and becomes kEUNone, while EUInfo is copied
    // as given.
    definition.EUType = 7;
    definition.EUInfo = Variant::array(vt::R8, {Variant(0.0), Variant(100.0)});
    item->SetPropertiesByItemDefinition(definition);
    EXPECT_EQ(item->ItemID(), QStringLiteral("Temp"));
    EXPECT_EQ(item->CanonicalDatatype(), vt::R8);
    EXPECT_EQ(item->Description(), QStringLiteral("Boiler"));
    EXPECT_EQ(item->TheUnit(), QStringLiteral("C"));
    EXPECT_EQ(item->PinMode, pmServo);
    EXPECT_EQ(item->EUType(), kEUNone);
    EXPECT_EQ(item->EUInfo(), definition.EUInfo);
}

TEST_F(ItemTest, ACatalogueEntryOfUnknownTypeGivesAnItemThatKeepsItsValue)
{
    TItemDefinition definition;
    definition.ItemId = QStringLiteral("Odd");
    definition.opctypee = 999;
    item->SetPropertiesByItemDefinition(definition);
    // Under canonical type 999 no value converts, so Value stays empty while quality is still
    // taken from the reading.
    item->SetReading(Variant(42), kQualityGood, 1.0);
    EXPECT_TRUE(item->Value().isEmpty());
    EXPECT_EQ(item->Quality(), kQualityGood);
    // varTypeName renders the unknown type number as this text.
    EXPECT_EQ(platform::varTypeName(quint16(item->CanonicalDatatype())), QStringLiteral("$03E7"));
}

TEST_F(ItemTest, SendValueToDeviceReachesTheSenderRoleAndLeavesTheValue)
{
    item->SetCanonicalDatatype(vt::I4);
    item->SetValue(Variant(1));
    // The raw 12.5 goes to the device's sender role, which records it in written; the item's own
    // value stays 1.
    item->SendValueToDevice(Variant(12.5));
    ASSERT_EQ(device->written.size(), 1u);
    EXPECT_EQ(device->written[0].first, item);
    EXPECT_EQ(device->written[0].second, Variant(12.5));
    EXPECT_EQ(item->Value(), Variant(1));
}

TEST(ItemWithoutSender, SendValueToDeviceDropsTheValueSilently)
{
    qtest::FakeRunContext run;
    // ReceivingOnlyDevice has no sender role, so the value goes nowhere, Value stays empty and the
    // run context gets no report.
    auto *device = platform::createComponent<qtest::ReceivingOnlyDevice>(nullptr);
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a")});
    TMyOPCItem *item = device->item(QStringLiteral("g"), QStringLiteral("a"));
    item->SendValueToDevice(Variant(3));
    EXPECT_TRUE(item->Value().isEmpty());
    EXPECT_EQ(item->Device(), nullptr); // no IZELCustomDevice role either
    EXPECT_TRUE(run.reports.empty());
    device->free();
}

} // namespace
