// The inspector beside the design surface, as the studio arranges them, driven with the mouse
// and the keyboard.
#include "../designer/DesignSurfaceFixture.h"

#include "support/CollectedWarnings.h"
#include "support/ScriptedDialogs.h"
#include "support/Waiting.h"

#include "platform/ide/hooks/PublishedEvents.h"
#include "platform/ide/inspector/Inspector.h"
#include "runtime/engine/EventTable.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <tuple>

using namespace quenvaris;
using platform::Component;

namespace {

class InspectorOnSurface : public quenvaris::testing::DesignSurface
{
public:
    void SetUp() override
    {
        DesignSurface::SetUp();
        inspector = new platform::TIDEInspector;
        inspector->setParent(&window);
        inspector->setGeometry(620, 0, 280, 640);
        inspector->show();
        engine->SetInspector(inspector);
        dialogs = std::make_shared<quenvaris::testing::ScriptedDialogs>();
        engine->setDialogs(dialogs);
        for (int i = 0; i < 3; ++i)
            place("TMyLabel", {24, 24 + 40 * i, 80, 17});
        designer->undoStack()->clear();
    }

    void TearDown() override
    {
        engine->SetInspector(nullptr);
        DesignSurface::TearDown();
    }

    QString caption(const char *name) const
    {
        return named(name) ? named(name)->object()->property("Caption").toString()
                           : form->object()->property("Caption").toString();
    }

    void clickOn(const char *name)
    {
        QTest::mouseClick(layer, Qt::LeftButton, {}, designer->boundsOnForm(named(name)).center());
    }

    QRect cell(const char *row, int column) const
    {
        QTreeWidget *tree = inspector->tree();
        QTreeWidgetItem *item = inspector->rowItem(QLatin1String(row));
        EXPECT_NE(item, nullptr) << row;
        return item ? tree->visualItemRect(item)
                          .adjusted(0, 0, 0, 0)
                          .intersected(QRect(tree->header()->sectionViewportPosition(column),
                                             0,
                                             tree->header()->sectionSize(column),
                                             100000))
                    : QRect();
    }

    void clickCell(const char *row, int column)
    {
        QTest::mouseClick(inspector->tree()->viewport(),
                          Qt::LeftButton,
                          {},
                          cell(row, column).center());
    }

    // The line editor that has the keyboard, once it is there.
    QLineEdit *typingLine() const
    {
        QLineEdit *line = nullptr;
        quenvaris::testing::waitUntil(
            [&] {
                line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                return line && inspector->isAncestorOf(line);
            },
            2000);
        return line && inspector->isAncestorOf(line) ? line : nullptr;
    }

    // The line of the row's value (a typed list's line too), opened with F2 on its name.
    QLineEdit *valueLine(const char *row)
    {
        clickCell(row, 0);
        QTest::keyClick(inspector->tree(), Qt::Key_F2);
        QLineEdit *line = nullptr;
        quenvaris::testing::waitUntil([&] {
            QWidget *focus = QApplication::focusWidget();
            auto *combo = qobject_cast<QComboBox *>(focus);
            line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(focus);
            return line && inspector->isAncestorOf(line);
        });
        return line;
    }

    // The list editor a click on the row's value opens, once it has the keyboard.
    QComboBox *choiceEditor(const char *row)
    {
        clickCell(row, 1);
        QComboBox *combo = nullptr;
        quenvaris::testing::waitUntil([&] {
            combo = inspector->tree()->findChild<QComboBox *>(QStringLiteral("main"));
            return combo && combo->isVisible() && combo->hasFocus();
        });
        return combo && combo->hasFocus() ? combo : nullptr;
    }

    platform::TIDEInspector *inspector = nullptr;
    std::shared_ptr<quenvaris::testing::ScriptedDialogs> dialogs;
};

struct LeaveBy
{
    const char *name;
    std::function<void(InspectorOnSurface &)> leave;
};

class ValueEditLeftBy : public InspectorOnSurface, public ::testing::WithParamInterface<LeaveBy>
{};

// A value typed for one label and left without Enter belongs to that label, whatever the user
// clicks next.
TEST_P(ValueEditLeftBy, TheValueGoesToTheComponentItWasTypedFor)
{
    clickOn("MyLabel2");
    clickCell("Caption", 1);
    QLineEdit *line = typingLine();
    ASSERT_NE(line, nullptr) << "one click on the value takes the keyboard";
    QTest::keyClicks(line, "Pressure");
    const QString formCaption = caption(nullptr);
    GetParam().leave(*this);
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return caption("MyLabel2") == "Pressure"; }))
        << qPrintable(caption("MyLabel2"));
    EXPECT_EQ(caption("MyLabel3"), "MyLabel3");
    EXPECT_EQ(caption("MyLabel1"), "MyLabel1");
    EXPECT_EQ(caption(nullptr), formCaption);
    EXPECT_EQ(designer->undoStack()->count(), 1) << "one step";
    EXPECT_TRUE(dialogs->messages.isEmpty()) << qPrintable(dialogs->messages.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Inspector,
    ValueEditLeftBy,
    ::testing::Values(
        LeaveBy{"clicking_another_control", [](InspectorOnSurface &f) { f.clickOn("MyLabel3"); }},
        LeaveBy{"clicking_the_form",
                [](InspectorOnSurface &f) {
                    QTest::mouseClick(f.layer, Qt::LeftButton, {}, QPoint(400, 300));
                }},
        LeaveBy{"clicking_another_row", [](InspectorOnSurface &f) { f.clickCell("Name", 0); }},
        LeaveBy{"pressing_enter",
                [](InspectorOnSurface &f) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }}),
    [](const ::testing::TestParamInfo<LeaveBy> &info) { return std::string(info.param.name); });

// F2 on a row, or typing on it, starts editing its value; what is typed replaces the value.
TEST_F(InspectorOnSurface, F2OrTypingOnARowEditsItsValue)
{
    clickOn("MyLabel1");
    clickCell("Caption", 0);
    QTest::keyClick(inspector->tree(), Qt::Key_F2);
    QLineEdit *line = typingLine();
    ASSERT_NE(line, nullptr) << "F2 opens the value's editor";
    QTest::keyClicks(line, "Flow");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(caption("MyLabel1"), "Flow");

    clickOn("MyLabel2");
    clickCell("Caption", 0);
    QTest::keyClick(inspector->tree(), 'L');
    line = typingLine();
    ASSERT_NE(line, nullptr) << "typing opens the value's editor";
    QTest::keyClicks(line, "evel");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(caption("MyLabel2"), "Level") << "the first key is not lost";
}

// Typing on a row whose value is a typed list (a colour) replaces the value, as on a line.
TEST_F(InspectorOnSurface, TypingOnAColourRowReplacesTheColour)
{
    clickOn("MyLabel1");
    clickCell("Color", 0);
    quenvaris::testing::CollectedWarnings warnings;
    QTest::keyClick(inspector->tree(), 'c');
    QWidget *typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    ASSERT_TRUE(inspector->isAncestorOf(typing)) << "typing opens the value's editor";
    QTest::keyClicks(typing, "lRed");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_TRUE(warnings.containing(QStringLiteral("does not belong")).isEmpty())
        << "the value was committed twice, once after its editor was gone";
    EXPECT_TRUE(dialogs->messages.isEmpty()) << qPrintable(dialogs->messages.join('\n'));
    EXPECT_EQ(inspector->valueText("Color"), QStringLiteral("clRed"));
    EXPECT_EQ(designer->undoStack()->count(), 1);
}

// A name already taken and a value that is none are refused where the user sees it; the form
// stays as it was.
TEST_F(InspectorOnSurface, RefusedValuesAreSaidAndChangeNothing)
{
    struct Refused
    {
        const char *row;
        const char *typed;
        const char *message;
    };
    const Refused cases[] = {
        {"Name", "MyLabel1", "MyLabel1"},
        {"Width", "wide", "wide"},
        // A line break cannot be typed into the line, only pasted.
        {"Name", "Label\nTwo", "not a valid component name"},
    };
    clickOn("MyLabel2");
    const QString before = designer->formText();
    for (const Refused &refused : cases) {
        dialogs->messages.clear();
        clickCell(refused.row, 1);
        QLineEdit *line = typingLine();
        ASSERT_NE(line, nullptr) << refused.row;
        if (QString::fromUtf8(refused.typed).contains(u'\n')) {
            QApplication::clipboard()->setText(QString::fromUtf8(refused.typed));
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(line, refused.typed);
        }
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return !dialogs->messages.isEmpty(); }))
            << refused.row << ": no message";
        EXPECT_TRUE(dialogs->messages.first().contains(refused.message))
            << qPrintable(dialogs->messages.first());
        EXPECT_EQ(designer->formText(), before) << refused.row;
        EXPECT_EQ(inspector->valueText(refused.row),
                  named("MyLabel2")->object()->property(refused.row).toString())
            << "the row shows the value kept";
    }
}

// The colour list opened from the narrow value cell shows every name whole.
TEST_F(InspectorOnSurface, TheColourListShowsWholeNames)
{
    clickOn("MyLabel1");
    QComboBox *combo = choiceEditor("Color");
    ASSERT_NE(combo, nullptr) << "one click on the value opens its list editor";
    ASSERT_GT(combo->count(), 1);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return list->isVisible(); }));
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex entry = list->model()->index(i, 0);
        EXPECT_LE(list->sizeHintForIndex(entry).width(), list->viewport()->width())
            << qPrintable(combo->itemText(i)) << " is cut short";
    }
    QTest::keyClick(list, Qt::Key_Escape);
}

// The arrow keys walk the rows from top to bottom and back, over lists of choices (Align,
// AutoSize, Color, ...) as over lines: passing a row changes none of its values.
TEST_F(InspectorOnSurface, ArrowKeysWalkTheRowsWithoutChangingValues)
{
    clickOn("MyLabel1");
    const QString before = designer->formText();
    QTreeWidget *tree = inspector->tree();
    QTreeWidgetItem *first = tree->topLevelItem(0);
    ASSERT_NE(first, nullptr);
    clickCell(qPrintable(first->text(0)), 1);
    int choiceRows = 0;
    QTreeWidgetItem *last = first;
    for (QTreeWidgetItem *below = tree->itemBelow(first); below; below = tree->itemBelow(below)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return tree->currentItem() == below; }))
            << "Down from " << qPrintable(last->text(0)) << " stays on "
            << qPrintable(tree->currentItem()->text(0));
        if (tree->findChild<QComboBox *>(QStringLiteral("main")))
            ++choiceRows;
        last = below;
    }
    EXPECT_GE(choiceRows, 3) << "the walk passed lists of choices";
    for (QTreeWidgetItem *above = tree->itemAbove(last); above; above = tree->itemAbove(above)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return tree->currentItem() == above; }))
            << "Up stays on " << qPrintable(tree->currentItem()->text(0));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(designer->formText(), before);
    EXPECT_EQ(designer->undoStack()->count(), 0) << "no step was made";
}

// A choice is still made from the keyboard: Alt+Down opens the list, the arrows walk it and
// Enter takes the one reached.
TEST_F(InspectorOnSurface, AChoiceIsMadeFromTheOpenedList)
{
    clickOn("MyLabel1");
    QComboBox *combo = choiceEditor("AutoSize");
    ASSERT_NE(combo, nullptr);
    const QString chosen = combo->currentText() == "True" ? "False" : "True";
    const bool below = combo->findText(chosen) > combo->currentIndex();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return list->isVisible(); }));
    QTest::keyClick(list, below ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(quenvaris::testing::waitUntil(
        [&] { return inspector->valueText("AutoSize") == chosen; }))
        << qPrintable(inspector->valueText("AutoSize"));
    EXPECT_EQ(named("MyLabel1")->object()->property("AutoSize").toBool(), chosen == "True");
    EXPECT_EQ(designer->undoStack()->count(), 1);
}

// A colour name longer than its cell shows its start, where names differ, and what is typed
// replaces it.
TEST_F(InspectorOnSurface, ALongColourNameShowsItsStart)
{
    clickOn("MyLabel1");
    QString longest;
    for (const QString &name : inspector->choices(QStringLiteral("Color"))) {
        if (name.size() > longest.size())
            longest = name;
    }
    ASSERT_TRUE(inspector->setValueText("Color", longest));
    clickCell("Color", 1);
    QComboBox *combo = nullptr;
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] {
        combo = inspector->tree()->findChild<QComboBox *>(QStringLiteral("main"));
        return combo && combo->isVisible() && combo->lineEdit();
    }));
    QLineEdit *line = combo->lineEdit();
    ASSERT_EQ(line->text(), longest);
    ASSERT_GT(line->fontMetrics().horizontalAdvance(longest), line->contentsRect().width())
        << "the name does not fit, as in the studio";
    line->grab(); // drawn, as on screen: drawing scrolls the text to its caret
    const QPoint firstLetter(line->contentsRect().left() + 4, line->height() / 2);
    EXPECT_EQ(line->cursorPositionAt(firstLetter), 0) << "the start of the name is in sight";
    save("inspector-long-colour");
    QTest::keyClicks(line, QStringLiteral("clRed"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(quenvaris::testing::waitUntil([&] {
        return inspector->valueText("Color") == "clRed";
    })) << qPrintable(inspector->valueText("Color"));
}

// In an inspector as narrow as the studio's, with more rows than it shows, both columns fit:
// opening a value editor does not slide the names out of sight.
TEST_F(InspectorOnSurface, ANarrowInspectorNeverScrollsSideways)
{
    inspector->setGeometry(620, 0, 260, 340);
    clickOn("MyLabel1");
    QTreeWidget *tree = inspector->tree();
    ASSERT_TRUE(quenvaris::testing::waitUntil(
        [&] { return tree->verticalScrollBar()->isVisible(); }))
        << "the rows do not all fit";
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    clickCell("Caption", 1);
    ASSERT_NE(typingLine(), nullptr);
    EXPECT_EQ(tree->header()->sectionViewportPosition(0), 0) << "the names stay in place";
    EXPECT_LE(tree->header()->length(), tree->viewport()->width());
}

} // namespace

namespace {

using Step = std::function<void(InspectorOnSurface &)>;

// The inspector's edits of MyLabel1, each through its own editor as the user works it.
const std::map<std::string, Step> &inspectorEdits()
{
    static const std::map<std::string, Step> edits = {
        {"typed value",
         [](InspectorOnSurface &t) {
             t.clickCell("Caption", 1);
             QLineEdit *line = t.typingLine();
             ASSERT_NE(line, nullptr);
             QTest::keyClicks(line, "Typed");
             QTest::keyClick(line, Qt::Key_Return);
         }},
        {"list choice",
         [](InspectorOnSurface &t) {
             QComboBox *combo = t.choiceEditor("Alignment");
             ASSERT_NE(combo, nullptr);
             QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
             QAbstractItemView *list = combo->view();
             ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return list->isVisible(); }));
             QTest::keyClick(list, combo->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
             QTest::keyClick(list, Qt::Key_Return);
         }},
        {"font dialog",
         [](InspectorOnSurface &t) {
             t.clickCell("Font", 1);
             QToolButton *button = nullptr;
             ASSERT_TRUE(quenvaris::testing::waitUntil([&] {
                 button = t.inspector->tree()->findChild<QToolButton *>();
                 return button && button->isVisible();
             }));
             // The dialog is modal: it is answered from the loop it runs.
             QTimer answer;
             QObject::connect(&answer, &QTimer::timeout, [&answer] {
                 auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
                 if (!dialog)
                     return;
                 answer.stop();
                 QFont bold = dialog->currentFont();
                 bold.setBold(!bold.bold());
                 dialog->setCurrentFont(bold);
                 dialog->accept();
             });
             answer.start(10);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    return edits;
}

// Steps that read the form anew from its text, made on another label.
const std::map<std::string, Step> &rebuildingSteps()
{
    static const std::map<std::string, Step> steps = {
        {"Delete",
         [](InspectorOnSurface &t) {
             t.clickOn("MyLabel2");
             QTest::keyClick(t.layer, Qt::Key_Delete);
         }},
        {"Cut",
         [](InspectorOnSurface &t) {
             t.clickOn("MyLabel2");
             ASSERT_TRUE(t.designer->cut());
         }},
        {"component editor",
         [](InspectorOnSurface &t) {
             // What a component editor does: change the component, then say so.
             t.designer->markBaseline();
             t.named("MyLabel3")->object()->setProperty("Caption", "Edited");
             t.designer->notifyChanged("Edit");
         }},
    };
    return steps;
}

class AnInspectorEditThenAStep
    : public InspectorOnSurface,
      public ::testing::WithParamInterface<std::tuple<std::string, std::string>>
{};

} // namespace

// Each inspector edit is a designer step that names its components: after a step that made
// every component anew, undo and redo still find them and the form is as it was at each point.
TEST_P(AnInspectorEditThenAStep, UndoAndRedoGiveBackTheFormAtEachPoint)
{
    const auto &[edit, then] = GetParam();
    // A value other than the default, so that the form's text holds it before and after.
    designer->changeProperty({named("MyLabel1")}, "Alignment", 2);
    designer->undoStack()->clear();
    const QString start = text();
    clickOn("MyLabel1");
    inspectorEdits().at(edit)(*this);
    ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return text() != start; })) << edit;
    const QString edited = text();
    rebuildingSteps().at(then)(*this);
    ASSERT_NE(text(), edited) << then;
    const QString end = text();
    EXPECT_EQ(engine->NextUndoDesignerAction(),
              then == "component editor" ? QString("Edit") : QString::fromStdString(then));
    engine->UndoDesigner();
    EXPECT_EQ(text(), edited);
    engine->UndoDesigner();
    EXPECT_EQ(text(), start) << "the " << edit << " is undone";
    engine->RedoDesigner();
    EXPECT_EQ(text(), edited);
    engine->RedoDesigner();
    EXPECT_EQ(text(), end);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << qPrintable(dialogs->messages.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditorAndStep, AnInspectorEditThenAStep,
    ::testing::Combine(::testing::Values("typed value", "list choice", "font dialog"),
                       ::testing::Values("Delete", "Cut", "component editor")),
    [](const auto &info) {
        QString name = QString::fromStdString(std::get<0>(info.param) + "_then_"
                                              + std::get<1>(info.param));
        return name.replace(u' ', u'_').toStdString();
    });

// A name or handler name that is none is refused where the user sees it, on either tab, and the
// form stays as it was.
TEST_F(InspectorOnSurface, BadNamesAreRefusedOnBothTabsWithAMessage)
{
    struct Refused
    {
        platform::TIDEInspector::TInspectorMode tab;
        const char *row;
        const char *typed; // empty: the name is cleared
        const char *message;
    };
    const Refused cases[] = {
        {platform::TIDEInspector::imProperties, "Name", "", "A component must have a name"},
        {platform::TIDEInspector::imProperties, "Name", "1bad",
         "\"1bad\" is not a valid component name"},
        {platform::TIDEInspector::imProperties, "Name", "my label",
         "\"my label\" is not a valid component name"},
        {platform::TIDEInspector::imEvents, "OnClick", "1bad",
         "\"1bad\" is not a valid name for an event handler"},
        {platform::TIDEInspector::imEvents, "OnClick", "my handler",
         "\"my handler\" is not a valid name for an event handler"},
        {platform::TIDEInspector::imProperties, "Name", "begin",
         "\"begin\" is a reserved word and cannot name a component"},
        {platform::TIDEInspector::imProperties, "Name", "Wend",
         "\"Wend\" is a reserved word and cannot name a component"},
        {platform::TIDEInspector::imProperties, "Name", "MyLabel2",
         "A component named MyLabel2 already exists"},
        {platform::TIDEInspector::imProperties, "Name", "compute",
         "\"Compute\" names a routine of the form's unit and cannot name a component"},
        {platform::TIDEInspector::imProperties, "Name", "Größe",
         "\"Größe\" is not a valid component name"},
        {platform::TIDEInspector::imEvents, "OnClick", "End",
         "\"End\" is a reserved word and cannot name an event handler"},
        {platform::TIDEInspector::imEvents, "OnClick", "MyLabel2",
         "\"MyLabel2\" names a component of the form and cannot name an event handler"},
        {platform::TIDEInspector::imEvents, "OnClick", "Compute",
         "The routine Compute does not fit the event OnClick"},
        {platform::TIDEInspector::imEvents, "OnClick", "Größe",
         "\"Größe\" is not a valid name for an event handler"},
    };
    runtime::registerEventTable();
    // A routine of the unit whose parameters fit no event of a label.
    int line = 0;
    file->Script = platform::insertHandlerStub(file->Script, platform::slPascal,
                                               QStringLiteral("Compute"),
                                               QStringLiteral("Count: Integer"), &line);
    clickOn("MyLabel1");
    const QString before = text();
    const QString unit = file->Script;
    for (const Refused &refused : cases) {
        SCOPED_TRACE(refused.typed);
        dialogs->messages.clear();
        inspector->setMode(refused.tab);
        QLineEdit *line = valueLine(refused.row);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        if (*refused.typed) {
            // Key by key, with the text a keyboard layout gives, as QTest knows no key for "ö".
            for (QChar typed : QString::fromUtf8(refused.typed))
                QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(typed), {});
        } else
            QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return !dialogs->messages.isEmpty(); }))
            << "no message";
        EXPECT_EQ(dialogs->messages.first(), refused.message);
        EXPECT_EQ(text(), before);
        EXPECT_EQ(file->Script, unit) << "no routine was written";
    }
    EXPECT_EQ(designer->undoStack()->count(), 0);
}

// A double-click on an event's empty value makes its handler, as on the event's name.
TEST_F(InspectorOnSurface, ADoubleClickOnAnEmptyEventValueMakesTheHandler)
{
    runtime::registerEventTable();
    clickOn("MyLabel1");
    inspector->setMode(platform::TIDEInspector::imEvents);
    ASSERT_EQ(inspector->valueText("OnClick"), "");
    QLineEdit *line = valueLine("OnClick");
    ASSERT_NE(line, nullptr);
    QTest::mouseDClick(line, Qt::LeftButton, {}, line->rect().center());
    ASSERT_TRUE(quenvaris::testing::waitUntil(
        [&] { return inspector->valueText("OnClick") == "MyLabel1Click"; }))
        << qPrintable(inspector->valueText("OnClick"));
    EXPECT_TRUE(file->Script.contains("MyLabel1Click")) << qPrintable(file->Script);
    EXPECT_TRUE(dialogs->messages.isEmpty()) << qPrintable(dialogs->messages.join('\n'));
}

// Typing while a row without a line or list is current changes nothing, on no other row.
TEST_F(InspectorOnSurface, TypingOnARowWithoutAnEditorChangesNothing)
{
    clickOn("MyLabel1");
    const QString before = text();
    for (int column : {0, 1}) {
        clickCell("Constraints", column);
        QWidget *typedInto = QApplication::focusWidget();
        ASSERT_TRUE(typedInto && inspector->isAncestorOf(typedInto));
        QTest::keyClicks(typedInto, "clYellow");
        QTest::keyClick(typedInto, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(text(), before) << "column " << column;
        EXPECT_EQ(inspector->tree()->currentItem(), inspector->rowItem("Constraints"));
    }
    EXPECT_EQ(designer->undoStack()->count(), 0);
}

// The broker's password is masked while typed and after, and a port that is none is refused
// where the user sees it.
TEST_F(InspectorOnSurface, TheBrokerPasswordIsMaskedAndBadPortsAreRefused)
{
    place("TMyMQTTDevice", {300, 40, 28, 28});
    clickOn("MyMQTTDevice1");
    clickCell("Password", 1);
    QLineEdit *line = typingLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    QTest::keyClicks(line, "s3cret");
    QTest::keyClick(line, Qt::Key_Return);
    QObject *device = named("MyMQTTDevice1")->object();
    EXPECT_EQ(device->property("Password").toString(), "s3cret");
    QTreeWidgetItem *row = inspector->rowItem("Password");
    ASSERT_NE(row, nullptr);
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole)})
        EXPECT_FALSE(row->data(1, role).toString().contains("s3cret")) << role;
    EXPECT_FALSE(inspector->valueText("Password").isEmpty()) << "a password is there";
    save("inspector_password_masked");

    const int port = device->property("BrokerPort").toInt();
    for (const char *typed : {"-5", "0", "65536"}) {
        dialogs->messages.clear();
        clickCell("BrokerPort", 1);
        QLineEdit *portLine = typingLine();
        ASSERT_NE(portLine, nullptr);
        portLine->selectAll();
        QTest::keyClicks(portLine, typed);
        QTest::keyClick(portLine, Qt::Key_Return);
        ASSERT_TRUE(quenvaris::testing::waitUntil([&] { return !dialogs->messages.isEmpty(); }))
            << typed << ": no message";
        EXPECT_TRUE(dialogs->messages.first().contains("between 1 and 65535"))
            << qPrintable(dialogs->messages.first());
        EXPECT_EQ(device->property("BrokerPort").toInt(), port) << typed;
    }
    clickCell("BrokerPort", 1);
    QLineEdit *portLine = typingLine();
    ASSERT_NE(portLine, nullptr);
    portLine->selectAll();
    QTest::keyClicks(portLine, "8883");
    QTest::keyClick(portLine, Qt::Key_Return);
    EXPECT_EQ(device->property("BrokerPort").toInt(), 8883);
}
