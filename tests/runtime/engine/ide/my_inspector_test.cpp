/*
 * Tests the IDE object inspector on the engine's form unit. It covers which property rows are
 * shown and coloured, which rows get a dialog button from registered property editors, and the
 * installation choices offered across forms. It also covers the events tab and the handlers it
 * creates, locking while scripts run, error display and named integer values. The editors and the
 * derived label in inspectortest feed the registries. SetUp starts a Pascal project, registers the
 * event table and those classes, and attaches one inspector to the engine before each test.
 */
#include "IdeFixture.h"

#include "runtime/component/PropertyEditors.h"
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyLed.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/engine/EventTable.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyInspector.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/inspector/PropertyEditorBase.h"
#include "platform/widgets/Font.h"

#include <QUndoStack>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;

namespace inspectortest {

// Execute reports no change; only its registration matters, because it gives TMyLabel's Caption
// row a dialog button.
class TextEditor : public TPropertyEditor
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the registry build the editor from its meta-object.
    Q_INVOKABLE TextEditor() = default;
    bool Execute(QWidget *) override { return false; }
};

class FontEditor : public TPropertyEditor
{
    Q_OBJECT
public:
    Q_INVOKABLE FontEditor() = default;
    // Changes the font object held in Value in place and returns true to report the edit; the undo
    // test then checks the "Courier" name it sets.
    bool Execute(QWidget *) override
    {
        qobject_cast<TFont *>(Value.value<QObject *>())->setName(QStringLiteral("Courier"));
        return true;
    }
};

// Takes over the label's Caption name without the registry entry, and hides an event.
class LabelDerived : public TMyLabel
{
    Q_OBJECT
    Q_CLASSINFO("HIDEININSPECTOR", "OnDblClick")
public:
    // Invokable so that it can be made by class name when a form is read back from its text.
    Q_INVOKABLE LabelDerived() = default;
};

} // namespace inspectortest

namespace {

class MyInspector : public IdeFixture
{
protected:
    void SetUp() override
    {
        startEngine(slPascal);
        registerEventTable();
        // A step that reads the form back from its text makes its components by class name.
        registerClass<inspectortest::LabelDerived>();
        // Property editor registrations last for the whole process, while SetUp runs for every
        // test, so they are made only on the first SetUp.
        static bool registered = false;
        if (!registered) {
            RegisterPropertyEditor(&inspectortest::TextEditor::staticMetaObject,
                                   &TMyLabel::staticMetaObject, QStringLiteral("Caption"));
            RegisterPropertyEditor(&inspectortest::FontEditor::staticMetaObject,
                                   &TFont::staticMetaObject, QString());
            registered = true;
        }
        engine->SetInspector(&inspector);
    }

    TMyIDEInspector inspector;
};

} // namespace

// The device's OPC rows are hidden. Marked rows get the blue colour given below, while unmarked
// rows and unknown row names come back white.
TEST_F(MyInspector, MarksHideAndColourRows)
{
    auto *device = drop<TMyTestDevice>(formUnit(), "MyTestDevice1");
    inspector.setSelection({device});
    const QStringList rows = inspector.rowNames();
    EXPECT_FALSE(rows.contains("OPCServer"));
    EXPECT_FALSE(rows.contains("OPCGUI"));
    EXPECT_TRUE(rows.contains("ActivateOnDesign"));
    const QColor blue(166, 202, 240);
    EXPECT_EQ(inspector.rowBackground("Name"), blue);
    EXPECT_EQ(inspector.rowBackground("UpdateRate"), blue);
    EXPECT_EQ(inspector.rowBackground("MyInstallation"), blue);
    EXPECT_EQ(inspector.rowBackground("ActivateOnDesign"), QColor(Qt::white));
    EXPECT_EQ(inspector.rowBackground("NoSuchRow"), QColor(Qt::white));
}

// A class-and-name entry serves only that exact class, a value-class entry serves any row of that
// value class, and a row with no entry gets no button.
TEST_F(MyInspector, RegistryEditorsByClassAndNameOrByValueClass)
{
    auto *label = drop<TMyLabel>(formUnit(), "MyLabel1");
    auto *derived = drop<inspectortest::LabelDerived>(formUnit(), "Derived1");
    auto *device = drop<TMyTestDevice>(formUnit(), "MyTestDevice1");
    inspector.setSelection({label});
    EXPECT_TRUE(inspector.hasDialogButton("Caption"));
    EXPECT_TRUE(inspector.hasDialogButton("Font"));
    inspector.setSelection({derived});
    EXPECT_FALSE(inspector.hasDialogButton("Caption"))
        << "an entry for the class itself does not serve a derived class";
    inspector.setSelection({device});
    EXPECT_FALSE(inspector.hasDialogButton("Name"));

    // The object editor changes the font in place; undo puts it back.
    inspector.setSelection({label});
    // openDialog returns true when the editor reports a change, and the unit is then marked
    // modified.
    ASSERT_TRUE(inspector.openDialog("Font"));
    EXPECT_EQ(label->Font()->Name(), "Courier");
    EXPECT_TRUE(formUnit()->Modified);
    engine->UndoDesigner();
    // The step read the form back from its text: the label is made anew.
    Component *now = formUnit()->Form()->findComponent("MyLabel1");
    ASSERT_NE(now, nullptr);
    // "Tahoma" is the font the label had before the edit.
    EXPECT_EQ(qobject_cast<TMyLabel *>(now->object())->Font()->Name(), "Tahoma");
}

// The device's installation row offers installations from every form. Those on other forms are
// prefixed with their form's name, while those on the form in front stand alone. Components that
// are not installations are left out.
TEST_F(MyInspector, InstallationLinksOfferTheInstallationsOfEveryForm)
{
    auto *device = drop<TMyTestDevice>(formUnit(), "MyTestDevice1");
    auto *here = drop<TMySimpleInstallation>(formUnit(), "Plant");
    TIDEProjectFile *second = engine->MyNewFormUnit();
    auto *there = drop<TMySimpleInstallation>(second, "Remote");
    drop<TMyLed>(second, "NoInstallation");
    engine->SetActiveFile(formUnit()); // the device's form is the one in front
    inspector.setSelection({device});
    EXPECT_EQ(inspector.choices("MyInstallation"), (QStringList{"Form3.Remote", "Plant"}));
    ASSERT_TRUE(inspector.setReference("MyInstallation", "Form3.Remote"));
    EXPECT_EQ(device->GetMyInstallation(), there);
    ASSERT_TRUE(inspector.setReference("MyInstallation", "Plant"));
    EXPECT_EQ(device->GetMyInstallation(), here);
    // Edits of one row in a row are one designer step: undo goes back to before both.
    engine->UndoDesigner();
    EXPECT_EQ(device->GetMyInstallation(), nullptr);
    engine->RedoDesigner();
    EXPECT_EQ(device->GetMyInstallation(), here);
}

// The events tab lists the selected class's events. The derived label drops OnDblClick through its
// HIDEININSPECTOR class info, and ShowProperties switches back to property rows.
TEST_F(MyInspector, EventsTabListsTheClassEventsLessTheHiddenOnes)
{
    auto *led = drop<TMyLed>(formUnit(), "MyLed1");
    auto *derived = drop<inspectortest::LabelDerived>(formUnit(), "Derived1");
    inspector.ShowEvents();
    inspector.setSelection({led});
    EXPECT_EQ(inspector.rowNames(),
              (QStringList{"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
                           "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag",
                           "OnStatusChanged", "OnStatusIntChanged"}));
    inspector.setSelection({derived});
    EXPECT_TRUE(inspector.rowNames().contains("OnClick"));
    EXPECT_FALSE(inspector.rowNames().contains("OnDblClick"));
    inspector.ShowProperties();
    EXPECT_TRUE(inspector.rowNames().contains("Caption"));
}

// Activating OnClick names the handler from the component name and the event name without "On". It
// switches the form unit to its unit view, firing the view-mode callback once, and shows the new
// handler in the memo.
TEST_F(MyInspector, ADoubleClickedEventOpensItsNewHandlerInTheMemo)
{
    auto *led = drop<TMyLed>(formUnit(), "MyLed1");
    TMemo memo;
    engine->SetMemo(&memo);
    int viewChanges = 0;
    engine->SetOnViewModeChanged([&](QObject *) { ++viewChanges; });
    inspector.ShowEvents();
    inspector.setSelection({led});
    inspector.activateEvent("OnClick");

    EXPECT_EQ(led->eventHandler("OnClick"), "MyLed1Click");
    EXPECT_EQ(engine->GetActiveFile(), formUnit());
    EXPECT_EQ(formUnit()->ViewMode, vmUnit);
    EXPECT_EQ(viewChanges, 1);
    EXPECT_EQ(memo.file(), formUnit());
    EXPECT_TRUE(memo.text().contains("procedure MyLed1Click(Sender: TObject);"));
    // text() counts lines from 0: the heading stands two lines above the cursor.
    EXPECT_EQ(memo.text(memo.cursorLine() - 3).trimmed(),
              "procedure MyLed1Click(Sender: TObject);");
}

// Going from an event to its handler shows the unit as text; the inspector keeps the form's
// selection, so the user still sees what the handler belongs to.
TEST_F(MyInspector, TheInspectorKeepsTheFormsSelectionWhileItsUnitIsShownAsText)
{
    auto *led = drop<TMyLed>(formUnit(), "MyLed1");
    TMemo memo;
    engine->SetMemo(&memo);
    engine->SetActiveFile(formUnit());
    TIDEFormDesigner *designer = engine->designerOf(formUnit());
    ASSERT_NE(designer, nullptr);
    designer->setSelection({led});
    inspector.ShowEvents();
    ASSERT_EQ(inspector.selection(), QList<QObject *>{led});

    inspector.activateEvent("OnClick");
    ASSERT_EQ(formUnit()->ViewMode, vmUnit);
    EXPECT_EQ(inspector.selection(), QList<QObject *>{led});
    EXPECT_TRUE(inspector.rowNames().contains("OnClick"));

    engine->ToggleViewMode();
    ASSERT_EQ(formUnit()->ViewMode, vmForm);
    EXPECT_EQ(inspector.selection(), QList<QObject *>{led});
}

#include "my_inspector_test.moc"

// The running flag locks both editors, and clearing it unlocks them again.
TEST_F(MyInspector, WhileScriptCodeRunsTheMemoAndInspectorTakeNoEdits)
{
    TMemo memo;
    engine->SetMemo(&memo);
    engine->scripterRunningChanged(true);
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_FALSE(inspector.isEnabled());
    engine->scripterRunningChanged(false);
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_TRUE(inspector.isEnabled());
}

TEST_F(MyInspector, AScriptErrorShowsItsUnitWithTheLineMarked)
{
    TMemo memo;
    engine->SetMemo(&memo);
    engine->SetActiveFile(file(0));
    engine->ShowScriptError(formUnit()->UnitName.toLower(), 3, 2);
    EXPECT_EQ(engine->GetActiveFile(), formUnit());
    EXPECT_EQ(memo.file(), formUnit());
    EXPECT_EQ(memo.errorLine(), 3);
    EXPECT_EQ(memo.cursorLine(), 3);
    engine->ShowScriptError("NoSuchUnit", 1, 1);
    EXPECT_EQ(engine->GetActiveFile(), formUnit());
}

// Cursor is shown by its name and takes either a name or a number as text: "-3" is shown back as
// "crCross", and an unknown name is refused.
TEST_F(MyInspector, NamedIntegersShowAndTakeTheirNames)
{
    auto *label = drop<TMyLabel>(formUnit(), "MyLabel1");
    inspector.setSelection({label});
    EXPECT_EQ(inspector.valueText("Cursor"), "crDefault");
    ASSERT_TRUE(inspector.setValueText("Cursor", "crHandPoint"));
    EXPECT_EQ(label->property("Cursor").toInt(), -21);
    EXPECT_EQ(inspector.valueText("Cursor"), "crHandPoint");
    EXPECT_TRUE(inspector.setValueText("Cursor", "-3"));
    EXPECT_EQ(inspector.valueText("Cursor"), "crCross");
    EXPECT_FALSE(inspector.setValueText("Cursor", "crNoSuchThing"));
}
