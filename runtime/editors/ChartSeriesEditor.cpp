/*
 * The dialog lists one chart's series in the order of m_chart->series(), so selected() maps the
 * current row straight to a series. A change of row calls showSelected, which fills the detail
 * widgets with m_showing set so the spin box's handler does not write back. Colour and point count
 * are written to the series at once. Titles are checked by titleProblem on every keystroke, and
 * titleFinished restores m_titleBefore when the final text is refused. Add and Delete rebuild the
 * list with fillList and then reselect a row.
 */
#include "ChartSeriesEditor.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"

#include "platform/widgets/Color.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quenvaris::runtime {

namespace {

// Counts up from Series1 until the owner has no component of that name: with Series1 and Series2
// taken it returns Series3. Without an owner it returns Series1.
QString nextFreeSeriesName(const platform::Component *owner)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Series%1").arg(n);
        if (!owner || !owner->findComponent(name))
            return name;
    }
}

// clDefault shows "Automatic" with no icon. Any other colour shows a 16×16 filled swatch and its
// "#rrggbb" name.
void paintSwatch(QPushButton *button, platform::TColor color)
{
    if (color == platform::colors::clDefault) {
        button->setText(QStringLiteral("Automatic"));
        button->setIcon({});
        return;
    }
    QPixmap swatch(16, 16);
    swatch.fill(platform::toQColor(color));
    button->setIcon(swatch);
    button->setText(platform::toQColor(color).name());
}

} // namespace

ChartSeriesEditor::ChartSeriesEditor(TMyChart *chart, QWidget *parent)
    : QDialog(parent)
    , m_chart(chart)
    , m_list(new QListWidget)
    , m_title(new QLineEdit)
    , m_color(new QPushButton)
    , m_maxPoints(new QSpinBox)
    , m_delete(new QPushButton(QStringLiteral("&Delete")))
    , m_titleProblem(new QLabel)
{
    setWindowTitle(QStringLiteral("Editing %1").arg(chart ? chart->name() : QString()));
    m_maxPoints->setRange(1, 10'000'000);

    auto *add = new QPushButton(QStringLiteral("&Add"));
    connect(add, &QPushButton::clicked, this, [this] { addSeries(); });
    connect(m_delete, &QPushButton::clicked, this, &ChartSeriesEditor::deleteSelected);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(m_delete);
    listButtons->addStretch(1);

    m_titleProblem->setObjectName(QStringLiteral("titleProblem"));
    m_titleProblem->setWordWrap(true);
    QPalette warning = m_titleProblem->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x1c, 0x1c));
    m_titleProblem->setPalette(warning);
    m_titleProblem->hide();
    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("&Title"), m_title);
    details->addRow(QString(), m_titleProblem);
    details->addRow(QStringLiteral("&Colour"), m_color);
    details->addRow(QStringLiteral("&Points kept"), m_maxPoints);

    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addLayout(listButtons);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(details, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close emits rejected, which is wired to accept. Every change has already been applied to the
    // series, so there is nothing to discard.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    // Enter in the title ends the title, as Tab does: no button is pressed by it (Add, clicked
    // last, made a series nobody asked for; Close shut the editor amid the series' editing).
    for (QPushButton *button : {add, m_delete, m_color, buttons->button(QDialogButtonBox::Close)})
        button->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    // Every change of the current row refreshes the details, including those made by fillList and
    // setCurrentRow.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    connect(m_title, &QLineEdit::textEdited, this, &ChartSeriesEditor::titleEdited);
    connect(m_title, &QLineEdit::editingFinished, this, &ChartSeriesEditor::titleFinished);
    // m_showing is true while showSelected calls setValue, so filling the spin box is not taken as
    // an edit of the series.
    connect(m_maxPoints, &QSpinBox::valueChanged, this, [this](int value) {
        if (TLineSeries *s = selected(); s && !m_showing)
            s->setMaxPoints(value);
    });
    connect(m_color, &QPushButton::clicked, this, &ChartSeriesEditor::chooseColor);

    // Filled after all connections are made, so the first series' details are shown at once.
    fillList();
    resize(520, 320);
}

void ChartSeriesEditor::fillList()
{
    m_list->clear();
    if (m_chart) {
        for (TLineSeries *s : m_chart->series())
            m_list->addItem(s->Title().isEmpty() ? s->name() : s->Title());
    }
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    // Called directly because setCurrentRow emits nothing when the row does not change. After
    // clear() an empty list stays at -1, and this call still disables the detail widgets.
    showSelected();
}

TLineSeries *ChartSeriesEditor::selected() const
{
    if (!m_chart)
        return nullptr;
    const QList<TLineSeries *> all = m_chart->series();
    const int row = m_list->currentRow();
    // No selection (-1) or a row beyond the series gives nullptr.
    return row >= 0 && row < all.size() ? all[row] : nullptr;
}

void ChartSeriesEditor::selectSeries(int row)
{
    m_list->setCurrentRow(row);
}

void ChartSeriesEditor::showSelected()
{
    m_showing = true;
    TLineSeries *s = selected();
    for (QWidget *w : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_color),
                       static_cast<QWidget *>(m_maxPoints), static_cast<QWidget *>(m_delete)})
        w->setEnabled(s != nullptr);
    m_title->setText(s ? s->Title() : QString());
    m_titleBefore = s ? s->Title() : QString();
    m_titleProblem->hide();
    // With no series selected, the spin box shows the default instead of a stale value.
    m_maxPoints->setValue(s ? s->MaxPoints() : TLineSeries::DefaultMaxPoints);
    paintSwatch(m_color, s ? s->SeriesColor() : platform::colors::clDefault);
    m_showing = false;
}

TLineSeries *ChartSeriesEditor::addSeries()
{
    if (!m_chart)
        return nullptr;
    // Series belong to the chart's form, like the chart itself, and sit on the chart.
    platform::Component *owner = m_chart->owner();
    auto *series = platform::createComponent<TLineSeries>(owner);
    series->setName(nextFreeSeriesName(owner));
    series->setTitle(series->name());
    series->setParent(m_chart);
    fillList();
    // fillList selected row 0; the last row is selected instead.
    m_list->setCurrentRow(m_list->count() - 1);
    return series;
}

void ChartSeriesEditor::deleteSelected()
{
    // The row is taken before the rebuild. Deleting row 2 of 3 leaves two rows and selects row 1;
    // deleting the only series leaves -1 and no selection.
    const int row = m_list->currentRow();
    if (TLineSeries *s = selected())
        s->free();
    fillList();
    m_list->setCurrentRow(qMin(row, m_list->count() - 1));
}

QString ChartSeriesEditor::titleProblem(const QString &title, const TLineSeries *series) const
{
    // A binding names its series by the text after the last "." and finds the first series of
    // that title: such a series could never receive a value.
    if (title.contains(QLatin1Char('.')))
        return QStringLiteral("A series title cannot hold \".\".");
    // Display names are compared: an empty title stands for the component name, so an empty title
    // on one series clashes with another series titled with that name.
    const QString shown = title.isEmpty() ? series->name() : title;
    for (const TLineSeries *other : m_chart->series()) {
        if (other != series && (other->Title().isEmpty() ? other->name() : other->Title()) == shown)
            return QStringLiteral("Another series of this chart is titled \"%1\".").arg(shown);
    }
    return {};
}

void ChartSeriesEditor::titleEdited(const QString &text)
{
    TLineSeries *s = selected();
    if (!s)
        return;
    // A refused text is not applied, and the series keeps the last accepted title while the label
    // shows why.
    const QString problem = titleProblem(text, s);
    m_titleProblem->setText(problem);
    m_titleProblem->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        return;
    s->setTitle(text);
    // The row's text is changed in place rather than by fillList, so the current row and the
    // title's focus stay.
    m_list->currentItem()->setText(text.isEmpty() ? s->name() : text);
}

void ChartSeriesEditor::titleFinished()
{
    TLineSeries *s = selected();
    if (!s)
        return;
    const QString problem = titleProblem(m_title->text(), s);
    if (problem.isEmpty()) {
        // An accepted title becomes the value a later refused edit returns to.
        m_titleBefore = s->Title();
        return;
    }
    // The letters typed on the way were applied; the title the editing began with comes back.
    s->setTitle(m_titleBefore);
    m_list->currentItem()->setText(m_titleBefore.isEmpty() ? s->name() : m_titleBefore);
    m_title->setText(m_titleBefore);
    // The label stays visible after the restore, giving the reason and the title now kept.
    m_titleProblem->setText(problem + QStringLiteral(" The title stays \"%1\".").arg(m_titleBefore));
    m_titleProblem->show();
}

void ChartSeriesEditor::chooseColor()
{
    TLineSeries *s = selected();
    if (!s)
        return;
    // A series with the automatic colour opens the dialog on blue.
    const QColor initial = s->SeriesColor() == platform::colors::clDefault
                               ? QColor(Qt::blue)
                               : platform::toQColor(s->SeriesColor());
    const QColor chosen = QColorDialog::getColor(initial, this, QStringLiteral("Series colour"));
    // A cancelled dialog gives an invalid colour and changes nothing.
    if (!chosen.isValid())
        return;
    s->setSeriesColor(platform::fromQColor(chosen));
    paintSwatch(m_color, s->SeriesColor());
}

} // namespace quenvaris::runtime
