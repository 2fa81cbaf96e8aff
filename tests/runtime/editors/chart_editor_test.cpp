/*
 * Tests the chart's series editor, the modal dialog that a double-click on a chart opens. Series
 * added, titled, sized and deleted there must become the chart's named targets and be streamed
 * with the form. Each test schedules its dialog actions to run once the modal dialog is up, by a
 * zero-time single shot or by the onModal helper. It then double-clicks the chart, which returns
 * only after the dialog closes, and checks the chart itself afterwards. A further test checks that
 * titles a binding could not reach are refused as they are typed.
 */
#include "EditorFixture.h"
#include "UserActions.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/editors/ChartSeriesEditor.h"

#include "platform/streaming/ComponentText.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class ChartEditor : public qtest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        chart = platform::createComponent<TMyChart>(form);
        chart->setName(QStringLiteral("Chart1"));
        // Parented to the form's widget so the chart is a control on the form.
        chart->setParent(qobject_cast<QWidget *>(form->object()));
    }
    TMyChart *chart = nullptr;
};

TEST_F(ChartEditor, SeriesMadeInTheEditorAreTargetsAndAreSavedInTheChart)
{
    bool ran = false;
    // A zero-time shot fires inside the modal dialog's event loop; ran proves the lambda got that
    // far, because an ASSERT failing in it only leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<ChartSeriesEditor *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->addSeries();
        // Selecting first makes the typed text replace the first series' default title.
        editor->titleEdit()->selectAll();
        QTest::keyClicks(editor->titleEdit(), QStringLiteral("Temp"));
        editor->addSeries();
        // Applies to the series just added, the second one, as the MaxPoints check below shows.
        editor->maxPointsEdit()->setValue(60);
        editor->addSeries();
        // Deletes the third series, leaving two.
        editor->selectSeries(2);
        editor->deleteSelected();
        EXPECT_EQ(editor->seriesList()->count(), 2);
        ran = true;
        editor->accept();
    });
    EXPECT_TRUE(doubleClick(chart));
    ASSERT_TRUE(ran);
    // Accepting the editor marks the open design file changed.
    EXPECT_TRUE(file->Modified);

    QStringList targets;
    chart->GetComponentNames(targets);
    // The untitled second series keeps its default title, its component name, and the titles are
    // the chart's target names.
    EXPECT_EQ(targets, QStringList({"Temp", "Series2"}));
    ASSERT_EQ(chart->series().size(), 2);
    EXPECT_EQ(chart->series()[1]->MaxPoints(), 60);

    // Line endings are made uniform so the literals below, which use "\n", match whatever ending
    // the writer produced.
    const QString text = platform::writeComponentText(form).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("object Series1: TLineSeries\n      Title = 'Temp'")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("object Series2: TLineSeries\n      Title = 'Series2'\n"
                                             "      MaxPoints = 60")))
        << qPrintable(text);
}

// Enter after typing a series' title ends the title, as Tab does: it does not press the Add
// button clicked before (which made a second series the user never asked for), nor close the
// editor.
TEST_F(ChartEditor, EnterInTheTitleEndsTheTitleAndAddsNothing)
{
    bool ran = false;
    qtest::onModal([&](QWidget *dialog) {
        auto *editor = qobject_cast<ChartSeriesEditor *>(dialog);
        ASSERT_NE(editor, nullptr);
        QPushButton *add = nullptr;
        // Found by its visible text, mnemonic ampersand included, since the button has no object
        // name to look up.
        for (QPushButton *button : editor->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("&Add"))
                add = button;
        }
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_EQ(editor->seriesList()->count(), 1);
        qtest::retype(editor->titleEdit(), QStringLiteral("Free memory"));
        QTest::keyClick(editor->titleEdit(), Qt::Key_Return);
        EXPECT_EQ(editor->seriesList()->count(), 1) << "Enter added a series";
        EXPECT_TRUE(editor->isVisible()) << "Enter closed the editor";
        ran = true;
        // Closed without accept; the title must still be kept, as the checks after the
        // double-click show.
        dialog->close();
    });
    EXPECT_TRUE(doubleClick(chart));
    EXPECT_TRUE(ran);
    ASSERT_EQ(chart->series().size(), 1u);
    EXPECT_EQ(chart->series()[0]->Title(), "Free memory");
}

// One case for the second series' title: what is typed, the message expected, and the title that
// remains.
struct TitleTyped
{
    // Typed over the whole title box of the second series.
    const char *typed;
    const char *said;  // empty: taken
    const char *after; // the second series' title once the editing ends
};

// A title that no binding could reach is refused as it is typed, with the reason beside it.
TEST_F(ChartEditor, ATitleWithADotOrOfAnotherSeriesIsRefusedAndSaid)
{
    // Two series titled Temp and Hum, with component names SeriesTemp and SeriesHum.
    for (const char *title : {"Temp", "Hum"}) {
        auto *series = platform::createComponent<TLineSeries>(form);
        series->setName(QStringLiteral("Series") + QString::fromLatin1(title));
        series->setTitle(QString::fromLatin1(title));
        series->setParent(chart);
    }
    // Cases run in order on one series, each starting from the title the one before left: the two
    // refusals fall back to "Hum", then "SeriesTemp" is taken and "Humidity" replaces it.
    const TitleTyped cases[] = {
        {"Temp", "Another series of this chart is titled \"Temp\".", "Hum"},
        {"Air.Hum", "A series title cannot hold \".\".", "Hum"},
        {"SeriesTemp", "", "SeriesTemp"}, // the other's component name, not its title
        {"Humidity", "", "Humidity"},
    };
    bool ran = false;
    qtest::onModal([&](QWidget *dialog) {
        auto *editor = qobject_cast<ChartSeriesEditor *>(dialog);
        ASSERT_NE(editor, nullptr);
        QListWidget *list = editor->seriesList();
        // Clicks the second row so the title box edits that series.
        QTest::mouseClick(list->viewport(),
                          Qt::LeftButton,
                          Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        for (const TitleTyped &c : cases) {
            SCOPED_TRACE(c.typed);
            qtest::retype(editor->titleEdit(), QString::fromLatin1(c.typed));
            // A non-empty message means the title must be refused and the problem label shown.
            const bool refused = *c.said != 0;
            EXPECT_EQ(editor->titleProblemLabel()->isVisible(), refused);
            if (refused) {
                EXPECT_EQ(editor->titleProblemLabel()->text(), QString::fromLatin1(c.said));
                qtest::saveShot(editor, "chart_series_title_refused");
            }
            // Tab ends the editing, the point at which a refused title falls back.
            QTest::keyClick(editor->titleEdit(), Qt::Key_Tab);
            // The chart, the title box and the list row must all agree on the title.
            EXPECT_EQ(chart->series()[1]->Title(), QString::fromLatin1(c.after));
            EXPECT_EQ(editor->titleEdit()->text(), QString::fromLatin1(c.after));
            EXPECT_EQ(list->item(1)->text(), QString::fromLatin1(c.after));
        }
        ran = true;
        dialog->close();
    });
    EXPECT_TRUE(doubleClick(chart));
    EXPECT_TRUE(ran);
    // The first series' title stays untouched by all the edits of the second.
    EXPECT_EQ(chart->series()[0]->Title(), "Temp");
}

} // namespace
