#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/opc/IReceiverItem.h"

#include "platform/widgets/Control.h"

class QChart;
class QChartView;
class QValueAxis;

namespace quenvaris::runtime {

class TLineSeries;

// A chart of item values over time. Its series are its targets: a binding that names
// "Chart1.Temp" appends each delivered value as a point to the first series titled Temp. The
// axes follow the points shown.
class TMyChart : public platform::TControl,
                 public IMultipleComponentsReceiver,
                 public IControlToProperty,
                 public IZELIDEComponent
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IMultipleComponentsReceiver
                 quenvaris::runtime::IControlToProperty quenvaris::runtime::IZELIDEComponent)
    // Only the common control properties are published, and no events.
    Q_CLASSINFO("Events", "")

public:
    Q_INVOKABLE TMyChart();
    ~TMyChart() override;

    // The series in chart order.
    QList<TLineSeries *> series() const;

    // Fills empty titles with the series' names, for good, and lists the titles.
    void GetComponentNames(QStringList &list) override;
    // The first series whose title is the name, letter case counting.
    QObject *FindComponentByName(const QString &name) override;
    void ReceiveOPCItemToProperty(TMyOPCItem *item, const QString &target) override;
    QString ComponentHint() override { return {}; }

    QChart *chart() const { return m_chart; }
    QValueAxis *axisX() const { return m_axisX; }
    QValueAxis *axisY() const { return m_axisY; }

    // Called by the series: joining and leaving the chart, and new points.
    void attachSeries(TLineSeries *series);
    void detachSeries(TLineSeries *series);
    void seriesChanged();

    // The colour around the plot: that of the control the chart stands on.
    QColor frameColor() const;

signals:
    // A series' title changed, each title as the series shows it (its name while untitled):
    // bindings that name the series by its title follow.
    void targetRenamed(const QString &from, const QString &to);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitAxes();
    void showEmptyAxes();
    static void labelFixedTicks(QValueAxis *axis);
    void applyFrameColor();

    QChartView *m_view;
    QChart *m_chart;
    QValueAxis *m_axisX;
    QValueAxis *m_axisY;
};

} // namespace quenvaris::runtime
