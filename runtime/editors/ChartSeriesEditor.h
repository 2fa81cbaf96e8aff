#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quenvaris::runtime {

class TLineSeries;
class TMyChart;

// The chart's editor: the series of one chart, each with its title, colour and the number of
// points it keeps. Changes apply at once; series are added and deleted here. A title with "." or
// the title of another series of the chart is refused.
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
    QLabel *titleProblemLabel() const { return m_titleProblem; }

private:
    TLineSeries *selected() const;
    void fillList();
    void showSelected();
    void chooseColor();
    // Why the title cannot be the series' title, or nothing.
    QString titleProblem(const QString &title, const TLineSeries *series) const;
    // A title is applied as it is typed unless it cannot be; then the label says why, and when
    // the editing ends the title the editing began with comes back.
    void titleEdited(const QString &text);
    void titleFinished();

    QPointer<TMyChart> m_chart;
    QListWidget *m_list;
    QLineEdit *m_title;
    QPushButton *m_color;
    QSpinBox *m_maxPoints;
    QPushButton *m_delete;
    QLabel *m_titleProblem;
    // The selected series' title when its editing began.
    QString m_titleBefore;
    bool m_showing = false;
};

} // namespace quenvaris::runtime
