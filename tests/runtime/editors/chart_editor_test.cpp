#include "EditorFixture.h"

#include "runtime/controls/LineSeries.h"
#include "runtime/controls/MyChart.h"
#include "runtime/editors/ChartSeriesEditor.h"

#include "platform/streaming/ComponentText.h"

#include <QLineEdit>
#include <QListWidget>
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
        chart->setParent(qobject_cast<QWidget *>(form->object()));
    }
    TMyChart *chart = nullptr;
};

TEST_F(ChartEditor, SeriesMadeInTheEditorAreTargetsAndAreSavedInTheChart)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<ChartSeriesEditor *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->addSeries();
        editor->titleEdit()->selectAll();
        QTest::keyClicks(editor->titleEdit(), QStringLiteral("Temp"));
        editor->addSeries();
        editor->maxPointsEdit()->setValue(60);
        editor->addSeries();
        editor->selectSeries(2);
        editor->deleteSelected();
        EXPECT_EQ(editor->seriesList()->count(), 2);
        ran = true;
        editor->accept();
    });
    EXPECT_TRUE(doubleClick(chart));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(file->Modified);

    QStringList targets;
    chart->GetComponentNames(targets);
    EXPECT_EQ(targets, QStringList({"Temp", "Series2"}));
    ASSERT_EQ(chart->series().size(), 2);
    EXPECT_EQ(chart->series()[1]->MaxPoints(), 60);

    const QString text = platform::writeComponentText(form).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("object Series1: TLineSeries\n      Title = 'Temp'")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("object Series2: TLineSeries\n      Title = 'Series2'\n"
                                             "      MaxPoints = 60")))
        << qPrintable(text);
}

} // namespace
