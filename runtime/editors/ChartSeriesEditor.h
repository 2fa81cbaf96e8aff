#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quenvaris::runtime {

class TLineSeries;
class TMyChart;

// The chart's editor: the series of one chart, each with its title, colour and the number of
// points it keeps. Changes apply at once; series are added and deleted here.
class ChartSeriesEditor : public QDialog
{
    Q_OBJECT

public:
    explicit ChartSeriesEditor(TMyChart *chart, QWidget *parent = nullptr);

    // A new series on the chart, named after the next free "SeriesN" of the chart's owner.
    TLineSeries *addSeries();
    void deleteSelected();
    void selectSeries(int row);

    QListWidget *seriesList() const { return m_list; }
    QLineEdit *titleEdit() const { return m_title; }
    QSpinBox *maxPointsEdit() const { return m_maxPoints; }

private:
    TLineSeries *selected() const;
    void fillList();
    void showSelected();
    void chooseColor();

    QPointer<TMyChart> m_chart;
    QListWidget *m_list;
    QLineEdit *m_title;
    QPushButton *m_color;
    QSpinBox *m_maxPoints;
    QPushButton *m_delete;
    bool m_showing = false;
};

} // namespace quenvaris::runtime
