/*
 * Keeps a series' points in a QLineSeries it creates itself, and tells the chart it sits on about
 * each change. The chart link follows the widget parent: event() detaches the series from its
 * former TMyChart and attaches it to the new one. Points get the x values 0, 1, 2 and so on in
 * order of adding.
 */
#include "LineSeries.h"

#include "MyChart.h"

#include <QChart>
#include <QEvent>
#include <QLineSeries>
#include <QPen>

namespace quenvaris::runtime {

TLineSeries::TLineSeries()
    : m_line(new QLineSeries())
{
    hide();
}

TLineSeries::~TLineSeries()
{
    if (m_chart)
        m_chart->detachSeries(this);
    // Once on a chart, the chart owns the line; detaching took it back.
    delete m_line;
}

void TLineSeries::setTitle(const QString &value)
{
    // Compares the shown titles, so the chart hears only of a visible rename: giving an untitled
    // series its own name as its title signals nothing.
    const QString before = shownTitle();
    m_title = value;
    m_line->setName(value);
    if (m_chart && shownTitle() != before)
        emit m_chart->targetRenamed(before, shownTitle());
}

void TLineSeries::setSeriesColor(platform::TColor value)
{
    m_color = value;
    // clDefault leaves the pen as it is, for the chart to colour when attaching.
    if (value == platform::colors::clDefault)
        return;
    QPen pen = m_line->pen();
    pen.setColor(platform::toQColor(value));
    m_line->setPen(pen);
}

void TLineSeries::setMaxPoints(int value)
{
    m_maxPoints = qMax(1, value);
    trim();
    if (m_chart)
        m_chart->seriesChanged();
}

void TLineSeries::add(double value)
{
    m_line->append(m_nextX, value);
    // x keeps rising after trimming: after 12 values with MaxPoints 10, the points hold x 2 to 11.
    m_nextX += 1;
    trim();
    if (m_chart)
        m_chart->seriesChanged();
}

void TLineSeries::trim()
{
    // Drops the oldest points, those at the front.
    const int excess = m_line->count() - m_maxPoints;
    if (excess > 0)
        m_line->removePoints(0, excess);
}

int TLineSeries::count() const
{
    return m_line->count();
}

QList<QPointF> TLineSeries::points() const
{
    return m_line->points();
}

bool TLineSeries::valueRange(double &low, double &high) const
{
    const int n = m_line->count();
    if (n == 0)
        return false;
    low = high = m_line->at(0).y();
    for (int i = 1; i < n; ++i) {
        const double y = m_line->at(i).y();
        low = qMin(low, y);
        high = qMax(high, y);
    }
    return true;
}

bool TLineSeries::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        auto *chart = qobject_cast<TMyChart *>(parentWidget());
        // A parent change that keeps the same chart does nothing, so the line is not added to that
        // chart twice.
        if (chart != m_chart) {
            if (m_chart)
                m_chart->detachSeries(this);
            m_chart = chart;
            if (m_chart)
                m_chart->attachSeries(this);
        }
    }
    return QWidget::event(event);
}

} // namespace quenvaris::runtime
