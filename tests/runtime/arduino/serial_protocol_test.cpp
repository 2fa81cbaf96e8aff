#include "ArduinoTestSupport.h"

#include "runtime/arduino/Serial.h"

#include "platform/core/FormatSettings.h"

#include <QThread>

#include <atomic>
#include <thread>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// A loaded test machine can hold the simulator or socat back for more than the 100 ms a read
// waits; tests of long frames make the link wait longer so such a pause does not end them.
class PatientLink : public TZELArduinoSerial
{
public:
    void waitSecondsForEachByte() { ComPort().settings().readTotalConstantMs = 2000; }
};

class SerialProtocol : public qtest::SerialBoardTest
{
protected:
    void SetUp() override
    {
        SerialBoardTest::SetUp();
        link.SetPort(hostPath());
        ASSERT_TRUE(link.Open());
    }
    // The error that ends a catalogue request; empty when none does.
    QString catalogueError(TItemDefinitionList &list)
    {
        try {
            link.GetOPCItemsMap(list);
        } catch (const ArduinoError &e) {
            return e.message();
        }
        return {};
    }
    PatientLink link;
};

struct ReplyCase
{
    const char *name;
    QByteArray bytes;
    QString text;
};

class ReplyLines : public SerialProtocol, public ::testing::WithParamInterface<ReplyCase>
{};

TEST_P(ReplyLines, AReplyBecomesTheTextUpToItsLineFeed)
{
    // The read ends at the line feed, or after the silence that cuts a reply short: a board
    // held back by a loaded machine must not cut it short before its time.
    link.waitSecondsForEachByte();
    board.setReply("temp", GetParam().bytes);
    EXPECT_EQ(link.readItemText(QStringLiteral("temp")), GetParam().text);
    ASSERT_TRUE(board.waitForCommands(1));
    EXPECT_EQ(board.commands(), QList<QByteArray>{"temp"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLines,
    ::testing::Values(
        ReplyCase{"CrLf", "23.5\r\n", QStringLiteral("23.5")},
        ReplyCase{"CrAndNulInsideAreDropped", QByteArray("2\0\r3\n", 5), QStringLiteral("23")},
        ReplyCase{"OnlyALineFeed", "\n", QString()},
        ReplyCase{"CutShortBySilence", "12", QStringLiteral("12")},
        ReplyCase{"Silence", "", QString()},
        ReplyCase{"BytesAbove127AreLatin1", "\xC8\xE9\n", QString::fromUtf16(u"\u00C8\u00E9")},
        ReplyCase{"TheLineEndsAtTheFirstLineFeed", "1\n2\n", QStringLiteral("1")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SerialProtocol, ALineThatStopsAtTheFrameReaderReportsWhetherItEnded)
{
    board.setReply("a", "5\n");
    board.setReply("b", "6");
    QString frame;
    link.SendOPCItemName(QStringLiteral("a"));
    EXPECT_TRUE(link.GetArduinoFrame(frame));
    EXPECT_EQ(frame, QStringLiteral("5"));
    link.SendOPCItemName(QStringLiteral("b"));
    EXPECT_FALSE(link.GetArduinoFrame(frame));
    EXPECT_EQ(frame, QStringLiteral("6"));
}

TEST_F(SerialProtocol, AStrayLineSentBeforeACommandIsNeverTakenForItsReply)
{
    board.sendUnasked("99\r\n");
    ASSERT_TRUE(pair.waitForBytesAtHost(4));
    board.setReply("temp", "21\r\n");
    EXPECT_EQ(link.readItemText(QStringLiteral("temp")), QStringLiteral("21"));
}

TEST_F(SerialProtocol, ABoardThatNeverEndsItsLineIsRefused)
{
    link.waitSecondsForEachByte();
    // One byte too many, so none is left on the line to spoil the next reply.
    board.setReply("noise", QByteArray(TZELArduinoSerial::kMaxReplyBytes + 1, 'x'));
    EXPECT_THROW(link.readItemText(QStringLiteral("noise")), ArduinoError);
    board.setReply("temp", "21\r\n");
    EXPECT_EQ(link.readItemText(QStringLiteral("temp")), QStringLiteral("21"));
}

TEST_F(SerialProtocol, WritesSendIdEqualsValueAndCrWithTheProcessDecimalSeparator)
{
    const QChar separator = platform::decimalSeparator();
    platform::setDecimalSeparator(QLatin1Char(','));
    EXPECT_TRUE(link.WriteOPCItemValue(QStringLiteral("level"), platform::Variant(3.5)));
    platform::setDecimalSeparator(separator);
    EXPECT_TRUE(link.WriteOPCItemValue(QStringLiteral("led"), platform::Variant(1)));
    EXPECT_TRUE(link.WriteOPCItemValue(QStringLiteral("name"), platform::Variant("abc")));
    EXPECT_TRUE(link.WriteOPCItemValue(QStringLiteral("nothing"), platform::Variant()));
    // Above U+00FF only the low byte travels: U+0141 goes as "A".
    EXPECT_TRUE(link.WriteOPCItemValue(QString::fromUtf16(u"x\u0141"), platform::Variant(2)));
    ASSERT_TRUE(board.waitForCommands(5));
    EXPECT_EQ(board.commands(), (QList<QByteArray>{"level=3,5", "led=1", "name=abc", "nothing=",
                                                   "xA=2"}));
}

TEST(SerialProtocolWithoutBoard, AWriteIsTrueEvenWithNoPortOpen)
{
    TZELArduinoSerial link;
    link.SetPort(QStringLiteral("/nonexistent/port"));
    EXPECT_FALSE(link.Open());
    EXPECT_TRUE(link.WriteOPCItemValue(QStringLiteral("led"), platform::Variant(1)));
    EXPECT_EQ(link.readItemText(QStringLiteral("led")), QString());
    EXPECT_FALSE(link.takeFailure().isEmpty());
}

TEST_F(SerialProtocol, IdsAndValuesThatWouldBreakTheLineAreRefusedAndNothingIsSent)
{
    const QString bad[] = {QStringLiteral("a\rb"), QStringLiteral("a\nb"), QString(QChar(0)),
                           // Their low bytes are LF and CR.
                           QString::fromUtf16(u"\u010A"), QString::fromUtf16(u"x\u010D")};
    for (const QString &text : bad) {
        EXPECT_THROW(link.readItemText(text), ArduinoError);
        EXPECT_THROW(link.WriteOPCItemValue(text, platform::Variant(1)), ArduinoError);
        EXPECT_THROW(link.WriteOPCItemValue(QStringLiteral("led"), platform::Variant(text)),
                     ArduinoError);
    }
    EXPECT_TRUE(link.WriteOPCItemValue(QStringLiteral("led"), platform::Variant(0)));
    // The line keeps the order of what was sent: had any refused command gone out, it would
    // have come before this last one.
    ASSERT_TRUE(board.waitForCommands(1));
    EXPECT_EQ(board.commands(), QList<QByteArray>{"led=0"});
}

struct CatalogueCase
{
    const char *name;
    QByteArray frame;
    std::vector<TItemDefinition> entries;
};

TItemDefinition entry(const char *name, TAccessRights rights, quint16 type)
{
    return arduinoItemDefinition(QString::fromLatin1(name), rights, type);
}

constexpr TAccessRights R = accessRights({iaRead});
constexpr TAccessRights W = accessRights({iaWrite});
constexpr TAccessRights RW = accessRights({iaRead, iaWrite});

class Catalogues : public SerialProtocol, public ::testing::WithParamInterface<CatalogueCase>
{};

TEST_P(Catalogues, TheFrameGivesItsEntriesInOrder)
{
    board.setCatalogue(GetParam().frame);
    TItemDefinitionList list;
    link.GetOPCItemsMap(list);
    EXPECT_EQ(board.commands(), QList<QByteArray>{""});
    const auto &expected = GetParam().entries;
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].ItemId, expected[i].ItemId) << i;
        EXPECT_EQ(list[i].opcarr, expected[i].opcarr) << i;
        EXPECT_EQ(list[i].opctypee, expected[i].opctypee) << i;
        EXPECT_EQ(list[i].fPinmode, pmUnknown);
        EXPECT_TRUE(list[i].Description.isEmpty() && list[i].TheUnit.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Catalogues,
    ::testing::Values(
        CatalogueCase{"TwoItems", "<0,temp,0,3,led,2,0>\r\n",
                      {entry("temp", R, 5), entry("led", RW, 11)}},
        CatalogueCase{"WriteOnlyAndByte", "<0,pwm,1,1>", {entry("pwm", W, 17)}},
        CatalogueCase{"Empty", "<0>\r\n", {}},
        CatalogueCase{"BytesBeforeTheFrameAndItsZeroAreIgnored", "xx<10,a,0,1>",
                      {entry("a", R, 17)}},
        CatalogueCase{"AccessIsAWholeText", "<0,a,3,2,b,,2,c, 0,2,d,00,2>",
                      {entry("a", 0, 3), entry("b", 0, 3), entry("c", 0, 3), entry("d", 0, 3)}},
        CatalogueCase{"UnknownTypeNumbers", "<0,a,0,7,b,0,-1,c,0,$3>",
                      {entry("a", R, 0), entry("b", R, 0), entry("c", R, 5)}},
        CatalogueCase{"ACommaBeforeTheBracket", "<0,a,0,1,>", {entry("a", R, 17)}},
        CatalogueCase{"NamesHoldAnyByteButAComma", "<0,<x>,0,0,\xE9,2,2>",
                      {entry("<x>", R, 11), entry("\xE9", RW, 3)}},
        CatalogueCase{"SilenceEndsAnUnfinishedFrame", "<0,a,0,1,b,0", {entry("a", R, 17)}},
        CatalogueCase{"NoAnswer", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SerialProtocol, ATypeThatIsNoWholeNumberFailsTheRequestKeepingEarlierEntries)
{
    board.setCatalogue("<0,a,0,1,b,0,x,c,0,2>");
    TItemDefinitionList list;
    EXPECT_EQ(catalogueError(list), QStringLiteral("'x' is not a valid integer value"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ItemId, QStringLiteral("a"));
}

TEST_F(SerialProtocol, ACatalogueThatNeverEndsIsGivenUp)
{
    link.waitSecondsForEachByte();
    board.setCatalogue("<0" + QByteArray(TZELArduinoSerial::kMaxCatalogueBytes, 'n'));
    TItemDefinitionList list;
    EXPECT_THROW(link.GetOPCItemsMap(list), ArduinoError);
    EXPECT_TRUE(list.empty());
}

// Each byte comes well inside the read time-out and the bytes stay below the limit, so only
// the time taken can end the request; without that it would run on for seconds and then end
// in silence with entry "a".
TEST_F(SerialProtocol, ACatalogueTrickledForTooLongIsGivenUp)
{
    link.waitSecondsForEachByte();
    link.setCatalogueTimeLimit(300);
    board.setLineRate(1000);
    board.setCatalogue("<0,a,0,1,b" + QByteArray(3000, 'n'));
    TItemDefinitionList list;
    EXPECT_EQ(catalogueError(list), QStringLiteral("The board's item list did not end"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ItemId, QStringLiteral("a"));
}

// The host gave up while the board still had most of a long reply to send and the line is
// full: the simulator must still stop, or the test's end waits on it for ever.
TEST_F(SerialProtocol, ABoardStillSendingOnAFullLineStopsWithTheTest)
{
    board.setReply("flood", QByteArray(1 << 20, 'x'));
    EXPECT_THROW(link.readItemText(QStringLiteral("flood")), ArduinoError);
    link.Close();
    board.stop();
}

TEST_F(SerialProtocol, TheByteAfterTheClosingBracketIsTakenAndTheRestIsClearedByTheNextCommand)
{
    board.setCatalogue("<0,a,0,1>\r\n");
    board.setValue("a", "4");
    TItemDefinitionList list;
    link.GetOPCItemsMap(list);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(link.readItemText(QStringLiteral("a")), QStringLiteral("4"));
}

// On a slow line the list's closing LF comes after the next command cleared the input, just
// before that command's reply: it ends no reply.
TEST_F(SerialProtocol, AListsLineFeedArrivingAfterTheNextCommandIsNotTakenForItsReply)
{
    board.setCatalogue("<0,a,0,1>\r");
    board.setReply("a", "\n4\r\n");
    TItemDefinitionList list;
    link.GetOPCItemsMap(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(link.readItemText(QStringLiteral("a")), QStringLiteral("4"));
    EXPECT_EQ(link.readItemText(QStringLiteral("a")), QString()) << "owed once only";
}

// A write from the main thread while a read waits for its reply must not take that reply
// (its clearing of the buffers would drop it) nor cut into the read's command.
TEST_F(SerialProtocol, WritesFromAnotherThreadNeverTakeTheReplyOfARead)
{
    link.waitSecondsForEachByte();
    board.setValue("a", "1234567890");
    board.setLineRate(5000); // a reply takes a few milliseconds, as on a line
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        for (int i = 0; i < 40; ++i) {
            if (link.readItemText(QStringLiteral("a")) != QLatin1String("1234567890"))
                ++wrong;
            QThread::usleep(300);
        }
        done = true;
    });
    int writes = 0;
    while (!done) {
        link.WriteOPCItemValue(QStringLiteral("b"), platform::Variant(writes++));
        QThread::usleep(200);
    }
    reader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(writes, 10);
    for (const QByteArray &command : board.commands())
        EXPECT_TRUE(command == "a" || command.startsWith("b=")) << command.constData();
}

} // namespace
