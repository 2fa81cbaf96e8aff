/*
 * Checks the form designer through its own calls rather than the mouse. The tests cover the naming
 * of placed components, exact undo and redo of each kind of edit, and copy and paste between forms
 * with renaming, links and references. They also cover rejection of malformed paste text,
 * alignment, the shared lock and options, and registered component editors. The FormDesigner
 * fixture builds on DesignerFixture with a panel holding a LED, a label, an installation and a
 * test device whose first OPC item is linked to the LED. Edit and BadPaste rows feed the
 * table-driven tests, and the test editors report through one static list.
 */
#include "DesignerFixture.h"

#include "runtime/devices/MyCustomIntallation.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/MyOPCGUIUnit.h"

#include "platform/ide/designer/ComponentEditor.h"
#include "platform/ide/designer/FormDesigners.h"
#include "platform/ide/designer/PasteText.h"
#include "platform/streaming/ComponentText.h"

#include <QApplication>
#include <QClipboard>

#include <functional>

using namespace quenvaris;
using platform::Component;
using platform::HorizontalAlign;
using platform::SizeRule;
using platform::VerticalAlign;

namespace {

// A panel holding a LED, a label beside it, an installation and a test device whose item is
// bound to the LED.
class FormDesigner : public quenvaris::testing::DesignerFixture
{
public:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        panel = place("TMyPanel", {8, 8, 200, 120});
        led = place("TMyLed", {16, 16, 33, 33}, panel);
        label = place("TMyLabel", {240, 16, 80, 17});
        installation = place("TMySimpleInstallation", {300, 200, 0, 0});
        // The fixture keeps the device as its own type so that its OPC map and GUI links can be
        // reached directly.
        device = qobject_cast<runtime::TMyTestDevice *>(
            place("TMyTestDevice", {340, 200, 0, 0})->object());
        ASSERT_TRUE(panel && led && label && installation && device);
        // Builds the device's OPC groups and items first, so that item 0 of group 0 exists for the
        // next line.
        device->WizardBuildOPCMap();
        runtime::TMyOPCItem *item = device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
        // Links that item to the LED; the tests below follow this link through delete, undo and
        // paste.
        device->AddGUIItem(item, led->object(), led->name());
        // Clearing the stack drops the setup's steps, so each test counts and undoes only its own
        // edits.
        designer->undoStack()->clear();
    }

    Component *panel = nullptr;
    Component *led = nullptr;
    Component *label = nullptr;
    Component *installation = nullptr;
    runtime::TMyTestDevice *device = nullptr;
};

// One row of the undo table: the components to select, the edit to run, and the name the engine
// must give the step it leaves on top.
struct Edit
{
    const char *name;
    const char *select; // names, separated by spaces; empty: the form
    // Returns false when the edit fails, and lastError then says why.
    std::function<bool(FormDesigner &)> run;
    // The expected result of NextUndoDesignerAction after run.
    const char *step;
};

TEST_F(FormDesigner, ComponentsArePlacedWithTheNextFreeNameOfTheirClass)
{
    EXPECT_EQ(led->name(), "MyLed1");
    // With MyLed1 taken, the next free number is 2.
    Component *second = place("TMyLed", {60, 60, 0, 0}, panel);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "MyLed2");
    EXPECT_EQ(designer->selectedNames(), QStringList{"MyLed2"});
    EXPECT_EQ(designer->undoStack()->undoText(), "Insert MyLed2");
    // Undoing the insertion frees MyLed2 again, so the next placement reuses it, this time on the
    // form rather than the panel.
    designer->undoStack()->undo();
    EXPECT_EQ(named("MyLed2"), nullptr);
    EXPECT_EQ(place("TMyLed", {60, 60, 0, 0})->name(), "MyLed2") << "the freed name is free again";
}

// Every kind of edit is one named step; undoing it gives back the form text exactly, redoing it
// the text after the edit exactly, again and again.
TEST_F(FormDesigner, EveryEditUndoesAndRedoesToByteIdenticalFormText)
{
    const Edit edits[] = {
        {"insert", "",
         [](FormDesigner &f) { return f.place("TMyGear", {40, 160, 0, 0}) != nullptr; },
         "Insert MyGear1"},
        {"move", "MyLed1 MyLabel1",
         [](FormDesigner &f) { return f.designer->moveSelection({5, 7}); }, "Move"},
        {"move windowless", "MyTestDevice1",
         [](FormDesigner &f) { return f.designer->moveSelection({-20, 30}); }, "Move"},
        {"resize", "MyPanel1",
         [](FormDesigner &f) { return f.designer->resizeSelection({10, -3}); }, "Resize"},
        {"align", "MyLabel1 MyPanel1",
         [](FormDesigner &f) {
             // Lines up the label and the panel on the left and bottom edges of the first one
             // selected.
             return f.designer->align(HorizontalAlign::Lefts, VerticalAlign::Bottoms);
         },
         "Align"},
        {"size", "MyPanel1",
         [](FormDesigner &f) { return f.designer->size(SizeRule::Keep, SizeRule::Keep, 150, 90); },
         "Size"},
        {"align to grid", "MyLed1",
         [](FormDesigner &f) {
             // The 5,5 move takes the LED off the grid so alignToGrid has something to change.
             // That makes two steps, which the undo-all and redo-all loops below cover.
             f.designer->moveSelection({5, 5});
             return f.designer->alignToGrid();
         },
         "Align to grid"},
        {"bring to front", "MyPanel1",
         [](FormDesigner &f) { return f.designer->bringToFront(); }, "Bring to front"},
        {"send to back", "MyLabel1",
         [](FormDesigner &f) { return f.designer->sendToBack(); }, "Send to back"},
        {"delete a bound control", "MyLed1",
         [](FormDesigner &f) { return f.designer->deleteSelection(); }, "Delete"},
        {"cut", "MyPanel1 MyTestDevice1", [](FormDesigner &f) { return f.designer->cut(); }, "Cut"},
        {"paste", "MyLed1 MyTestDevice1",
         [](FormDesigner &f) { return f.designer->paste(f.designer->selectionText()); }, "Paste"},
        {"property", "MyLabel1",
         [](FormDesigner &f) {
             // Property rows go through changeProperty with the current selection. A Name change
             // is reported as Rename, and other properties as Change followed by the property's
             // name.
             return f.designer->changeProperty(f.designer->selection(), "Caption", "Level");
         },
         "Change Caption"},
        {"rename a bound control", "MyLed1",
         [](FormDesigner &f) {
             return f.designer->changeProperty(f.designer->selection(), "Name", "Lamp");
         },
         "Rename"},
        {"rename the form", "",
         [](FormDesigner &f) {
             // An empty select string selects the form itself, so this renames the form.
             return f.designer->changeProperty(f.designer->selection(), "Name", "MainForm");
         },
         "Rename"},
        {"reference", "MyTestDevice1",
         [](FormDesigner &f) {
             // A reference is set as the target component's object wrapped in a QVariant.
             return f.designer->changeProperty(f.designer->selection(), "MyInstallation",
                                               QVariant::fromValue(
                                                   f.named("MySimpleInstallation1")->object()));
         },
         "Change MyInstallation"},
        {"event handler", "MyLabel1",
         [](FormDesigner &f) {
             return f.designer->changeProperty(f.designer->selection(), "OnClick", "LabelClick");
         },
         "Change OnClick"},
        {"notified change", "MyLabel1",
         [](FormDesigner &f) {
             // markBaseline is called before the direct property write, so the change that
             // NotifyDesignChanged reports has a starting text to undo back to; the step is
             // expected to be named test.
             f.designer->markBaseline();
             f.named("MyLabel1")->object()->setProperty("Caption", "changed by an editor");
             f.engine->NotifyDesignChanged();
             return true;
         },
         "test"},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        // Each row starts from an empty stack, so undo-all below stops exactly at this row's
        // starting text.
        designer->undoStack()->clear();
        designer->selectNames(QString::fromLatin1(edit.select).split(' ', Qt::SkipEmptyParts));
        const QString before = text();
        ASSERT_TRUE(edit.run(*this)) << designer->lastError().toStdString();
        const QString after = text();
        // An edit that left the text unchanged would make the round trip below prove nothing.
        EXPECT_NE(after, before);
        EXPECT_EQ(engine->NextUndoDesignerAction(), edit.step);
        // Two rounds show that undo and redo repeat with the same results, not just once.
        for (int round = 0; round < 2; ++round) {
            while (designer->undoStack()->canUndo())
                designer->undoStack()->undo();
            EXPECT_EQ(text(), before);
            while (designer->undoStack()->canRedo())
                designer->undoStack()->redo();
            EXPECT_EQ(text(), after) << designer->lastError().toStdString();
        }
        // Back to the common start for the next edit.
        while (designer->undoStack()->canUndo())
            designer->undoStack()->undo();
    }
}

// Steps name components, not objects: a step below one that recreated the form's components
// still finds them.
TEST_F(FormDesigner, StepsBelowADeleteStillWorkAfterItsUndoAndRedo)
{
    // texts[i] is the form after i steps: the start, the label's move, the delete of the panel
    // together with its LED, and the caption change.
    QStringList texts{text()};
    designer->selectNames({"MyLabel1"});
    designer->moveSelection({8, 0});
    texts << text();
    designer->selectNames({"MyPanel1"});
    designer->deleteSelection();
    texts << text();
    designer->selectNames({"MyLabel1"});
    designer->changeProperty(designer->selection(), "Caption", "After");
    texts << text();
    // i runs from 3 down to 1, and after each undo the text must equal the one from before step i.
    // The caption step must therefore find MyLabel1 again after the delete's undo has recreated
    // components.
    for (int i = 3; i > 0; --i) {
        designer->undoStack()->undo();
        EXPECT_EQ(text(), texts[i - 1]) << i;
    }
    for (int i = 1; i <= 3; ++i) {
        designer->undoStack()->redo();
        EXPECT_EQ(text(), texts[i]) << i;
    }
}

TEST_F(FormDesigner, DeletingABoundControlTakesItsLinksAndUndoBringsThemBack)
{
    designer->selectNames({"MyLed1"});
    designer->deleteSelection();
    // Deleting the LED removes the device's link to it.
    EXPECT_EQ(device->OPCGUI()->linkCount(), 0);
    designer->undoStack()->undo();
    // The device is looked up again by name rather than through the fixture's pointer, because
    // undo rebuilds components from text.
    auto *restored = qobject_cast<runtime::TMyTestDevice *>(named("MyTestDevice1")->object());
    ASSERT_EQ(restored->OPCGUI()->linkCount(), 1);
    EXPECT_EQ(restored->OPCGUI()->link(0)->Control(), named("MyLed1")->object());
    // Undo also gives back the selection of the deleted LED.
    EXPECT_EQ(designer->selectedNames(), QStringList{"MyLed1"});
}

// What is copied is form text that any editor shows; pasted into an empty form and copied
// again it is the same text.
TEST_F(FormDesigner, CopiedTextPastedIntoAnotherFormCopiesBackTheSame)
{
    designer->selectNames({"MyPanel1", "MyLabel1", "MySimpleInstallation1", "MyTestDevice1"});
    designer->copy();
    const QString copied = QApplication::clipboard()->text();
    // Components are written as form text, parent first, with its children indented two spaces
    // inside it.
    EXPECT_TRUE(copied.startsWith("object MyPanel1: TMyPanel\r\n"));
    EXPECT_TRUE(copied.contains("  object MyLed1: TMyLed\r\n")) << "children go with their parent";

    platform::TIDEProjectFile *other = engine->NewFormUnit(platform::slPascal);
    platform::TIDEFormDesigner *second = engine->designerOf(other);
    // The second designer pastes from the system clipboard that copy filled.
    ASSERT_TRUE(second->pasteFromClipboard()) << second->lastError().toStdString();
    EXPECT_EQ(second->selectedNames(),
              (QStringList{"MyPanel1", "MyLabel1", "MySimpleInstallation1", "MyTestDevice1"}));
    // Copying the pasted selection again must give the same text.
    EXPECT_EQ(second->selectionText(), copied);
    auto *pastedDevice = qobject_cast<runtime::TMyTestDevice *>(
        other->Form()->findComponent("MyTestDevice1")->object());
    ASSERT_EQ(pastedDevice->OPCGUI()->linkCount(), 1);
    // The pasted device's link points at the pasted LED in the new form, not at the original.
    EXPECT_EQ(pastedDevice->OPCGUI()->link(0)->Control(),
              other->Form()->findComponent("MyLed1")->object());
}

// Pasted on the form that holds the originals, clashing names take the next free name of their
// class, and the references inside the pasted text follow the new names.
TEST_F(FormDesigner, PastedNamesThatClashAreRenamedAndReferencesFollow)
{
    // The device refers to the installation, which is not among the components copied below.
    device->SetMyInstallation(
        qobject_cast<runtime::TMyCustomInstallation *>(installation->object()));
    designer->selectNames({"MyLed1", "MyTestDevice1"});
    ASSERT_TRUE(designer->paste(designer->selectionText()));
    // MyLed1 and MyTestDevice1 already exist here, so the pasted ones become MyLed2 and
    // MyTestDevice2, the next free names of their classes.
    EXPECT_EQ(designer->selectedNames(), (QStringList{"MyLed2", "MyTestDevice2"}));
    auto *copy = qobject_cast<runtime::TMyTestDevice *>(named("MyTestDevice2")->object());
    ASSERT_EQ(copy->OPCGUI()->linkCount(), 1);
    EXPECT_EQ(copy->OPCGUI()->link(0)->Control(), named("MyLed2")->object());
    EXPECT_EQ(device->OPCGUI()->link(0)->Control(), led->object()) << "the original keeps its LED";
    EXPECT_EQ(static_cast<QObject *>(copy->GetMyInstallation()), installation->object())
        << "a reference to a component outside the text stays";
    EXPECT_EQ(designer->undoStack()->undoText(), "Paste");
}

// A device keeps its id through undo and redo of the paste that brought it: a redo that drew a
// new one would cut it off from its run-time folder and from what refers to it by id.
TEST_F(FormDesigner, ARedonePasteBringsBackTheIdsItPasted)
{
    designer->selectNames({"MyTestDevice1"});
    ASSERT_TRUE(designer->paste(designer->selectionText()));
    const int id = named("MyTestDevice2")->object()->property("GUIDSource").toInt();
    // A nonzero id is required so that its return after redo is a meaningful check.
    ASSERT_NE(id, 0);
    designer->undoStack()->undo();
    ASSERT_EQ(named("MyTestDevice2"), nullptr);
    designer->undoStack()->redo();
    ASSERT_NE(named("MyTestDevice2"), nullptr);
    EXPECT_EQ(named("MyTestDevice2")->object()->property("GUIDSource").toInt(), id);
}

TEST_F(FormDesigner, PastedControlsGoIntoTheSelectedContainer)
{
    // The label's text is copied once and pasted twice. With the panel selected, the copy becomes
    // MyLabel2 inside it; with MyLabel1 selected, MyLabel3 lands on the form.
    designer->selectNames({"MyLabel1"});
    const QString copied = designer->selectionText();
    designer->selectNames({"MyPanel1"});
    ASSERT_TRUE(designer->paste(copied)) << designer->lastError().toStdString();
    auto *pasted = qobject_cast<QWidget *>(named("MyLabel2")->object());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->parentWidget(), named("MyPanel1")->object());
    designer->selectNames({"MyLabel1"});
    ASSERT_TRUE(designer->paste(copied));
    EXPECT_EQ(qobject_cast<QWidget *>(named("MyLabel3")->object())->parentWidget(),
              form->object()) << "a selected control that holds none takes nothing";
}

TEST_F(FormDesigner, AReferenceToAComponentTheTargetFormLacksIsDropped)
{
    device->SetMyInstallation(
        qobject_cast<runtime::TMyCustomInstallation *>(installation->object()));
    designer->selectNames({"MyTestDevice1"});
    const QString copied = designer->selectionText();
    // The copied text names the installation. The new form has no component of that name, so the
    // paste drops the property rather than failing.
    ASSERT_TRUE(copied.contains("MyInstallation = MySimpleInstallation1"));
    platform::TIDEFormDesigner *second =
        engine->designerOf(engine->NewFormUnit(platform::slPascal));
    ASSERT_TRUE(second->paste(copied)) << second->lastError().toStdString();
    EXPECT_FALSE(second->formText().contains("MyInstallation"));
}

// One rejected paste: its text (null means the deep nesting built in the test) and a part the
// error message must contain.
struct BadPaste
{
    const char *name;
    const char *text;
    // Matched as a substring, so a row may give only the leading position, as the bad value and
    // unfinished rows do.
    const char *error;
};

TEST_F(FormDesigner, PasteChecksItsTextLikeAFormFileAndChangesNothingOnError)
{
    const BadPaste cases[] = {
        {"no components", "hello", "Clipboard, line 1: The text holds no components"},
        {"unknown class", "object A: TMyLed\r\nend\r\nobject B: TNoSuchThing\r\nend",
         "Clipboard, line 3: Class TNoSuchThing not found"},
        {"unknown property", "object A: TMyLed\r\n  Colour = 3\r\nend",
         "Clipboard, line 2: Property Colour does not exist"},
        {"bad value", "object A: TMyLed\r\n  Left = 'x'\r\nend", "Clipboard, line 2:"},
        {"unfinished", "object A: TMyLed\r\n  Left = 3\r\n", "Clipboard, line"},
        {"too deep", nullptr, "Nesting deeper than"},
    };
    // 80 panels each nested in the one before, followed by their 80 ends, which the paste must
    // reject for depth.
    QString deep;
    for (int i = 0; i < 80; ++i)
        deep += QStringLiteral("object P%1: TMyPanel\r\n").arg(i);
    for (int i = 0; i < 80; ++i)
        deep += QStringLiteral("end\r\n");
    // Form text, stack size and the count of owned components are compared after each case, so a
    // failing paste must leave no partial insert and no step.
    const QString before = text();
    const int steps = designer->undoStack()->count();
    const int owned = form->componentCount();
    for (const BadPaste &bad : cases) {
        SCOPED_TRACE(bad.name);
        EXPECT_FALSE(designer->paste(bad.text ? QString::fromLatin1(bad.text) : deep));
        EXPECT_TRUE(designer->lastError().contains(QLatin1String(bad.error)))
            << designer->lastError().toStdString();
        EXPECT_EQ(text(), before);
        EXPECT_EQ(designer->undoStack()->count(), steps);
        EXPECT_EQ(form->componentCount(), owned);
    }
}

TEST_F(FormDesigner, AFailedPropertyChangeIsNoStepAndLeavesTheValue)
{
    designer->selectNames({"MyLabel1", "MyLed1"});
    // Renaming both selected components to the name MyPanel1 already has fails, and so does a
    // property that does not exist. Neither adds a step or changes the label's name.
    EXPECT_FALSE(designer->changeProperty(designer->selection(), "Name", "MyPanel1"));
    EXPECT_FALSE(designer->changeProperty(designer->selection(), "NoSuchProperty", 1));
    EXPECT_EQ(designer->undoStack()->count(), 0);
    EXPECT_EQ(label->name(), "MyLabel1");
}

TEST_F(FormDesigner, ChangesOfOneRowMergeIntoOneStep)
{
    designer->selectNames({"MyLabel1"});
    const QString before = text();
    // Successive values typed into the same Caption row (L, Le, Lev) merge into one step, and its
    // undo returns to the text from before the first.
    for (const char *typed : {"L", "Le", "Lev"})
        designer->changeProperty(designer->selection(), "Caption", typed);
    EXPECT_EQ(designer->undoStack()->count(), 1);
    designer->undoStack()->undo();
    EXPECT_EQ(text(), before);
}

TEST_F(FormDesigner, AlignAndSpaceFollowTheFirstSelected)
{
    Component *second = place("TMyLabel", {250, 60, 80, 17});
    Component *third = place("TMyLabel", {235, 200, 80, 17});
    designer->setSelection({label, second, third});
    // The label at 240,16 is selected first, so every left edge moves to 240. Spacing equally
    // keeps the outer tops at 16 and 200 and puts the middle one at (16 + 200) / 2 = 108.
    ASSERT_TRUE(designer->align(HorizontalAlign::Lefts, VerticalAlign::SpaceEqually));
    for (Component *c : {label, second, third})
        EXPECT_EQ(platform::TIDEFormDesigner::bounds(c).left(), 240);
    EXPECT_EQ(platform::TIDEFormDesigner::bounds(second).top(), 108) << "halfway between";
    EXPECT_EQ(designer->undoStack()->count(), 3) << "two insertions and one alignment";
}

TEST_F(FormDesigner, ChartSeriesAreNeverOnTheSurface)
{
    // The series is made straight through the registry with the form as owner, outside the
    // designer, and is freed at the end.
    Component *series = platform::ClassRegistry::instance().create("TLineSeries", form);
    series->setName("Series1");
    EXPECT_FALSE(designer->isEditable(series));
    // Neither select all nor selecting the series by itself puts it in the selection.
    designer->selectAll();
    EXPECT_FALSE(designer->isSelected(series));
    designer->select(series);
    EXPECT_FALSE(designer->isSelected(series));
    series->free();
}

TEST_F(FormDesigner, TheEngineNamesTheNextStepOnlyInFormView)
{
    designer->selectNames({"MyLabel1"});
    designer->moveSelection({1, 0});
    EXPECT_TRUE(engine->CanUndoDesigner());
    EXPECT_EQ(engine->NextUndoDesignerAction(), "Move");
    engine->UndoDesigner();
    EXPECT_EQ(engine->NextRedoDesignerAction(), "Move");
    QList<platform::TIDEFormDesigner *> told;
    QObject::connect(engine, &platform::TIDEEngine::activeDesignerChanged,
                     [&](platform::TIDEFormDesigner *shown) { told << shown; });
    // In the code view the engine reports neither the designer nor its steps. Toggling back to the
    // form shows the pending redo again.
    engine->ToggleViewMode();
    EXPECT_EQ(engine->GetDesigner(), nullptr);
    EXPECT_EQ(engine->NextRedoDesignerAction(), "");
    EXPECT_FALSE(engine->CanRedoDesigner());
    engine->ToggleViewMode();
    EXPECT_EQ(engine->NextRedoDesignerAction(), "Move");
    // The signal reports nullptr when the code view takes over and the same designer when the form
    // returns.
    EXPECT_EQ(told, (QList<platform::TIDEFormDesigner *>{nullptr, designer}));
}

TEST_F(FormDesigner, TheSingleSelectedComponentIsAWindowlessOne)
{
    designer->selectNames({"MyTestDevice1"});
    // A single windowless selection is returned as its object. A control, or a selection of two,
    // gives nullptr.
    EXPECT_EQ(engine->GetSingleSelectedComponent(), device);
    designer->selectNames({"MyLabel1"});
    EXPECT_EQ(engine->GetSingleSelectedComponent(), nullptr);
    designer->selectNames({"MyTestDevice1", "MySimpleInstallation1"});
    EXPECT_EQ(engine->GetSingleSelectedComponent(), nullptr);
}

TEST_F(FormDesigner, EditsMarkTheFileModified)
{
    // Cleared first, so only the move below can set it.
    file->Modified = false;
    designer->selectNames({"MyLabel1"});
    designer->moveSelection({1, 1});
    EXPECT_TRUE(file->Modified);
}

// The lock and the options are one state for every form's designer, whoever sets them and
// whenever a designer is made.
TEST_F(FormDesigner, EveryDesignerFollowsTheOneLockAndOptions)
{
    platform::FormDesigners &designers = engine->designers();
    // The settings go through the shared FormDesigners before the second form exists, so the new
    // designer must pick them up when it is made.
    designers.setLockControls(true);
    designers.setOptions({.gridSize = 4, .showGrid = false, .snapToGrid = true});
    platform::TIDEProjectFile *other = engine->NewFormUnit(platform::slPascal);
    platform::TIDEFormDesigner *second = engine->designerOf(other);
    for (platform::TIDEFormDesigner *each : {designer, second}) {
        EXPECT_TRUE(each->lockControls());
        EXPECT_EQ(each->options().gridSize, 4);
        // With a grid of 4, the point 5,7 snaps to the nearest grid points, 4 and 8.
        EXPECT_EQ(each->snapped({5, 7}), QPoint(4, 8));
        each->selectAll();
        // Under the lock, a move is refused and reports false.
        EXPECT_FALSE(each->moveSelection({8, 0})) << "locked controls stay";
    }
    designers.setLockControls(false);
    designer->selectNames({"MyLabel1"});
    // Unlocking lets the same kind of move through again.
    EXPECT_TRUE(designer->moveSelection({8, 0}));
}

// A designer goes with its form: removing the file leaves no designer behind, and a form read
// anew into the same file gets a designer of its own.
TEST_F(FormDesigner, ADesignerGoesWithItsForm)
{
    // The QPointer becomes null when the designer object is destroyed, which is how its removal
    // with the file shows.
    QPointer<platform::TIDEFormDesigner> guard(designer);
    engine->RemoveFile(file);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(engine->Designer(), nullptr);
    platform::TIDEProjectFile *again = engine->NewFormUnit(platform::slPascal);
    ASSERT_NE(engine->Designer(), nullptr);
    EXPECT_EQ(engine->Designer()->form(), again->Form());
}

// Undoing back to the form as saved leaves the file as saved, unless its unit's text changed.
TEST_F(FormDesigner, UndoingBackToTheSavedFormLeavesTheFileUnmodified)
{
    // markSaved records the form's state and the unit's script as saved. Undoing back to that
    // state clears Modified only while the script still equals the recorded one.
    engine->designers().markSaved(form, file->Script); // as saving the file does
    file->Modified = false;
    designer->selectNames({"MyLabel1"});
    designer->moveSelection({8, 0});
    EXPECT_TRUE(file->Modified);
    designer->undoStack()->undo();
    EXPECT_FALSE(file->Modified);
    designer->undoStack()->redo();
    EXPECT_TRUE(file->Modified);
    file->Script += "// typed\r\n";
    designer->undoStack()->undo();
    EXPECT_TRUE(file->Modified) << "the unit's text still differs";
}

// Editors as the registry makes them: one object per registration, the component handed over.
QStringList &editorCalls()
{
    // A function-level static the editors can reach. They are built from their meta-objects
    // without arguments, so they cannot be handed a list.
    static QStringList calls;
    return calls;
}

class TimerEditor : public platform::TIDEComponentEditor
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets this default constructor be called through the registered meta-object.
    Q_INVOKABLE TimerEditor() = default;
    bool HasEditor() override { return true; }
    void Edit() override
    {
        editorCalls() << "timer editor " + component()->name();
        // This write is the change that NotifyDesignChanged later turns into one step and that
        // undo takes back.
        component()->object()->setProperty("UpdateRate", 250);
    }
};

class RefusingEditor : public platform::TIDEComponentEditor
{
    Q_OBJECT
public:
    Q_INVOKABLE RefusingEditor() = default;
    // Reporting no editor makes openEditor fall back to the default event hook.
    bool HasEditor() override { return false; }
};

// The editor registered for the nearest class opens on a double-click; what it changes becomes
// one step when it reports the change, as the device and installation editors do on closing.
TEST_F(FormDesigner, TheRegisteredEditorOfTheNearestClassOpensAndItsChangesAreOneStep)
{
    QStringList &calls = editorCalls();
    calls.clear();
    // Registered for the OPC server timer class, this editor serves the test device as the nearest
    // registered class above it.
    platform::RegisterComponentEditor(&runtime::TIDEComponentOPCServerTimer::staticMetaObject,
                                      &TimerEditor::staticMetaObject);
    platform::RegisterComponentEditor(&runtime::TMySimpleInstallation::staticMetaObject,
                                      &RefusingEditor::staticMetaObject);
    designer->hooks.DefaultEvent = [&](Component *c) { calls << "default event " + c->name(); };
    const QString before = text();
    // The device opens its editor. The installation's editor refuses, and the label has none
    // registered, so both fall back to the default event.
    designer->openEditor(device);
    designer->openEditor(installation);
    designer->openEditor(label);
    EXPECT_EQ(calls, (QStringList{"timer editor MyTestDevice1",
                                  "default event MySimpleInstallation1",
                                  "default event MyLabel1"}));
    // Asking again for the same component gives the same editor object, so one registration yields
    // one reused object.
    EXPECT_EQ(platform::GetComponentEditor(device),
              platform::GetComponentEditor(installation->owner()->findComponent("MyTestDevice1")))
        << "one editor object";
    // The editor's UpdateRate write is reported now and must become one step named test. Undoing
    // it restores the text from before openEditor.
    engine->NotifyDesignChanged();
    EXPECT_EQ(engine->NextUndoDesignerAction(), "test");
    engine->UndoDesigner();
    EXPECT_EQ(text(), before);
    // Clears the registrations so they do not reach later tests in the same process.
    platform::ClearComponentEditors();
}

TEST(PasteText, BlocksAreFoundAtAnyDepthAndCheckedForShape)
{
    // Leading spaces before object are allowed, but a word that merely starts with object is not a
    // block.
    EXPECT_TRUE(platform::looksLikeBlocks("  object A: TB\r\nend"));
    EXPECT_FALSE(platform::looksLikeBlocks("objection"));
    const auto blocks = platform::parseBlocks("object A: TB\r\n  object C: TD\r\n  end\r\nend\r\n"
                                              "object E: TF\r\nend\r\n");
    ASSERT_EQ(blocks.size(), 2u);
    // findNode looks inside nested blocks too: asked for c, it finds the block named C one level
    // down.
    EXPECT_EQ(platform::findNode(blocks[0], "c").className, "TD");
}

} // namespace

#include "form_designer_test.moc"

// A new control shows its name where the place drawn for it leaves room for the name; a lamp
// dropped at its own small size stays without a caption rather than showing a cut one.
TEST_F(FormDesigner, ANewControlShowsItsNameWhereItsPlaceHasRoom)
{
    // MyLed2, placed at its own size, gets no caption. MyLed3 in a 120 by 32 place has room for
    // its name. MyLed4, given only 40 pixels, again gets none, while the panel at its own size
    // shows MyPanel2.
    const struct
    {
        const char *className;
        QRect place;
        const char *caption;
    } cases[] = {{"TMyLed", {40, 120, 0, 0}, ""},
                 {"TMyLed", {40, 160, 120, 32}, "MyLed3"},
                 {"TMyLed", {40, 200, 40, 32}, ""},
                 {"TMyPanel", {200, 120, 0, 0}, "MyPanel2"}};
    for (const auto &c : cases) {
        Component *placed = place(c.className, c.place);
        ASSERT_NE(placed, nullptr) << c.className;
        EXPECT_EQ(placed->object()->property("Caption").toString(), QLatin1String(c.caption))
            << c.className << " placed " << c.place.width() << " wide";
    }
}
