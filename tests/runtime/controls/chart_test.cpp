/*
 * Tests TMyChart, which plots values delivered from an OPC item onto the TLineSeries under it. The
 * target series is chosen by matching its title against the text after the last dot of the
 * delivery target. The tests also check the axis ranges and label formats the chart keeps in step
 * with the data, and decimalsForStep. The Chart fixture builds a form owning a writable device
 * with item T1 and a chart named Chart1. deliver sets the item's value first and then passes the
 * item to the chart with a target. TearDown frees the form, and with it everything the form owns.
 */
#include "runtime/controls/AxisLabels.h"
#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/controls/MyPanel.h"

#include "support/FakeRunContext.h"
#include "support/WritableDevice.h"

#include <QChart>
#include <QCoreApplication>
#include <QValueAxis>

#include <cmath>
#include <functional>

#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;

namespace {

class Chart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        device = platform::createComponent<qtest::WritableDevice>(form);
        item = device->addItem(QStringLiteral("T1"));
        chart = platform::createComponent<TMyChart>(form);
        chart->setName(QStringLiteral("Chart1"));
    }
    void TearDown() override { form->free(); }

    TLineSeries *addSeries(const QString &name, const QString &title)
    {
        // The form owns the series, but making the chart its parent is what places it among
        // chart->series().
        auto *series = platform::createComponent<TLineSeries>(form);
        series->setName(name);
        series->setTitle(title);
        series->setParent(chart);
        return series;
    }
    void deliver(const Variant &value, const QString &target)
    {
        // The value must be on the item before the chart reads it in ReceiveOPCItemToProperty.
        qtest::WritableDevice::read(item, value);
        chart->ReceiveOPCItemToProperty(item, target);
    }
    static std::vector<double> values(const TLineSeries *series)
    {
        std::vector<double> ys;
        for (const QPointF &p : series->points())
            ys.push_back(p.y());
        return ys;
    }

    qtest::FakeRunContext run;
    platform::TComponent *form = nullptr;
    qtest::WritableDevice *device = nullptr;
    TMyOPCItem *item = nullptr;
    TMyChart *chart = nullptr;
};

TEST_F(Chart, TheTargetReachesTheSeriesOfThatTitleWithLetterCaseCounting)
{
    TLineSeries *lower = addSeries(QStringLiteral("Series1"), QStringLiteral("temp"));
    TLineSeries *temp = addSeries(QStringLiteral("Series2"), QStringLiteral("Temp"));
    // A prefixed target and a bare title reach the same series; the series titled "temp" gets
    // nothing, because case counts.
    deliver(Variant(21.5), QStringLiteral("Chart1.Temp"));
    deliver(Variant(22), QStringLiteral("Temp"));
    EXPECT_EQ(values(temp), (std::vector<double>{21.5, 22}));
    EXPECT_TRUE(values(lower).empty());
}

TEST_F(Chart, OnlyTheTextAfterTheLastDotIsCompared)
{
    TLineSeries *dotted = addSeries(QStringLiteral("Series1"), QStringLiteral("a.b"));
    TLineSeries *b = addSeries(QStringLiteral("Series2"), QStringLiteral("b"));
    // "Chart1.a.b" is compared as "b", so the title "a.b" is never matched.
    deliver(Variant(1), QStringLiteral("Chart1.a.b"));
    EXPECT_TRUE(values(dotted).empty());
    EXPECT_EQ(values(b), (std::vector<double>{1}));
}

TEST_F(Chart, OfTwoSeriesWithOneTitleOnlyTheFirstReceives)
{
    TLineSeries *first = addSeries(QStringLiteral("Series1"), QStringLiteral("P"));
    TLineSeries *second = addSeries(QStringLiteral("Series2"), QStringLiteral("P"));
    deliver(Variant(3), QStringLiteral("Chart1.P"));
    EXPECT_EQ(values(first).size(), 1u);
    EXPECT_TRUE(values(second).empty());
    // FindComponentByName looks up a series by title, case-sensitively, and returns the first
    // match.
    EXPECT_EQ(chart->FindComponentByName(QStringLiteral("P")), first);
    EXPECT_EQ(chart->FindComponentByName(QStringLiteral("p")), nullptr);
}

TEST_F(Chart, ListingTheTargetsNamesUntitledSeriesForGood)
{
    addSeries(QStringLiteral("Series1"), QString());
    addSeries(QStringLiteral("Series2"), QStringLiteral("Flow"));
    QStringList names{QStringLiteral("kept")};
    // Names are appended after what the list already holds. An untitled series is listed by its
    // component name, and that name also becomes its title.
    chart->GetComponentNames(names);
    EXPECT_EQ(names, (QStringList{"kept", "Series1", "Flow"}));
    EXPECT_EQ(chart->series().front()->Title(), QStringLiteral("Series1"));
}

TEST_F(Chart, BooleansPlotAsMinusOneAndZeroAndTextThatIsNoNumberAddsNoPoint)
{
    TLineSeries *s = addSeries(QStringLiteral("Series1"), QStringLiteral("S"));
    deliver(Variant(true), QStringLiteral("Chart1.S"));
    deliver(Variant(false), QStringLiteral("Chart1.S"));
    deliver(Variant("2.5"), QStringLiteral("Chart1.S"));
    deliver(Variant("abc"), QStringLiteral("Chart1.S"));
    // true plots -1 and false plots 0; "2.5" is parsed as a number, and "abc" adds no point at
    // all.
    EXPECT_EQ(values(s), (std::vector<double>{-1, 0, 2.5}));
}

TEST_F(Chart, AChartWithoutSeriesIgnoresDeliveries)
{
    deliver(Variant(1), QStringLiteral("Chart1.S"));
    EXPECT_TRUE(chart->series().isEmpty());
}

TEST_F(Chart, ASeriesKeepsTheLatestPointsUpToItsLimitAndTheAxesFollow)
{
    TLineSeries *s = addSeries(QStringLiteral("Series1"), QStringLiteral("S"));
    EXPECT_EQ(s->MaxPoints(), TLineSeries::DefaultMaxPoints);
    s->setMaxPoints(50);
    // Worked case: 120 deliveries with a limit of 50 keep x from 70 to 119. Those are y = 1070 to
    // 1099 for i 70 to 99 and y = 110 to 129 for i 100 to 119, so the y axis must span at least
    // 110 to 1099.
    for (int i = 0; i < 120; ++i)
        deliver(Variant(i < 100 ? 1000 + i : 10 + i), QStringLiteral("S"));
    const QList<QPointF> points = s->points();
    ASSERT_EQ(points.size(), 50);
    EXPECT_EQ(points.front().x(), 70);
    EXPECT_EQ(points.back().x(), 119);
    EXPECT_LE(chart->axisX()->min(), 70);
    EXPECT_GE(chart->axisX()->max(), 119);
    EXPECT_LE(chart->axisY()->min(), 110);
    EXPECT_GE(chart->axisY()->max(), 1099);
}

TEST_F(Chart, ASeriesFreedLeavesTheChartAndTheChartFreesItsSeries)
{
    TLineSeries *s = addSeries(QStringLiteral("Series1"), QStringLiteral("S"));
    addSeries(QStringLiteral("Series2"), QStringLiteral("T"));
    s->free();
    ASSERT_EQ(chart->series().size(), 1);
    deliver(Variant(1), QStringLiteral("T"));
    chart->free();
    EXPECT_EQ(form->componentCount(), 1) << "only the device is left";
}

} // namespace

TEST(AxisLabels, AsManyDecimalsAsTheStepNeeds)
{
    const std::pair<double, int> cases[] = {{100, 0}, {1, 0}, {5e6, 0}, {0.5, 1}, {0.25, 2},
                                            {2.5, 1}, {0.1, 1}, {0.001, 3}, {1e-9, 6}, {0, 0}};
    for (const auto &[step, decimals] : cases)
        EXPECT_EQ(decimalsForStep(step), decimals) << step;
}

TEST_F(Chart, AxisNumbersReadAsPeopleWriteThemWithTheProcessSeparator)
{
    const QChar before = platform::decimalSeparator();
    platform::setDecimalSeparator(QLatin1Char(','));
    auto *local = platform::createComponent<TMyChart>(form);
    // The separator is process-wide, so it is restored straight after creating local; the chart
    // keeps the separator it took at creation.
    platform::setDecimalSeparator(before);
    EXPECT_EQ(local->chart()->locale().decimalPoint(), QStringLiteral(","));
    // With ',' as the decimal separator, '.' groups the thousands.
    EXPECT_EQ(local->chart()->locale().toString(23200000.0, 'f', 0), QStringLiteral("23.200.000"))
        << "large numbers grouped";

    TLineSeries *s = addSeries(QStringLiteral("Series1"), QStringLiteral("S"));
    for (double v : {23100000.0, 23200000.0, 23300000.0})
        deliver(Variant(v), QStringLiteral("S"));
    EXPECT_TRUE(chart->chart()->localizeNumbers());
    // Values in the millions get labels with no decimals, and localizeNumbers makes Qt apply the
    // chart's locale to them.
    EXPECT_EQ(chart->axisY()->labelFormat(), QStringLiteral("%.0f"));
    EXPECT_EQ(chart->axisX()->labelFormat(), QStringLiteral("%.0f"));
    (void)s;
}

TEST_F(Chart, SmallValuesGetTheDecimalsOfTheirTicks)
{
    addSeries(QStringLiteral("Series1"), QStringLiteral("S"));
    for (double v : {0.1, 0.2, 0.35})
        deliver(Variant(v), QStringLiteral("S"));
    const int ticks = chart->axisY()->tickCount();
    // With fixed ticks, the step is the range split into tickCount - 1 gaps.
    const double step = (chart->axisY()->max() - chart->axisY()->min()) / (ticks - 1);
    EXPECT_EQ(chart->axisY()->labelFormat(), QStringLiteral("%.%1f").arg(decimalsForStep(step)));
    EXPECT_GE(decimalsForStep(step), 1);
}

// Each tick is labelled with its own value, not a rounded one: an empty chart once showed "3"
// and "8" under the lines at 2.5 and 7.5, and "0.3" beside 0.25.
TEST_F(Chart, EveryTickIsLabelledWithItsOwnValue)
{
    struct State
    {
        const char *name;
        std::function<void()> reach;
    };
    // The states run one after another on the same chart, so each builds on the last. "points"
    // adds a new series to a chart whose earlier series was freed.
    const State states[] = {
        {"new", [] {}},
        {"points_then_no_series",
         [this] {
             TLineSeries *s = addSeries(QStringLiteral("Series1"), QStringLiteral("S"));
             for (double v : {3.0, 40.0, 17.5})
                 deliver(Variant(v), QStringLiteral("S"));
             s->free();
         }},
        {"points",
         [this] {
             addSeries(QStringLiteral("Series2"), QStringLiteral("P"));
             for (double v : {0.1, 0.2, 0.35, 0.3})
                 deliver(Variant(v), QStringLiteral("P"));
         }},
    };
    for (const State &state : states) {
        SCOPED_TRACE(state.name);
        state.reach();
        for (QValueAxis *axis : {chart->axisX(), chart->axisY()}) {
            const QString format = axis->labelFormat();
            ASSERT_TRUE(format.startsWith("%.") && format.endsWith('f')) << qPrintable(format);
            // A format "%.Nf" gives N as the text between "%." and "f".
            const int decimals = format.mid(2, format.size() - 3).toInt();
            std::vector<double> ticks;
            // Fixed ticks split the range evenly. Dynamic ticks start at the first anchor-based
            // multiple of the interval at or above min; for example, anchor 0, interval 2.5 and
            // min 1 give ceil(0.4) = 1, so the first tick is 2.5.
            if (axis->tickType() == QValueAxis::TicksFixed) {
                const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
                for (int i = 0; i < axis->tickCount(); ++i)
                    ticks.push_back(axis->min() + i * step);
            } else {
                const double step = axis->tickInterval();
                double tick = axis->tickAnchor()
                              + std::ceil((axis->min() - axis->tickAnchor()) / step) * step;
                // The slack of 1e-9 steps keeps a last tick that lies on max from being lost to
                // rounding.
                for (; tick <= axis->max() + step * 1e-9; tick += step)
                    ticks.push_back(tick);
            }
            ASSERT_GE(ticks.size(), 2u);
            for (double tick : ticks) {
                // The label is printed with the axis's decimals and read back; it must equal the
                // tick, so 2.5 shown with 0 decimals as 3 fails.
                const double shown = QString::number(tick, 'f', decimals).toDouble();
                EXPECT_NEAR(shown, tick, 1e-9 * qMax(1.0, std::fabs(tick)))
                    << "the line at " << tick << " is labelled "
                    << qPrintable(QString::number(tick, 'f', decimals));
            }
        }
    }
}

TEST_F(Chart, AroundItsPlotTheChartShowsWhatItStandsOn)
{
    auto *card = platform::createComponent<TMyPanel>(form);
    card->setColor(platform::colors::clWhite);
    chart->setParent(card);
    // Lets the events posted by reparenting run before the colours are read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(chart->chart()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(chart->chart()->plotAreaBackgroundBrush().color(), QColor(Qt::white));
}
