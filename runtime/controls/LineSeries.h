#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/Color.h"

#include <QWidget>

class QLineSeries;

namespace quenvaris::runtime {

class TMyChart;

// One series of a chart: a line through the values appended to it, one point per value. It is
// placed on its chart as a hidden child, so that form files keep it inside the chart's block.
// It keeps at most MaxPoints points, dropping the oldest, so that a chart that runs for days
// keeps a bounded window of the latest values.
class TLineSeries : public QWidget, public platform::Component
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(int SeriesColor READ SeriesColor WRITE setSeriesColor)
    Q_CLASSINFO("Default.SeriesColor", "536870912")
    Q_CLASSINFO("Type.SeriesColor", "TColor")
    Q_PROPERTY(int MaxPoints READ MaxPoints WRITE setMaxPoints)
    Q_CLASSINFO("Default.MaxPoints", "10000")

public:
    static constexpr int DefaultMaxPoints = 10000;

    Q_INVOKABLE TLineSeries();
    ~TLineSeries() override;
    QObject *object() override { return this; }

    QString Title() const { return m_title; }
    // A new title is told to the chart (targetRenamed) when the series is on one.
    void setTitle(const QString &value);
    // The title, or the name while there is none.
    QString shownTitle() const { return m_title.isEmpty() ? name() : m_title; }
    // clDefault: the chart's next colour.
    platform::TColor SeriesColor() const { return m_color; }
    void setSeriesColor(platform::TColor value);
    int MaxPoints() const { return m_maxPoints; }
    void setMaxPoints(int value);

    // Appends a value after the last point, dropping the oldest beyond MaxPoints.
    void add(double value);
    int count() const;
    QList<QPointF> points() const;
    // The smallest and largest value shown; none when there are no points.
    bool valueRange(double &low, double &high) const;

    QLineSeries *lineSeries() const { return m_line; }
    TMyChart *chart() const { return m_chart; }

protected:
    bool event(QEvent *event) override;

private:
    friend class TMyChart;
    void trim();

    QString m_title;
    platform::TColor m_color = platform::colors::clDefault;
    int m_maxPoints = DefaultMaxPoints;
    double m_nextX = 0;
    QLineSeries *m_line;
    TMyChart *m_chart = nullptr;
};

} // namespace quenvaris::runtime
