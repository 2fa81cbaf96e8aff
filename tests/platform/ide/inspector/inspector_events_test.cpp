/*
 * Runs each test once for Pascal and once for Basic, checking the inspector's events tab on a
 * gadget in a new form unit. SetUp registers Pascal signatures for the gadget's and the form's
 * events and makes the engine, unit and gadget. It wires the inspector to the project files, the
 * unit's designer and the engine's code hook. The hook's showLine callback records each cursor
 * jump as "unit line column" in shown, which the tests parse. expectCompiles compiles the unit
 * after edits to prove the written stubs are valid script.
 */
#include "InspectedComponents.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/EngineCodeHook.h"
#include "platform/ide/IDEEngine.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/inspector/Inspector.h"
#include "platform/ide/project/ScriptFormBase.h"
#include "platform/script/ScriptEngine.h"

#include <QUndoStack>

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using inspectortest::Gadget;

namespace {

class InspectorEvents : public ::testing::TestWithParam<TScriptLanguage>
{
protected:
    void SetUp() override
    {
        registerClass<TScriptForm>();
        registerPublishedEvents(
            &Gadget::staticMetaObject,
            {{"OnClick", "Sender: TObject"}, {"OnKeyPress", "Sender: TObject; var Key: Char"}});
        registerPublishedEvents(&TScriptForm::staticMetaObject,
                                {{"OnClose", "Sender: TObject; var Action: TCloseAction"},
                                 {"OnShow", "Sender: TObject"}});
        engine = createComponent<TIDEEngine>(nullptr);
        unit = engine->NewFormUnit(GetParam());
        gadget = createComponent<Gadget>(unit->Form());
        gadget->setName("Gadget1");
        inspector.setProjectFiles(&engine->Files());
        TIDEFormDesigner *designer = engine->designerOf(unit);
        inspector.setDesignHook(designer);
        stack = designer->undoStack();
        // Events mode is set before any selection, so each test sees event rows rather than
        // properties.
        inspector.setMode(TIDEInspector::imEvents);
        inspector.setCodeHook(&engine->codeHook());
        engine->codeHook().setShowLine([this](TIDEProjectFile *file, int line, int column) {
            // The line and column are read back with section(' ', 1, 1) and section(' ', 2), which
            // expect exactly this space-separated form.
            shown << QStringLiteral("%1 %2 %3").arg(file->UnitName).arg(line).arg(column);
        });
    }
    void TearDown() override { engine->free(); }

    // The unit still compiles, and the routine is there.
    void expectCompiles()
    {
        script::ScriptEngine scripts;
        scripts.setUnit(unit->UnitName,
                        GetParam() == slBasic ? script::Dialect::Basic : script::Dialect::Pascal,
                        unit->Script);
        // The form's class is registered under "T" plus the form name, so the unit's reference to
        // its form type resolves.
        scripts.host().addClass("T" + unit->FormName(), &TScriptForm::staticMetaObject, {});
        const auto error = scripts.compile(unit->UnitName);
        EXPECT_FALSE(error) << (error ? error->text().toStdString() : std::string()) << "\n"
                            << unit->Script.toStdString();
    }

    // Lines are 1-based as the code hook reports them; value returns an empty string for a line
    // beyond the script.
    QString lineOf(int line) const { return unit->Script.split("\r\n").value(line - 1); }

    TIDEEngine *engine = nullptr;
    TIDEProjectFile *unit = nullptr;
    Gadget *gadget = nullptr;
    QUndoStack *stack = nullptr;
    TIDEInspector inspector;
    QStringList shown;
};

} // namespace

TEST_P(InspectorEvents, DoubleClickWritesAHandlerStubAndBindsIt)
{
    inspector.setSelection({gadget});
    EXPECT_EQ(inspector.rowNames(), (QStringList{"OnClick", "OnKeyPress"}));
    // activateEvent stands for a double-click on the event row.
    inspector.activateEvent("OnClick");

    // The handler's name is the component's name followed by the event name without its "On".
    EXPECT_EQ(gadget->eventHandler("OnClick"), "Gadget1Click");
    EXPECT_EQ(inspector.valueText("OnClick"), "Gadget1Click");
    const QString heading = GetParam() == slPascal ? "procedure Gadget1Click(Sender: TObject);"
                                                   : "SUB Gadget1Click(Sender)";
    EXPECT_TRUE(unit->Script.contains(heading)) << unit->Script.toStdString();
    EXPECT_TRUE(unit->Modified);
    ASSERT_EQ(shown.size(), 1);
    const int line = shown.front().section(' ', 1, 1).toInt();
    EXPECT_EQ(lineOf(line), "  ") << "the cursor goes to the empty body";
    // Column 3 is the first position after the body's two-space indentation.
    EXPECT_EQ(shown.front().section(' ', 2).toInt(), 3) << "after its indentation";
    // In Pascal, begin lies between the heading and the body, so the heading is two lines up; in
    // Basic it is one.
    EXPECT_EQ(lineOf(line - (GetParam() == slPascal ? 2 : 1)), heading);
    expectCompiles();

    // The routine fits OnClick, not OnKeyPress; a second double-click writes nothing new.
    EXPECT_TRUE(inspector.choices("OnClick").contains("Gadget1Click"));
    EXPECT_FALSE(inspector.choices("OnKeyPress").contains("Gadget1Click"));
    const QString text = unit->Script;
    // With the handler already bound, activating again only jumps to it and leaves the script
    // unchanged.
    inspector.activateEvent("OnClick");
    EXPECT_EQ(unit->Script, text);

    // Undoing the designer step removes the binding.
    stack->undo();
    EXPECT_EQ(gadget->eventHandler("OnClick"), "");
}

TEST_P(InspectorEvents, VarParametersAndTheFormsOwnEvents)
{
    auto *form = qobject_cast<TScriptForm *>(unit->Form()->object());
    inspector.setSelection({form});
    inspector.activateEvent("OnClose");
    const QString routine = unit->FormName() + "Close";
    // SaveEvents lists bindings as "Event=Routine", so one entry in this form shows the binding.
    EXPECT_TRUE(form->SaveEvents().contains("OnClose=" + routine));
    // The var parameter appears as var in Pascal and as BYREF in Basic, and names keep their
    // declared order.
    const QString heading = GetParam() == slPascal
                                ? "procedure " + routine
                                      + "(Sender: TObject; var Action: TCloseAction);"
                                : "SUB " + routine + "(Sender, BYREF Action)";
    EXPECT_TRUE(unit->Script.contains(heading)) << unit->Script.toStdString();
    expectCompiles();
    stack->undo();
    EXPECT_TRUE(form->SaveEvents().isEmpty());
}

TEST_P(InspectorEvents, ANewHandlerNameDoesNotClashWithARoutineOfTheUnit)
{
    inspector.setSelection({gadget});
    inspector.activateEvent("OnClick");
    // Clearing the value unbinds the event, but Gadget1Click stays in the unit, so the next stub
    // must take another name.
    ASSERT_TRUE(inspector.setValueText("OnClick", ""));
    inspector.activateEvent("OnClick");
    // The clash is avoided by appending a number to the usual name.
    EXPECT_EQ(gadget->eventHandler("OnClick"), "Gadget1Click1");
    // A value that is not an identifier is refused and setValueText returns false.
    EXPECT_FALSE(inspector.setValueText("OnClick", "not a name"));
    expectCompiles();
}

TEST_P(InspectorEvents, ATypedNewNameGetsItsRoutineAndAnExistingOneIsBound)
{
    inspector.setSelection({gadget});
    // A typed name with no routine behind it gets a new stub, just as a double-click would.
    ASSERT_TRUE(inspector.setValueText("OnClick", "HandleClick"));
    EXPECT_EQ(gadget->eventHandler("OnClick"), "HandleClick");
    expectCompiles();
    const QString text = unit->Script;
    auto *other = createComponent<Gadget>(unit->Form());
    other->setName("Gadget2");
    inspector.setSelection({other});
    // The choices are the unit's routines that fit the event, here only the routine written for
    // Gadget1.
    EXPECT_EQ(inspector.choices("OnClick"), (QStringList{"HandleClick"}));
    // A name matching a routine regardless of case binds that routine under its own spelling and
    // writes nothing.
    ASSERT_TRUE(inspector.setValueText("OnClick", "handleclick"));
    EXPECT_EQ(unit->Script, text) << "the routine is there already";
    EXPECT_EQ(other->eventHandler("OnClick"), "HandleClick");
}

INSTANTIATE_TEST_SUITE_P(BothDialects, InspectorEvents, ::testing::Values(slPascal, slBasic),
                         [](const auto &info) {
                             // Gives the two instantiations readable names in test output.
                             return info.param == slPascal ? "Pascal" : "Basic";
                         });
