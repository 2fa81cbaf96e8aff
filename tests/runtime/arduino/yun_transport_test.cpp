/*
 * Checks the HTTP transport that reads single items and the item catalogue from a board under the
 * /arduino/ path. A read requests the item's id as one path segment, then takes "V" from the JSON
 * object in the reply as the item's value, or marks the item's quality bad when the reply cannot
 * give one. Failures of the request itself, a reply without "V", a reply that is too long, a
 * server text that would change the address, a time-out or an abort all raise ArduinoError. The
 * catalogue comes from the "M" array, whose objects give "I", "R" and "T" for each entry. The
 * fixture owns one string-typed item that each test reads into.
 */
#include "runtime/arduino/Yun.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/core/Component.h"
#include "platform/core/FormatSettings.h"

#include "support/HttpBoard.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class YunTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(http.start());
        yun.SetServer(QStringLiteral("127.0.0.1"));
        yun.SetPort(QString::number(http.port()));
        // The fixture owns the item; item is the plain pointer the tests pass to the transport.
        owned = std::make_unique<TMyOPCItem>();
        item = owned.get();
        item->SetItemID(QStringLiteral("temp"));
        // BStr keeps the reply's text as the item shows it, so ValueStr can be compared directly.
        item->SetCanonicalDatatype(platform::vt::BStr);
    }
    qtest::HttpBoard http;
    TZELArduinoYun yun;
    std::unique_ptr<TMyOPCItem> owned;
    TMyOPCItem *item = nullptr;
};

TEST(YunUrls, TheBaseHasAnEmptyPortUntilOneIsSetAndTheBridgePath)
{
    TZELArduinoYun yun;
    EXPECT_EQ(yun.GetServer(), QString());
    yun.SetServer(QStringLiteral("192.168.1.20"));
    EXPECT_EQ(yun.BaseURL(), QStringLiteral("http://192.168.1.20:/arduino/"));
    yun.SetPort(QStringLiteral("8080"));
    EXPECT_EQ(yun.BaseURL(), QStringLiteral("http://192.168.1.20:8080/arduino/"));
}

TEST_F(YunTransport, AnItemIsAskedForUnderTheBridgePathWithItsIdAsOneEncodedSegment)
{
    http.setJson("/arduino/temp", R"({"V":1})");
    EXPECT_TRUE(yun.ReadOPCItemValue(item));
    // Space, slash and question mark are percent-encoded, so "../" cannot climb paths and "?"
    // cannot start a query; the board has no such path and answers 404.
    item->SetItemID(QStringLiteral("a b/../c?d"));
    EXPECT_THROW(yun.ReadOPCItemValue(item), ArduinoError); // 404 from the board
    // The 404 request still reached the board, so both targets are recorded.
    ASSERT_EQ(http.targets().size(), 2);
    EXPECT_EQ(http.targets()[0], QByteArray("/arduino/temp"));
    EXPECT_EQ(http.targets()[1], QByteArray("/arduino/a%20b%2F..%2Fc%3Fd"));
    // The Host header carries the address together with the server's port.
    EXPECT_EQ(http.hosts()[0], "127.0.0.1:" + QByteArray::number(http.port()));
}

struct ValueCase
{
    const char *name;
    QByteArray body;
    // The expected quality afterwards; kQualityBad means the value and timestamp stay as they were
    // before the read.
    int quality;
    QString value; // the text the item holds afterwards
};

class YunValues : public YunTransport, public ::testing::WithParamInterface<ValueCase>
{};

TEST_P(YunValues, TheReplyBecomesTheItemsValueOrABadQuality)
{
    // A known value and timestamp 1.0, so a rejected reply can be seen to leave both unchanged.
    item->SetReading(platform::Variant("before"), kQualityGood, 1.0);
    http.setJson("/arduino/temp", GetParam().body);
    // An unusable body still returns true; it shows only as a bad quality.
    EXPECT_TRUE(yun.ReadOPCItemValue(item));
    EXPECT_EQ(item->Quality(), GetParam().quality);
    EXPECT_EQ(item->ValueStr(), GetParam().value);
    if (GetParam().quality == kQualityBad) {
        EXPECT_EQ(item->TimeStamp(), 1.0);
    }
}

// Extra keys are ignored, true becomes "true", and the bytes 0xE9 are read as Latin-1. A null, an
// array, a non-object or HTML body, and 5000 nested brackets all give bad quality.
INSTANTIATE_TEST_SUITE_P(
    Cases, YunValues,
    ::testing::Values(
        ValueCase{"Number", R"({"V":21.5})", kQualityGood, QStringLiteral("21.5")},
        ValueCase{"WholeNumber", R"({"V":7,"X":1})", kQualityGood, QStringLiteral("7")},
        ValueCase{"String", R"({"V":"on"})", kQualityGood, QStringLiteral("on")},
        ValueCase{"Boolean", R"({"V":true})", kQualityGood, QStringLiteral("true")},
        ValueCase{"Latin1Reply", "{\"V\":\"\xE9t\xE9\"}", kQualityGood,
                  QString::fromUtf16(u"\u00E9t\u00E9")},
        ValueCase{"Null", R"({"V":null})", kQualityBad, QStringLiteral("before")},
        ValueCase{"Array", R"({"V":[1]})", kQualityBad, QStringLiteral("before")},
        ValueCase{"AnErrorPageWithSuccessStatus", "<html>oops</html>", kQualityBad,
                  QStringLiteral("before")},
        ValueCase{"NotAnObject", "[1,2]", kQualityBad, QStringLiteral("before")},
        ValueCase{"TooDeep", QByteArray(5000, '[') + QByteArray(5000, ']'), kQualityBad,
                  QStringLiteral("before")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(YunTransport, ANumberKeepsItsValueWhereTheDecimalSeparatorIsAComma)
{
    const QChar separator = platform::decimalSeparator();
    platform::setDecimalSeparator(QLatin1Char(','));
    item->SetCanonicalDatatype(platform::vt::R8);
    http.setJson("/arduino/temp", R"({"V":21.5})");
    yun.ReadOPCItemValue(item);
    // Restored right after the read, so later tests get the process's own separator back.
    platform::setDecimalSeparator(separator);
    EXPECT_EQ(item->Value(), platform::Variant(21.5));
    EXPECT_EQ(item->Quality(), kQualityGood);
}

TEST_F(YunTransport, FailedRequestsAndAReplyWithoutVRaise)
{
    // Key names are case-sensitive: "v" counts as no "V", which raises, unlike a "V" of null,
    // which only marks the item bad.
    http.setJson("/arduino/temp", R"({"v":1})");
    EXPECT_THROW(yun.ReadOPCItemValue(item), ArduinoError);
    // Status 500 raises even though the body is valid.
    http.setReply("/arduino/temp", {500, R"({"V":1})"});
    EXPECT_THROW(yun.ReadOPCItemValue(item), ArduinoError);
    TZELArduinoYun closed;
    closed.SetServer(QStringLiteral("127.0.0.1"));
    closed.SetPort(QString::number(qtest::HttpBoard::closedPort()));
    EXPECT_THROW(closed.ReadOPCItemValue(item), ArduinoError);
    TZELArduinoYun noServer;
    // With no server set, the read raises as well.
    EXPECT_THROW(noServer.ReadOPCItemValue(item), ArduinoError);
}

// A board (or whatever answers in its place) that sends megabytes: the request ends once the
// reply passes the limit, saying so, and the item keeps its value; a long reply within the
// limit is read whole.
TEST_F(YunTransport, AReplyPastTheLimitFailsTheRequestAndOneWithinIsReadWhole)
{
    // The 16 bytes spare cover the 8 that wrap the text in {"V":"…"}, so the whole body is limit −
    // 8 bytes and within the limit.
    const QByteArray within(TZELArduinoEthernet::kMaxReplyBytes - 16, 'y');
    http.setJson("/arduino/temp", "{\"V\":\"" + within + "\"}");
    yun.ReadOPCItemValue(item);
    EXPECT_EQ(item->ValueStr().size(), within.size());

    // 50 MB passes the limit; the message says so and the item keeps the text from the earlier
    // read.
    http.setJson("/arduino/temp", "{\"V\":\"" + QByteArray(50 * 1024 * 1024, 'z') + "\"}");
    try {
        yun.ReadOPCItemValue(item);
        ADD_FAILURE() << "a reply of 50 MB was taken";
    } catch (const ArduinoError &e) {
        EXPECT_TRUE(e.message().contains("longer than")) << e.message().toStdString();
    }
    EXPECT_EQ(item->ValueStr().size(), within.size());
}

TEST_F(YunTransport, AServerTextThatWouldChangeTheAddressIsRefused)
{
    http.setJson("/arduino/temp", R"({"V":1})");
    // A path, user info, a port or a space in the server text is refused; the empty target list
    // shows that no request was ever sent.
    for (const char *server : {"127.0.0.1/evil?", "user@127.0.0.1", "127.0.0.1:80", "a b"}) {
        yun.SetServer(QString::fromLatin1(server));
        EXPECT_THROW(yun.ReadOPCItemValue(item), ArduinoError) << server;
    }
    EXPECT_TRUE(http.targets().isEmpty());
}

TEST_F(YunTransport, ABoardThatDoesNotAnswerInTimeOrIsAbortedFailsTheRequest)
{
    http.setReply("/arduino/temp", {200, R"({"V":1})", 3000});
    yun.setTimeouts(1000, 300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(yun.ReadOPCItemValue(item), ArduinoError);
    EXPECT_LT(clock.elapsed(), 2500);
    // With the second time-out raised to 10000, only the abort can end this request within 2500
    // ms.
    yun.setTimeouts(1000, 10000);
    yun.setAborting(true);
    clock.restart();
    EXPECT_THROW(yun.ReadOPCItemValue(item), ArduinoError);
    EXPECT_LT(clock.elapsed(), 2500);
}

struct MapCase
{
    const char *name;
    QByteArray body;
    int status;
    std::vector<std::tuple<QString, TAccessRights, quint16>> entries;
    // Whether GetOPCItemsMap is expected to raise; the list is checked either way.
    bool fails;
};

class YunCatalogues : public YunTransport, public ::testing::WithParamInterface<MapCase>
{};

TEST_P(YunCatalogues, TheItemsMapGivesEntriesOrNothing)
{
    http.setReply("/arduino/itemsmap", {GetParam().status, GetParam().body});
    TItemDefinitionList list;
    if (GetParam().fails)
        EXPECT_THROW(yun.GetOPCItemsMap(list), ArduinoError);
    else
        yun.GetOPCItemsMap(list);
    // Entries parsed before a failure stay in the list.
    ASSERT_EQ(list.size(), GetParam().entries.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].ItemId, std::get<0>(GetParam().entries[i]));
        EXPECT_EQ(list[i].opcarr, std::get<1>(GetParam().entries[i]));
        EXPECT_EQ(list[i].opctypee, std::get<2>(GetParam().entries[i]));
    }
}

constexpr TAccessRights R = accessRights({iaRead});
constexpr TAccessRights RW = accessRights({iaRead, iaWrite});

// An unknown access code such as 5 gives no rights, and an unknown type such as 9 gives 0, for
// that entry only. A missing "T" or a non-whole "R" raises. Bodies that are not JSON, lack an "M"
// array or come with an HTTP error give an empty list without raising.
INSTANTIATE_TEST_SUITE_P(
    Cases, YunCatalogues,
    ::testing::Values(
        MapCase{"TwoItems",
                R"({"M":[{"I":"temp","R":0,"T":3},{"I":"led","R":2,"T":0}]})", 200,
                {{QStringLiteral("temp"), R, 5}, {QStringLiteral("led"), RW, 11}}, false},
        MapCase{"UnknownCodesAreEachElementsOwn",
                R"({"M":[{"I":"a","R":5,"T":9},{"I":"b","R":0,"T":1}]})", 200,
                {{QStringLiteral("a"), 0, 0}, {QStringLiteral("b"), R, 17}}, false},
        MapCase{"AMissingTypeFailsKeepingEarlierEntries",
                R"({"M":[{"I":"a","R":0,"T":2},{"I":"b","R":0}]})", 200,
                {{QStringLiteral("a"), R, 3}}, true},
        MapCase{"ANonWholeAccessFails", R"({"M":[{"I":"a","R":0.5,"T":2}]})", 200, {}, true},
        MapCase{"NoM", R"({"X":[]})", 200, {}, false},
        MapCase{"MNotAnArray", R"({"M":{}})", 200, {}, false},
        MapCase{"NotJson", "garbage", 200, {}, false},
        MapCase{"HttpError", R"({"M":[{"I":"a","R":0,"T":2}]})", 404, {}, false},
        MapCase{"EmptyBody", "", 200, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Unlike an item read on a closed port, which raises, an unreachable board here only gives an
// empty catalogue.
TEST(YunCatalogue, AnUnreachableBoardHasAnEmptyCatalogueAndNoError)
{
    TZELArduinoYun yun;
    yun.SetServer(QStringLiteral("127.0.0.1"));
    yun.SetPort(QString::number(qtest::HttpBoard::closedPort()));
    TItemDefinitionList list;
    EXPECT_NO_THROW(yun.GetOPCItemsMap(list));
    EXPECT_TRUE(list.empty());
}

} // namespace
