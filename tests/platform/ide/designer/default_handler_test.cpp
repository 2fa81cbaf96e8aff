// A double-click on a control without an editor, and a paste into another form, meet the code of
// the form's unit: driven on the surface with the script editor beside it.
#include "DesignSurfaceFixture.h"

#include "runtime/engine/EventTable.h"

#include "support/ScriptedDialogs.h"
#include "support/Waiting.h"

#include "platform/ide/memo/IDEMemo.h"

using namespace quenvaris;
using platform::Component;

namespace {

class UnitCode : public quenvaris::testing::DesignSurface
{
public:
    void SetUp() override
    {
        runtime::registerEventTable();
        DesignSurface::SetUp();
        memo = new platform::TIDEMemo(&window);
        memo->setGeometry(0, 400, 600, 240);
        engine->SetMemo(memo);
        dialogs = std::make_shared<quenvaris::testing::ScriptedDialogs>();
        engine->setDialogs(dialogs);
        place("TMyLabel", {24, 24, 80, 17});
        designer->undoStack()->clear();
    }

    void TearDown() override
    {
        engine->SetMemo(nullptr);
        DesignSurface::TearDown();
    }

    void backToTheForm(platform::TIDEProjectFile *unit)
    {
        engine->SetActiveFile(unit);
        if (unit->ViewMode != platform::vmForm)
            engine->ToggleViewMode();
    }

    void doubleClick(const char *name)
    {
        QTest::mouseDClick(layer,
                           Qt::LeftButton,
                           {},
                           engine->Designer()
                               ->boundsOnForm(engine->Designer()->form()->findComponent(name))
                               .center());
    }

    platform::TIDEMemo *memo = nullptr;
    std::shared_ptr<quenvaris::testing::ScriptedDialogs> dialogs;
};

// The first double-click types the default handler into the unit, where the script editor's
// undo takes it back, and binds it as one step of the form; the next one only shows it.
TEST_F(UnitCode, DoubleClickMakesTheDefaultHandlerOrShowsIt)
{
    const QString heading = QStringLiteral("procedure MyLabel1Click(Sender: TObject);");
    const QString before = file->Script;
    doubleClick("MyLabel1");
    EXPECT_EQ(file->Script.count(heading), 1) << qPrintable(file->Script);
    EXPECT_EQ(named("MyLabel1")->eventHandler("OnClick"), "MyLabel1Click");
    EXPECT_EQ(designer->undoStack()->undoText(), "Change OnClick");
    EXPECT_EQ(memo->file(), file) << "the unit is shown";
    EXPECT_TRUE(memo->text().contains(heading));
    EXPECT_EQ(memo->text(memo->cursorLine() - 1).trimmed(), "") << "the cursor in the empty body";

    backToTheForm(file);
    doubleClick("MyLabel1");
    EXPECT_EQ(file->Script.count(heading), 1) << "shown, not written again";
    EXPECT_EQ(memo->file(), file);

    memo->undo();
    EXPECT_EQ(file->Script, before) << "the editor's undo takes the routine back";
}

// The caret of a new handler stands in its body, indented: what the user types next is the
// handler's first statement, in either dialect.
TEST_F(UnitCode, TheNewHandlersCaretWaitsInsideItsBodyIndented)
{
    struct Case
    {
        platform::TScriptLanguage language;
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {
        {platform::slPascal,
         "X := 1;",
         "procedure MyLabel1Click(Sender: TObject);\r\nbegin\r\n  X := 1;\r\nend;\r\n"},
        {platform::slBasic, "X = 1", "SUB MyLabel1Click(Sender)\r\n  X = 1\r\nEND SUB\r\n"},
    };
    memo->show(); // as the studio shows it beside the surface
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case &c : cases) {
        platform::TIDEProjectFile *unit = file;
        if (c.language != platform::slPascal) {
            unit = engine->NewFormUnit(c.language);
            engine->Designer()->insertComponent(classNamed("TMyLabel"), nullptr, {24, 24, 80, 17});
        }
        doubleClick("MyLabel1");
        ASSERT_EQ(memo->file(), unit) << c.typed;
        ASSERT_TRUE(memo->hasFocus()) << c.typed;
        EXPECT_EQ(memo->cursorColumn(), 3) << c.typed;
        QTest::keyClicks(memo, QLatin1String(c.typed));
        EXPECT_TRUE(unit->Script.contains(QLatin1String(c.expected))) << qPrintable(unit->Script);
        save(c.language == platform::slPascal ? "handler-typed-pascal" : "handler-typed-basic");
    }
}

// Links to routines the target unit lacks would fail at run time: they are dropped and said;
// pasted back into a form whose unit has the routine, the link stays.
TEST_F(UnitCode, APasteKeepsOnlyTheEventLinksItsUnitCanServe)
{
    doubleClick("MyLabel1");
    backToTheForm(file);
    designer->selectNames({"MyLabel1"});
    QTest::keyClick(layer, Qt::Key_C, Qt::ControlModifier);

    platform::TIDEProjectFile *other = engine->NewFormUnit(platform::slPascal);
    QTest::keyClick(layer, Qt::Key_V, Qt::ControlModifier);
    Component *copy = other->Form()->findComponent("MyLabel1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->eventHandler("OnClick"), "");
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return !dialogs->messages.isEmpty(); }));
    EXPECT_TRUE(dialogs->messages.first().contains("MyLabel1.OnClick = MyLabel1Click"))
        << qPrintable(dialogs->messages.first());

    dialogs->messages.clear();
    backToTheForm(file);
    QTest::keyClick(layer, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(named("MyLabel2")->eventHandler("OnClick"), "MyLabel1Click");
    quenvaris::testing::spin(50);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << qPrintable(dialogs->messages.join('\n'));
}

} // namespace
