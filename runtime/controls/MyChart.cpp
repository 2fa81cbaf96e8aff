#include "MyChart.h"

#include "AxisLabels.h"
#include "LineSeries.h"
#include "ValueRules.h"

#include "runtime/opc/Item.h"

#include "platform/core/ClassRegistry.h"
#include "platform/text/ShownText.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>

namespace quenvaris::runtime {

TMyChart::TMyChart()
    : m_view(nullptr)
    , m_chart(new QChart())
    , m_axisX(new QValueAxis())
    , m_axisY(new QValueAxis())
{
    // Forms name the series' class inside the chart's block.
    if (!platform::ClassRegistry::instance().contains(QStringLiteral("TLineSeries")))
        platform::registerClass<TLineSeries>();
    resize(400, 250);
    m_chart->setTheme(QChart::ChartThemeLight);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(axisLocale());
    showEmptyAxes();
    // Built on our chart: a view made without one creates a default chart it never frees.
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setGeometry(rect());
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);
    applyFrameColor();
}

QColor TMyChart::frameColor() const
{
    if (auto *parent = qobject_cast<const platform::TControl *>(parentWidget()))
        return parent->effectiveColor();
    return parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                          : palette().color(QPalette::Window);
}

// Around its plot the chart shows what it stands on, not Qt Charts' own margin colour.
void TMyChart::applyFrameColor()
{
    const QColor color = frameColor();
    m_chart->setBackgroundBrush(color);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_view->setBackgroundBrush(color);
}

bool TMyChart::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        applyFrameColor();
    return TControl::event(event);
}

TMyChart::~TMyChart()
{
    // The view goes first among the children and takes the chart with it: the series must
    // take their lines back before.
    for (TLineSeries *s : series())
        detachSeries(s);
}

QList<TLineSeries *> TMyChart::series() const
{
    return findChildren<TLineSeries *>(Qt::FindDirectChildrenOnly);
}

void TMyChart::attachSeries(TLineSeries *series)
{
    QLineSeries *line = series->lineSeries();
    m_chart->addSeries(line);
    line->attachAxis(m_axisX);
    line->attachAxis(m_axisY);
    QPen pen = line->pen();
    pen.setWidthF(2);
    if (series->SeriesColor() != platform::colors::clDefault)
        pen.setColor(platform::toQColor(series->SeriesColor()));
    line->setPen(pen);
    series->m_chart = this;
    fitAxes();
}

void TMyChart::detachSeries(TLineSeries *series)
{
    if (series->m_chart != this)
        return;
    m_chart->removeSeries(series->lineSeries());
    series->m_chart = nullptr;
    fitAxes();
}

void TMyChart::seriesChanged()
{
    fitAxes();
}

// The x axis spans the points kept (at least ten), the y axis their values with a margin.
void TMyChart::fitAxes()
{
    bool any = false;
    double firstX = 0, lastX = 0, low = 0, high = 0;
    for (TLineSeries *s : series()) {
        double l, h;
        if (!s->valueRange(l, h))
            continue;
        const QLineSeries *line = s->lineSeries();
        const double x0 = line->at(0).x();
        const double x1 = line->at(line->count() - 1).x();
        if (!any) {
            firstX = x0, lastX = x1, low = l, high = h;
            any = true;
        } else {
            firstX = qMin(firstX, x0), lastX = qMax(lastX, x1);
            low = qMin(low, l), high = qMax(high, h);
        }
    }
    if (!any) {
        showEmptyAxes();
        return;
    }
    // The x axis keeps to the points, with ticks on round numbers.
    const double right = qMax(lastX, firstX + 10);
    m_axisX->setRange(firstX, right);
    const double rough = (right - firstX) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / magnitude;
    const double step = (fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10)
                        * magnitude;
    m_axisX->setTickType(QValueAxis::TicksDynamic);
    m_axisX->setTickAnchor(0);
    m_axisX->setTickInterval(step);
    m_axisX->setLabelFormat(QStringLiteral("%.%1f").arg(decimalsForStep(step)));
    const double span = high - low;
    const double margin = span > 0 ? span * 0.08 : qMax(1.0, std::fabs(high) * 0.1);
    m_axisY->setRange(low - margin, high + margin);
    m_axisY->applyNiceNumbers();
    labelFixedTicks(m_axisY);
}

// Without points: ticks on round numbers (0, 2, ... 10 and 0.0, 0.2, ... 1.0), each labelled
// with its own value. Five ticks would fall on 2.5 and 0.25, shown rounded as "3" and "0.3".
void TMyChart::showEmptyAxes()
{
    m_axisX->setTickType(QValueAxis::TicksFixed);
    m_axisX->setRange(0, 10);
    m_axisX->setTickCount(6);
    labelFixedTicks(m_axisX);
    m_axisY->setRange(0, 1);
    m_axisY->setTickCount(6);
    labelFixedTicks(m_axisY);
}

// Enough decimals for the step between an axis's evenly spread ticks.
void TMyChart::labelFixedTicks(QValueAxis *axis)
{
    const int ticks = qMax(2, axis->tickCount());
    const double step = (axis->max() - axis->min()) / (ticks - 1);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimalsForStep(step)));
}

void TMyChart::GetComponentNames(QStringList &list)
{
    for (TLineSeries *s : series()) {
        if (s->Title().isEmpty())
            s->setTitle(s->name());
        list << s->Title();
    }
}

QObject *TMyChart::FindComponentByName(const QString &name)
{
    for (TLineSeries *s : series()) {
        if (s->Title() == name)
            return s;
    }
    return nullptr;
}

void TMyChart::ReceiveOPCItemToProperty(TMyOPCItem *item, const QString &target)
{
    if (!item)
        return;
    const QString title = target.mid(target.lastIndexOf(QLatin1Char('.')) + 1);
    auto *s = qobject_cast<TLineSeries *>(FindComponentByName(title));
    if (!s)
        return;
    // A value that reads as no number adds no point; the rest of the round goes on.
    const auto number = toNumber(item->Value());
    if (!number || !std::isfinite(*number)) {
        qWarning("%s: the value \"%s\" of item %s is no number", qPrintable(name()),
                 qPrintable(platform::shownText(item->ValueStr(), 80)), qPrintable(item->ItemID()));
        return;
    }
    s->add(*number);
}

void TMyChart::resizeEvent(QResizeEvent *event)
{
    m_view->setGeometry(rect());
    TControl::resizeEvent(event);
}

} // namespace quenvaris::runtime
