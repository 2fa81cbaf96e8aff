#include "studio/LogTree.h"

#include "support/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace quenvaris::runtime;
using namespace quenvaris::studio;

namespace {

// A reporting object as the run's components are: its status answers for it.
class Reporter : public QObject, public IExposeInternalComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IExposeInternalComponent)

public:
    Reporter() : status(this) {}
    QObject *GetInternalComponent() override { return this; }
    IIDEComponentStatus *report(TRunOperation operation, const QString &text = {})
    {
        // No engine runs here, so setting the status reports nothing by itself.
        if (operation == ropMessage)
            status.SetNotifyInformation(text);
        else
            status.SetRunOperation(operation);
        return &status;
    }

    TIDEComponentStatus status;
};

class TMyApplication : public Reporter
{
    Q_OBJECT
};
class TMyTestDevice : public Reporter
{
    Q_OBJECT
};

class RunLogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writer.timeOfDay = [] { return QStringLiteral("14:03:27"); };
    }
    QStringList timelineLines() const
    {
        QStringList lines;
        for (int i = 0; i < timeline.rootCount(); ++i)
            lines << timeline.lineText(i);
        return lines;
    }

    TLogTree timeline;
    TLogTree components;
    RunLogWriter writer{&timeline, &components};
};

} // namespace

TEST_F(RunLogs, TheApplicationsFirstReportOpensItsBranchAndTwoTimelineLines)
{
    TMyApplication application;
    components.appendRoot(QStringLiteral("left from the last run"));
    writer.RunningInformation(application.report(ropApplicationCreated));
    writer.flush();
    ASSERT_EQ(components.rootCount(), 1);
    EXPECT_EQ(components.lineText(0), "TMyApplication");
    ASSERT_EQ(components.childCount(0), 1);
    EXPECT_EQ(components.lineText(0, 0), "Application created");
    EXPECT_EQ(timelineLines(), QStringList({"14:03:27 TMyApplication TMyApplication",
                                            "14:03:27 TMyApplication Application created"}));
}

TEST_F(RunLogs, ReportsOfOneObjectShareABranchAndTwoObjectsOfOneClassGetTwo)
{
    TMyApplication application;
    TMyTestDevice first, second;
    writer.RunningInformation(application.report(ropApplicationCreated));
    writer.RunningInformation(first.report(ropComponentCreating));
    writer.RunningInformation(first.report(ropComponentCreated));
    writer.RunningInformation(second.report(ropComponentCreating));
    writer.RunningInformation(first.report(ropMessage, QStringLiteral("Connected")));
    writer.RunningInformation(application.report(ropAppFinishing));
    writer.flush();

    ASSERT_EQ(components.rootCount(), 3);
    EXPECT_EQ(components.lineText(1), "TMyTestDevice");
    EXPECT_EQ(components.lineText(2), "TMyTestDevice");
    ASSERT_EQ(components.childCount(1), 3);
    EXPECT_EQ(components.lineText(1, 1), "Created");
    EXPECT_EQ(components.lineText(1, 2), "Connected");
    EXPECT_EQ(components.lineText(0, 1), "Application finished");
    EXPECT_TRUE(timelineLines().contains("14:03:27 TMyTestDevice Connected"));
    EXPECT_EQ(timeline.rootCount(), 2 + 3 + 2 + 1 + 1);
}

TEST_F(RunLogs, ANewRunClearsTheLogsAndAnObjectGoneDoesNotLendItsBranch)
{
    TMyApplication application;
    writer.RunningInformation(application.report(ropApplicationCreated));
    auto device = std::make_unique<TMyTestDevice>();
    writer.RunningInformation(device->report(ropComponentCreated));
    device.reset();
    auto next = std::make_unique<TMyTestDevice>(); // may take the same address
    writer.RunningInformation(next->report(ropComponentCreated));
    writer.flush();
    EXPECT_EQ(components.rootCount(), 3);

    writer.RunningInformation(application.report(ropApplicationCreated));
    writer.flush();
    EXPECT_EQ(components.rootCount(), 1);
    EXPECT_EQ(timeline.rootCount(), 2);
}

// A device that reports thousands of times: the lines come in a few batches, in order, the
// Timeline scrolls once a batch to its last line, and the logs keep only their latest lines.
TEST_F(RunLogs, AFloodOfReportsIsAddedInBatchesScrolledOnceABatchAndKeptToTheLatestLines)
{
    TMyApplication application;
    TMyTestDevice device;
    timeline.resize(300, 200);
    timeline.show();
    writer.RunningInformation(application.report(ropApplicationCreated));
    writer.flush();
    int insertions = 0;
    QObject::connect(timeline.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    int scrolls = 0;
    QObject::connect(timeline.verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++scrolls; });

    const int reports = RunLogWriter::kMaxLines + 5000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= reports; ++i) {
        writer.RunningInformation(device.report(ropMessage, QString::number(i)));
        if (i % 1000 == 0)
            QCoreApplication::processEvents(); // as the run's events come between reports
    }
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] {
        return timeline.lineText(timeline.rootCount() - 1).endsWith(QString::number(reports));
    }));
    // One batch a kBatchMs at most, and one more for the last lines. A batch that also takes the
    // oldest lines away may move the bar twice: the view keeps its place as rows go, then the
    // batch scrolls to the end. A scroll per line would be thousands.
    const qint64 batches = clock.elapsed() / RunLogWriter::kBatchMs + 2;
    EXPECT_LE(insertions, batches);
    EXPECT_LE(scrolls, 2 * batches);
    EXPECT_EQ(timeline.rootCount(), RunLogWriter::kMaxLines);
    EXPECT_EQ(timeline.lineText(0), "14:03:27 TMyTestDevice 5001");
    EXPECT_EQ(components.childCount(1), RunLogWriter::kMaxLines);
    EXPECT_EQ(components.lineText(1, RunLogWriter::kMaxLines - 1), QString::number(reports));
    // The last line is in sight.
    const QModelIndex last = timeline.model()->index(timeline.rootCount() - 1, 0);
    EXPECT_TRUE(timeline.viewport()->rect().intersects(timeline.visualRect(last)));
}

// A report of megabytes (a broker's message) is shown by its start in both logs: laying out the
// whole text on every repaint held the studio for seconds.
TEST_F(RunLogs, AReportOfMegabytesIsShownByItsStartInBothLogs)
{
    TMyApplication application;
    TMyTestDevice device;
    timeline.resize(300, 200);
    timeline.show();
    writer.RunningInformation(application.report(ropApplicationCreated));
    const QString big = QStringLiteral("big/t ") + QString(5 * 1024 * 1024, QLatin1Char('x'));
    writer.RunningInformation(device.report(ropMessage, big));
    writer.flush();
    const QString line = timeline.lineText(timeline.rootCount() - 1);
    EXPECT_TRUE(line.startsWith(QStringLiteral("14:03:27 TMyTestDevice big/t xxx")));
    EXPECT_TRUE(line.endsWith(QChar(0x2026)));
    EXPECT_LT(line.size(), 5000);
    const QString entry = components.lineText(1, components.childCount(1) - 1);
    EXPECT_TRUE(entry.startsWith(QStringLiteral("big/t xxx")));
    EXPECT_LT(entry.size(), 5000);
    // A short report stays whole.
    writer.RunningInformation(device.report(ropMessage, QStringLiteral("small")));
    writer.flush();
    EXPECT_EQ(timeline.lineText(timeline.rootCount() - 1), "14:03:27 TMyTestDevice small");
}

// Lines the user scrolled back to stay in sight while a device keeps reporting; once back at the
// end, the Timeline follows the new lines again.
TEST_F(RunLogs, TheTimelineFollowsNewLinesOnlyWhileTheUserIsAtItsEnd)
{
    TMyApplication application;
    TMyTestDevice device;
    timeline.resize(300, 200);
    timeline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&timeline));
    writer.RunningInformation(application.report(ropApplicationCreated));
    int sent = 0;
    auto report = [&](int count) {
        for (int i = 0; i < count; ++i)
            writer.RunningInformation(device.report(ropMessage, QString::number(++sent)));
        writer.flush();
    };
    auto inSight = [&](int row) {
        const QModelIndex index = timeline.model()->index(row, 0);
        return timeline.viewport()->rect().intersects(timeline.visualRect(index));
    };
    report(200);
    ASSERT_TRUE(inSight(timeline.rootCount() - 1));

    timeline.setFocus();
    QTest::keyClick(&timeline, Qt::Key_Home);
    ASSERT_TRUE(inSight(0));
    report(50);
    EXPECT_TRUE(inSight(0)) << "the first line, being read, was scrolled away";
    EXPECT_FALSE(inSight(timeline.rootCount() - 1));

    QTest::keyClick(&timeline, Qt::Key_End);
    report(50);
    EXPECT_TRUE(inSight(timeline.rootCount() - 1)) << "the end is followed again";
}

TEST(RunOperationText, NamesEveryOperation)
{
    const std::pair<TRunOperation, const char *> cases[] = {
        {ropClosedForm, "Form closed"},          {ropShowedForm, "Form shown"},
        {ropAppFinished, "Application finished"}, {ropComponentCreating, "Creating"},
        {ropComponentCreated, "Created"},         {ropComponentDestroying, "Destroying"},
        {ropComponentDestroyed, "Destroyed"},     {ropComponentForceDestroy, "Force destroy"},
        {ropApplicationCreated, "Application created"},
        {ropAppFinishing, "Application finished"},
        {ropAppStarting, "Starting application"}, {ropMessage, "msg"},
        {TRunOperation(42), "unknown"}};
    for (const auto &[operation, text] : cases)
        EXPECT_EQ(RunOperationText(operation), QString::fromLatin1(text)) << int(operation);
}

#include "log_tree_test.moc"
