/*
 * Tests how the inspector edits component properties through a form designer. Each test starts
 * from a form that owns two Gadgets, selects components in a TIDEInspector, and changes rows in
 * one of four ways: by typed text, by reference, through a dialog, or through the value cell's own
 * editors. It then checks both the components' fields and the designer's undo stack. The fixture
 * makes the designer the inspector's design hook, collects what the designer refuses, and
 * refreshes the inspector's values whenever the designer reports a form change.
 */
#include "InspectedComponents.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/inspector/Inspector.h"
#include "platform/ide/inspector/PropertyEditorBase.h"
#include "platform/ide/project/ScriptFormBase.h"
#include "platform/widgets/Control.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::platform;
using inspectortest::Gadget;
using inspectortest::Widgetish;

namespace {

// Fixture: a form named Form1 with GadgetA and GadgetB, one designer for it, and one inspector
// bound to that designer.
class Inspector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form has no owner, so TearDown frees it itself.
        form = createComponent<TComponent>(nullptr);
        form->setName("Form1");
        a = createComponent<Gadget>(form);
        a->setName("GadgetA");
        b = createComponent<Gadget>(form);
        b->setName("GadgetB");
        // Undoing a dialog's step reads the form back from its text.
        registerClass<Gadget>();
        registerClass<Widgetish>();
        registerClass<inspectortest::Holder>();
        // The designer is made only after the classes are registered, so every undo step it
        // records can rebuild these classes.
        designer = std::make_unique<TIDEFormDesigner>(form);
        // The stack belongs to the designer and is not usable once TearDown resets the designer.
        stack = designer->undoStack();
        inspector.setDesignHook(designer.get());
        // Each refusal the designer reports adds one message, which lets tests count refused
        // edits.
        QObject::connect(designer.get(), &TIDEFormDesigner::errorOccurred,
                         [this](const QString &message) { refusals << message; });
        // As the studio's engine follows the designer.
        QObject::connect(designer.get(), &TIDEFormDesigner::formChanged, &inspector,
                         &TIDEInspector::updateValues);
    }
    void TearDown() override
    {
        // The designer is freed first, while the form it was given still exists.
        designer.reset();
        form->free();
    }

    TComponent *form = nullptr;
    Gadget *a = nullptr;
    Gadget *b = nullptr;
    std::unique_ptr<TIDEFormDesigner> designer;
    QUndoStack *stack = nullptr;
    QStringList refusals; // what the designer said it refused
    TIDEInspector inspector;
};

} // namespace

TEST_F(Inspector, EachKindOfValueIsEditedAndUndone)
{
    struct Case
    {
        const char *row;
        const char *typed;
        const char *shown; // as the row shows the new value
        std::function<QVariant()> read;
    };
    // The typed text can differ from the shown text: the Ratio row takes "2,25" with a comma and
    // shows "2.25". Color is tried both as a named constant and as a hex value. Dotted rows reach
    // into the Font sub-object and into one flag of its Style set.
    const Case cases[] = {
        {"Active", "True", "True", [&] { return QVariant(a->m_active); }},
        {"Count", "42", "42", [&] { return QVariant(a->m_count); }},
        {"Ratio", "2,25", "2.25", [&] { return QVariant(a->m_ratio); }},
        {"Caption", "Hello", "Hello", [&] { return QVariant(a->m_caption); }},
        {"Shape", "shTriangle", "shTriangle", [&] { return QVariant(int(a->m_shape)); }},
        {"Options", "[opBlink, opGlow]", "[opBlink, opGlow]",
         [&] { return QVariant(int(a->m_options)); }},
        {"Color", "clRed", "clRed", [&] { return QVariant(a->m_color); }},
        {"Color", "$00123456", "$00123456", [&] { return QVariant(a->m_color); }},
        {"Font.Name", "Courier", "Courier", [&] { return QVariant(a->Font()->Name()); }},
        {"Font.Style.fsBold", "True", "True", [&] { return QVariant(int(a->Font()->Style())); }},
    };
    inspector.setSelection({a});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // Changes of one row one after the other merge into one step: each case apart.
        stack->clear();
        // Every typed value must differ from the row's starting value, or the undo check below
        // would prove nothing.
        const QVariant before = c.read();
        const QString shownBefore = inspector.valueText(c.row);
        ASSERT_TRUE(inspector.setValueText(c.row, c.typed));
        EXPECT_EQ(inspector.valueText(c.row), c.shown);
        const QVariant after = c.read();
        EXPECT_NE(after, before);
        // Undo must restore both the field and the row's text.
        stack->undo();
        EXPECT_EQ(c.read(), before);
        EXPECT_EQ(inspector.valueText(c.row), shownBefore);
        stack->redo();
        EXPECT_EQ(c.read(), after);
    }
    // After the loop, the last redo of each case is still in force, so Color holds the hex value
    // from the last Color case.
    EXPECT_EQ(a->m_color, 0x00123456);
    EXPECT_TRUE(a->Font()->Style().testFlag(TFont::fsBold));
}

TEST_F(Inspector, ValuesThatDoNotFitLeaveNoUndoStep)
{
    // Each text below does not parse for its row's type: an unknown enum name, an unknown color,
    // an unknown set element or a non-boolean.
    inspector.setSelection({a});
    const std::pair<const char *, const char *> cases[] = {
        {"Count", "many"},      {"Ratio", "x1"},         {"Shape", "shHexagon"},
        {"Color", "clRainbow"}, {"Options", "[opNone]"}, {"Active", "maybe"},
    };
    for (const auto &[row, text] : cases) {
        // A text that does not fit is rejected without touching the component.
        EXPECT_FALSE(inspector.setValueText(row, text)) << row;
    }
    // No rejected text may leave an undo step.
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(a->m_count, 0);
}

TEST_F(Inspector, ARefusedNameChangesNothing)
{
    inspector.setSelection({b});
    // "GadgetA" is already the name of a, and "1st" begins with a digit; the designer refuses both
    // and reports each, giving the two refusals below.
    EXPECT_FALSE(inspector.setValueText("Name", "GadgetA"));
    EXPECT_FALSE(inspector.setValueText("Name", "1st"));
    EXPECT_EQ(b->name(), "GadgetB");
    EXPECT_EQ(refusals.size(), 2);
    EXPECT_EQ(stack->count(), 0);
    ASSERT_TRUE(inspector.setValueText("Name", "Renamed"));
    EXPECT_EQ(b->name(), "Renamed");
    stack->undo();
    EXPECT_EQ(b->name(), "GadgetB");
    // Meanwhile another component took the name: redo fails quietly.
    a->setName("Renamed");
    // Redo must not throw even though the name is now taken; it leaves b unrenamed.
    EXPECT_NO_THROW(stack->redo());
    EXPECT_EQ(b->name(), "GadgetB");
}

TEST_F(Inspector, AFormsRunTimeSettingsGoToItsSaveProps)
{
    // A script form gets a designer of its own, and the inspector is pointed at it in place of the
    // fixture's designer.
    auto *form = createComponent<TScriptForm>(nullptr);
    form->setSaveProps({"Visible=False"});
    TIDEFormDesigner formDesigner(form);
    QUndoStack *stack = formDesigner.undoStack();
    inspector.setDesignHook(&formDesigner);
    inspector.setSelection({form});
    // Position is a run-time setting, so it is appended to SaveProps as "Name=Value" after the
    // entries already there.
    ASSERT_TRUE(inspector.setValueText("Position", "poScreenCenter"));
    ASSERT_TRUE(inspector.setValueText("Caption", "Main"));
    EXPECT_EQ(form->SaveProps(), (QStringList{"Visible=False", "Position=poScreenCenter"}))
        << "a stored property stays out of SaveProps";
    // Two undos take back Caption and then Position, leaving only the original entry.
    stack->undo();
    stack->undo();
    EXPECT_EQ(form->SaveProps(), (QStringList{"Visible=False"}));
    form->free();
}

TEST_F(Inspector, StringListsTakeOneLinePerEntry)
{
    inspector.setSelection({a});
    // Each line of the text becomes one list entry.
    ASSERT_TRUE(inspector.setValueText("Lines", "one\ntwo"));
    EXPECT_EQ(a->m_lines, (QStringList{"one", "two"}));
    stack->undo();
    EXPECT_TRUE(a->m_lines.isEmpty());
}

TEST_F(Inspector, SeveralComponentsShowCommonPropertiesAndChangeTogether)
{
    // Widgetish shares only Active, Caption and Tag with Gadget, so only those rows remain.
    auto *w = createComponent<Widgetish>(form);
    w->setName("Widgetish1");
    a->m_caption = "same";
    w->m_caption = "same";
    a->m_active = true;
    inspector.setSelection({a, w});
    EXPECT_EQ(inspector.rowNames(), (QStringList{"Active", "Caption", "Tag"}));
    EXPECT_EQ(inspector.valueText("Caption"), "same");
    // Active differs because a is true while w keeps its false default.
    EXPECT_EQ(inspector.valueText("Active"), "") << "values that differ show nothing";

    ASSERT_TRUE(inspector.setValueText("Active", "False"));
    ASSERT_TRUE(inspector.setValueText("Caption", "both"));
    EXPECT_EQ(a->m_caption, "both");
    EXPECT_EQ(w->m_caption, "both");
    // Each edit writes both components but records one step.
    EXPECT_EQ(stack->count(), 2) << "one step per edit, however many components";
    stack->undo();
    stack->undo();
    // Undo gives each component its own earlier value rather than a common one.
    EXPECT_TRUE(a->m_active) << "each component gets its own value back";
    EXPECT_FALSE(w->m_active);
    EXPECT_EQ(w->m_caption, "same");
}

// Hundreds selected: each row shows the value that all share, and nothing once one component
// far down the selection differs; a component of another class, last, leaves only the rows that
// both classes have.
TEST_F(Inspector, ALargeSelectionShowsAValueOnlyWhereEveryComponentAgrees)
{
    // 302 gadgets in all: a, b and 300 more, all with default values.
    QList<Gadget *> gadgets{a, b};
    for (int i = 0; i < 300; ++i) {
        auto *gadget = createComponent<Gadget>(form);
        gadget->setName(QStringLiteral("Gadget%1").arg(i));
        gadgets << gadget;
    }
    const QList<QObject *> selection(gadgets.cbegin(), gadgets.cend());
    // A component near the end of the selection, so a difference must be found after many agreeing
    // components.
    Gadget *late = gadgets.at(280);
    struct Case
    {
        const char *row;
        std::function<void(Gadget *)> differ;
    };
    const Case cases[] = {
        {"Caption", [](Gadget *g) { g->m_caption = "other"; }},
        {"Count", [](Gadget *g) { g->m_count = 7; }},
        {"Ratio", [](Gadget *g) { g->m_ratio = 0.25; }},
        {"Shape", [](Gadget *g) { g->m_shape = Gadget::shSquare; }},
        {"Options", [](Gadget *g) { g->setOptions(Gadget::opBeep); }},
        {"Color", [](Gadget *g) { g->m_color = 0xFF; }},
        {"Partner", [this](Gadget *g) { g->setPartner(a); }},
    };
    for (const Case &c : cases) {
        // With every gadget still at its defaults, the value shown for late alone is the one the
        // whole selection should share.
        inspector.setSelection({late});
        const QString shared = inspector.valueText(c.row);
        inspector.setSelection(selection);
        EXPECT_EQ(inspector.valueText(c.row), shared) << c.row;
        // Changes made to late build up case by case, but each case checks only its own row.
        c.differ(late);
        // The fields were set directly rather than through the designer, so the inspector must be
        // told to read them again.
        inspector.updateValues();
        EXPECT_EQ(inspector.valueText(c.row), "") << c.row;
    }

    auto *w = createComponent<Widgetish>(form);
    w->setName("Widgetish1");
    // The caption is copied from late so that the Caption row is not what tells the classes apart.
    w->m_caption = late->m_caption;
    inspector.setSelection(QList<QObject *>(selection) << w);
    EXPECT_EQ(inspector.rowNames(), (QStringList{"Active", "Caption", "Tag"}));
    // Every component still has Active false, so the common row shows "False".
    EXPECT_EQ(inspector.valueText("Active"), "False");
}

// Sub-objects that controls make when first asked for (margins, fonts) are not made for every
// control of a selection only to show the row.
TEST_F(Inspector, ASelectionOfControlsMakesNoSubObjectsOfTheirs)
{
    QList<QObject *> controls;
    for (int i = 0; i < 20; ++i) {
        // Twenty fresh controls, none of which has been asked for its margins yet.
        auto *control = createComponent<quenvaris::platform::TControl>(form);
        control->setName(QStringLiteral("Control%1").arg(i));
        controls << control;
    }
    inspector.setSelection(controls);
    ASSERT_TRUE(inspector.rowNames().contains("Margins"));
    // The sub-object row shows its class name in parentheses rather than a value.
    EXPECT_EQ(inspector.valueText("Margins"), "(TMargins)");
    int made = 0;
    // The first control is skipped, since showing the row may make that control's margins.
    for (QObject *control : controls.mid(1))
        made += int(control->findChildren<quenvaris::platform::TMargins *>().size());
    EXPECT_EQ(made, 0);
}

TEST_F(Inspector, SetElementsOfSeveralComponentsKeepTheirOtherFlags)
{
    // The two components start with different flags so that a lost flag would show.
    a->m_options = Gadget::opBeep;
    b->m_options = Gadget::opGlow;
    inspector.setSelection({a, b});
    // Setting one element ORs it into each component's own set instead of copying one whole set to
    // all.
    ASSERT_TRUE(inspector.setValueText("Options.opBlink", "True"));
    EXPECT_EQ(int(a->m_options), Gadget::opBeep | Gadget::opBlink);
    EXPECT_EQ(int(b->m_options), Gadget::opGlow | Gadget::opBlink);
    // One undo restores both sets to their separate earlier values.
    stack->undo();
    EXPECT_EQ(int(a->m_options), Gadget::opBeep);
    EXPECT_EQ(int(b->m_options), Gadget::opGlow);
}

TEST_F(Inspector, ReferencesOfferComponentsOfTheRightClass)
{
    auto *w = createComponent<Widgetish>(form);
    w->setName("Other");
    inspector.setSelection({a});
    // GadgetB is the only other Gadget; Other is a Widgetish and is not offered.
    EXPECT_EQ(inspector.choices("Partner"), (QStringList{"GadgetB"}))
        << "neither itself nor a component of another class";
    ASSERT_TRUE(inspector.setReference("Partner", "GadgetB"));
    EXPECT_EQ(a->Partner(), b);
    EXPECT_EQ(inspector.valueText("Partner"), "GadgetB");
    stack->clear(); // else the next change of the row merges into this step
    // An empty name clears the reference.
    ASSERT_TRUE(inspector.setReference("Partner", ""));
    EXPECT_EQ(a->Partner(), nullptr);
    // A component of the wrong class is refused, and the refusal records no step.
    EXPECT_FALSE(inspector.setReference("Partner", "Other"));
    // Undo takes back the clearing, which was the only step after the clear, so Partner is b
    // again.
    stack->undo();
    EXPECT_EQ(a->Partner(), b);
}

TEST_F(Inspector, UndoAfterTheComponentWasFreedDoesNothing)
{
    inspector.setSelection({a, b});
    // One step sets Count on both a and b.
    ASSERT_TRUE(inspector.setValueText("Count", "7"));
    a->free();
    a = nullptr;
    inspector.refresh();
    // The row now shows b's value alone, which is still 7.
    EXPECT_EQ(inspector.valueText("Count"), "7");
    // Undo passes over the freed component and still restores b's count to 0.
    stack->undo();
    EXPECT_EQ(b->m_count, 0);
}

TEST_F(Inspector, CollectionItemsAreRowsOfTheirOwn)
{
    auto *holder = createComponent<inspectortest::Holder>(form);
    holder->setName("Holder1");
    holder->Entries()->add();
    holder->Entries()->add();
    inspector.setSelection({holder});
    // Items are addressed by zero-based index, so [1] is the second entry added above.
    ASSERT_TRUE(inspector.rowItem("Entries[1].Title"));
    ASSERT_TRUE(inspector.setValueText("Entries[1].Title", "second"));
    EXPECT_EQ(holder->Entries()->itemAs<inspectortest::Entry>(1)->m_title, "second");
    stack->undo();
    EXPECT_EQ(holder->Entries()->itemAs<inspectortest::Entry>(1)->m_title, "");
}

TEST_F(Inspector, WithoutADesignerNothingChangesAndTheUserIsTold)
{
    QStringList errors;
    inspector.OnError = [&](const QString &message) { errors << message; };
    inspector.setDesignHook(nullptr);
    inspector.setSelection({a});
    EXPECT_FALSE(inspector.setValueText("Count", "5"));
    EXPECT_EQ(a->m_count, 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("designed")) << qPrintable(errors.first());
}

namespace {

// Stands in for a registered dialog: appends "!" to a text, or adds an item to a collection.
class ShoutEditor : public TPropertyEditor
{
    Q_OBJECT
public:
    // Invokable so the inspector can create the editor from its meta-object.
    Q_INVOKABLE ShoutEditor() = default;
    // Value holds either the row's collection object or its text; both branches report success.
    bool Execute(QWidget *) override
    {
        if (auto *collection = qobject_cast<TCollection *>(Value.value<QObject *>())) {
            collection->add();
            return true;
        }
        Value = Value.toString() + QStringLiteral("!");
        return true;
    }
};

class RegistryInspector : public TIDEInspector
{
protected:
    // Chooses by row name alone, whatever the component's class.
    const QMetaObject *dialogEditorClass(const QMetaObject *,
                                         const InspectorRow &row) const override
    {
        return row.name == "Caption" || row.name == "Entries" ? &ShoutEditor::staticMetaObject
                                                              : nullptr;
    }
};

} // namespace

TEST_F(Inspector, DialogEditorsChangeTheValueAsOneUndoStep)
{
    RegistryInspector registry;
    registry.setDesignHook(designer.get());
    a->m_caption = "hey";
    b->m_caption = "you";
    registry.setSelection({a, b});
    // A dialog button is offered even with two components selected.
    EXPECT_TRUE(registry.hasDialogButton("Caption"));
    EXPECT_FALSE(registry.hasDialogButton("Count"));
    registry.setSelection({a});
    // These rows get the inspector's own dialogs even though the subclass registers nothing for
    // them.
    for (const char *own : {"Font", "Lines", "Color"})
        EXPECT_TRUE(registry.hasDialogButton(own)) << own << ": the inspector's own dialog";
    EXPECT_FALSE(registry.hasDialogButton("Shape"));
    registry.setSelection({a, b});
    // The dialog starts from the first selected component's text "hey" and writes the result to
    // every selected component.
    ASSERT_TRUE(registry.openDialog("Caption"));
    EXPECT_EQ(a->m_caption, "hey!");
    EXPECT_EQ(b->m_caption, "hey!");
    // One undo puts back b's own text, so the dialog's writes formed a single step.
    stack->undo();
    EXPECT_EQ(b->m_caption, "you");

    auto *holder = createComponent<inspectortest::Holder>(form);
    holder->setName("Holder1");
    registry.setSelection({holder});
    // The Entries dialog adds one item to the holder's collection.
    ASSERT_TRUE(registry.openDialog("Entries"));
    EXPECT_EQ(holder->Entries()->count(), 1);
    // The step reads the form back from its text: the holder is made anew.
    auto entries = [this] {
        // The holder is looked up by name on every call because undo and redo replace it; -1 means
        // it is not found.
        Component *now = form->findComponent("Holder1");
        return now ? qobject_cast<inspectortest::Holder *>(now->object())->Entries()->count() : -1;
    };
    stack->undo();
    EXPECT_EQ(entries(), 0);
    stack->redo();
    EXPECT_EQ(entries(), 1);
}

#include "inspector_test.moc"

TEST_F(Inspector, TheValueCellsEditorsCommitWhatTheUserChose)
{
    // The inspector is shown with a size so that the tree can open editors in its value cells.
    inspector.resize(300, 500);
    inspector.show();
    inspector.setSelection({a});
    QTreeWidget *tree = inspector.tree();

    tree->setCurrentItem(inspector.rowItem("Shape"), 1);
    tree->editItem(inspector.rowItem("Shape"), 1);
    // The value cell's editor is the child named "main".
    auto *combo = tree->findChild<QComboBox *>("main");
    ASSERT_TRUE(combo);
    // The combo opens on the row's current value.
    EXPECT_EQ(combo->currentText(), "shRound");
    combo->setCurrentIndex(combo->findText("shSquare"));
    // Choosing an entry commits only once activated is emitted; changing the index alone does not.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(a->m_shape, Gadget::shSquare);

    tree->setCurrentItem(inspector.rowItem("Caption"), 1);
    tree->editItem(inspector.rowItem("Caption"), 1);
    QApplication::processEvents();
    auto *line = tree->findChild<QLineEdit *>("main");
    ASSERT_TRUE(line);
    line->setText("typed");
    // Return commits the typed text.
    emit line->returnPressed();
    EXPECT_EQ(a->m_caption, "typed");
    // The combo and the line editor each left one step.
    EXPECT_EQ(stack->count(), 2);

    // An open row stays open for the next component and after a change.
    inspector.rowItem("Font")->setExpanded(true);
    inspector.setSelection({b});
    // The change goes through the designer, whose formChanged refreshes the inspector's values.
    ASSERT_TRUE(inspector.setValueText("Font.Name", "Arial"));
    // Events are processed so that any rebuilding of the tree has happened before the row's state
    // is checked.
    QApplication::processEvents();
    EXPECT_TRUE(inspector.rowItem("Font")->isExpanded());
}
