#include "platform/ide/memo/CompletionModel.h"
#include "platform/ide/memo/CompletionPopup.h"
#include "platform/ide/memo/IDEMemo.h"
#include "platform/ide/project/ProjectFile.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <Qsci/qsciscintillabase.h>

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <variant>

using namespace quenvaris::platform;
using quenvaris::testing::waitUntil;
using script::InsightEntry;

namespace {

// Wraps each name as an Integer variable. Kind and type play no part in these tests; only the
// names matter.
QList<InsightEntry> entriesOf(const QStringList &names)
{
    QList<InsightEntry> entries;
    for (const QString &name : names)
        entries << InsightEntry{name, InsightEntry::Kind::Variable, "Integer"};
    return entries;
}

// One narrowing case: the prefix typed and the names expected afterwards, in the order shown.
struct Narrowing
{
    const char *prefix;
    QStringList shown;
};

} // namespace

// Names differing only in case are offered once, as first given; a prefix of any case takes
// the names starting with it.
TEST(CompletionModel, OffersEachNameOnceAndNarrowsByPrefix)
{
    CompletionModel model;
    // "count" and "Count" differ only in case, so only "count", given first, is expected in the
    // list.
    model.setEntries(entriesOf({"count", "Caption", "Count", "_H", "Color", "Zeta", "C1"}));
    // The expected order ignores case, so "_H" and "C1" come before "Caption", and lower-case
    // "count" sorts among the C names.
    const Narrowing cases[] = {
        {"", {"_H", "C1", "Caption", "Color", "count", "Zeta"}},
        {"c", {"C1", "Caption", "Color", "count"}},
        {"CO", {"Color", "count"}},
        {"count", {"count"}},
        {"counter", {}},
        {"zz", {}},
        {"_", {"_H"}},
    };
    for (const Narrowing &c : cases) {
        // narrow reports whether any name is left, so it is true exactly when the expected list is
        // non-empty.
        EXPECT_EQ(model.narrow(c.prefix), !c.shown.isEmpty()) << c.prefix;
        EXPECT_EQ(model.shownNames(), c.shown) << c.prefix;
        EXPECT_EQ(model.rowCount(), c.shown.size()) << c.prefix;
        if (!c.shown.isEmpty()) {
            // The first row's display text must match the first expected name, so the model's rows
            // follow shownNames.
            EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), c.shown.first());
        }
    }
    // "Caption" has seven characters, more than any other name given, so it is the longest.
    EXPECT_EQ(model.longestName(), "Caption");
    model.setEntries({});
    // With no entries, even the empty prefix leaves nothing, so narrow reports false.
    EXPECT_FALSE(model.narrow(""));
}

namespace {

// A shown, focused memo in a window with a line edit to take the focus away; the completion
// source offers a fixed set of names (more than the list shows at once).
class CompletionPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The zero padding (Item01 to Item20) keeps the items in numeric order. Together with the
        // four C names this gives 24 names, more than the ten rows the list shows.
        for (int i = 1; i <= 20; ++i)
            names << QStringLiteral("Item%1").arg(i, 2, 10, QChar(u'0'));
        names << "Caption"
              << "Checked"
              << "Color"
              << "Count";
        unit.Script = "begin\r\n  x := 1;\r\nend;\r\n";
        memo.showFile(&unit);
        // The source ignores the line and column it is given and returns the same names every time
        // it is asked.
        memo.setCompletionSource([this](int, int) { return entriesOf(names); });
        memo.resize(500, 300);
        memo.show();
        memo.activateWindow();
        memo.setFocus();
        // Key clicks reach the memo only once its window is active, so SetUp stops here if
        // activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
        memo.setCursorPosition(1, 9);
        QTest::keyClick(&memo, Qt::Key_Return);
        QTest::keyClicks(&memo, "Led1.");
        // Typing the dot opens the list; every test relies on it being open at the start.
        ASSERT_TRUE(popup()->isVisible());
    }

    CompletionPopup *popup() const { return memo.completionPopup(); }

    // Returns the line being edited (index 2) with its line ending removed, so cases compare just
    // the visible text.
    QString editedLine() const
    {
        QString line = memo.text(2);
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }

    // Where the word being completed starts on screen, and its line's height.
    QRect wordOnScreen(int column) const
    {
        using S = QsciScintillaBase;
        const long at = memo.positionFromLineIndex(2, column);
        const QPoint point(int(memo.SendScintilla(S::SCI_POINTXFROMPOSITION, 0, at)),
                           int(memo.SendScintilla(S::SCI_POINTYFROMPOSITION, 0, at)));
        // A one-pixel-wide rectangle in global coordinates, which makes it comparable with the
        // popup's geometry.
        return QRect(memo.viewport()->mapToGlobal(point), QSize(1, memo.textHeight(2)));
    }

    // The names the completion source hands back on each request.
    QStringList names;
    // unit is declared before memo, so the memo is destroyed first and never outlives the unit it
    // shows.
    TIDEProjectFile unit;
    TIDEMemo memo;
};

// One key sequence: its name, what is typed after "Led1.", the line expected afterwards and
// whether the list should still be open.
struct Keys
{
    const char *what;
    // Typed after "Led1.": text, or keys written as {key} between.
    QList<std::variant<const char *, Qt::Key>> keys;
    const char *line;
    bool open;
};

} // namespace

// Each case restores the starting text, puts the caret after the dot and reopens the list. It then
// plays its keys and checks the line, the list's state, and that the editor kept the focus.
TEST_F(CompletionPopupTest, KeysNarrowMoveInsertAndClose)
{
    // Worked cases: with "c" the list is Caption, Checked, Color, Count, and Down moves to
    // Checked. In "Left in the word follows it", two Lefts after "Cou" leave the caret after "C",
    // so Tab replaces only "C" and "ou" stays behind it. Two Backspaces after "C" delete the C and
    // the dot.
    const Keys cases[] = {
        {"typing narrows, Enter inserts", {"Ch", Qt::Key_Return}, "  Led1.Checked", false},
        {"any case narrows", {"cO", Qt::Key_Tab}, "  Led1.Color", false},
        {"Down, then Tab", {"c", Qt::Key_Down, Qt::Key_Tab}, "  Led1.Checked", false},
        {"Up at the top stays", {Qt::Key_Up, Qt::Key_Return}, "  Led1.Caption", false},
        {"End", {Qt::Key_End, Qt::Key_Return}, "  Led1.Item20", false},
        {"End, then Home", {Qt::Key_End, Qt::Key_Home, Qt::Key_Enter}, "  Led1.Caption", false},
        {"PageDown, then PageUp",
         {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return},
         "  Led1.Caption",
         false},
        {"Esc closes", {"Ch", Qt::Key_Escape}, "  Led1.Ch", false},
        {"no name left closes", {"Chx"}, "  Led1.Chx", false},
        {"a space leaves the word", {"Co "}, "  Led1.Co ", false},
        {"Backspace widens", {"Co", Qt::Key_Backspace}, "  Led1.C", true},
        {"Backspace past the word closes",
         {"C", Qt::Key_Backspace, Qt::Key_Backspace},
         "  Led1",
         false},
        {"Left in the word follows it",
         {"Cou", Qt::Key_Left, Qt::Key_Left, Qt::Key_Tab},
         "  Led1.Captionou",
         false},
        {"Left out of the word closes", {"C", Qt::Key_Left, Qt::Key_Left}, "  Led1.C", false},
    };
    const QString start = memo.text();
    for (const Keys &c : cases) {
        SCOPED_TRACE(c.what);
        memo.setText(start);
        memo.setCursorPosition(2, 7);
        memo.showCompletion();
        ASSERT_TRUE(popup()->isVisible());
        for (const auto &key : c.keys) {
            if (std::holds_alternative<Qt::Key>(key))
                QTest::keyClick(&memo, std::get<Qt::Key>(key));
            else
                QTest::keyClicks(&memo, std::get<const char *>(key));
        }
        EXPECT_EQ(editedLine(), c.line);
        EXPECT_EQ(popup()->isVisible(), c.open);
        EXPECT_TRUE(memo.hasFocus());
        // Closes the list so the next case's showCompletion starts from a closed state.
        memo.hideCompletion();
    }
}

TEST_F(CompletionPopupTest, SitsUnderTheWordAndFollowsIt)
{
    const QRect word = wordOnScreen(7);
    auto sitsUnderTheWord = [&] {
        // Holds for both cases: the list starts one pixel below the word's line and at most ten
        // pixels to its left.
        const QRect list = popup()->geometry();
        EXPECT_EQ(list.top(), word.bottom() + 1);
        EXPECT_LE(list.left(), word.left());
        EXPECT_GE(list.left(), word.left() - 10);
        // The first name's text starts where the word does.
        const QRect first = popup()->visualRect(popup()->model()->index(0, 0));
        EXPECT_TRUE(popup()->viewport()->rect().contains(first));
        EXPECT_EQ(popup()->indexAt(
                      popup()->viewport()->mapFromGlobal(QPoint(word.left() + 2, list.top() + 4))),
                  popup()->model()->index(0, 0));
    };
    sitsUnderTheWord();
    EXPECT_EQ(popup()->shownNames().size(), names.size());
    // Integer division of the viewport height by one row's height must give exactly ten visible
    // rows.
    EXPECT_EQ(popup()->viewport()->height() / popup()->sizeHintForRow(0), 10) << "ten rows";
    // Twenty-four names do not fit in ten rows, so a scroll bar must appear; it may appear only
    // after layout, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return popup()->verticalScrollBar()->isVisible(); }));
    EXPECT_GE(popup()->viewport()->width(), popup()->fontMetrics().horizontalAdvance("Caption"));

    // "co" leaves Color and Count, and the list shrinks to two rows plus its frame above and
    // below.
    QTest::keyClicks(&memo, "co");
    EXPECT_EQ(popup()->shownNames(), (QStringList{"Color", "Count"}));
    sitsUnderTheWord();
    EXPECT_EQ(popup()->height(), 2 * popup()->sizeHintForRow(0) + 2 * popup()->frameWidth());
    // Backspace returns the prefix to "c", so all four C names show again, still under the word.
    QTest::keyClick(&memo, Qt::Key_Backspace);
    EXPECT_EQ(popup()->shownNames(), (QStringList{"Caption", "Checked", "Color", "Count"}));
    sitsUnderTheWord();
    EXPECT_TRUE(memo.hasFocus()) << "the editor keeps the keys";
}

TEST_F(CompletionPopupTest, AClickChoosesADoubleClickInserts)
{
    // "C" narrows the list to Caption, Checked, Color, Count, so row 1 is Checked.
    QTest::keyClicks(&memo, "C");
    const QModelIndex checked = popup()->model()->index(1, 0);
    ASSERT_EQ(checked.data().toString(), "Checked");
    // A single click only chooses a name; the list stays open and the editor keeps the focus, so
    // Return then inserts it.
    QTest::mouseClick(popup()->viewport(),
                      Qt::LeftButton,
                      {},
                      popup()->visualRect(checked).center());
    EXPECT_EQ(popup()->chosenName(), "Checked");
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_TRUE(memo.hasFocus());
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(editedLine(), "  Led1.Checked");

    // The second ".Co" reopens the list with Color and Count, so row 1 is Count.
    QTest::keyClicks(&memo, " + Led1.Co");
    const QModelIndex count = popup()->model()->index(1, 0);
    ASSERT_EQ(count.data().toString(), "Count");
    // A double click as the system delivers it: a click, then the second press.
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, popup()->visualRect(count).center());
    QTest::mouseDClick(popup()->viewport(), Qt::LeftButton, {}, popup()->visualRect(count).center());
    EXPECT_EQ(editedLine(), "  Led1.Checked + Led1.Count");
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_TRUE(memo.hasFocus());
    QTest::keyClicks(&memo, ";");
    EXPECT_EQ(editedLine(), "  Led1.Checked + Led1.Count;") << "typing goes on in the editor";
}

TEST_F(CompletionPopupTest, ClosesWhenTheCaretIsPutElsewhereOrTheEditorLosesTheFocus)
{
    const QRect firstLine = wordOnScreen(0).translated(0, -memo.textHeight(0) * 2);
    QTest::mouseClick(memo.viewport(),
                      Qt::LeftButton,
                      {},
                      memo.viewport()->mapFromGlobal(firstLine.center() + QPoint(20, 0)));
    EXPECT_TRUE(waitUntil([&] { return !popup()->isVisible(); }));
    // cursorLine counts from 1, so 1 means the first line, where the click put the caret.
    EXPECT_EQ(memo.cursorLine(), 1);

    memo.setCursorPosition(2, 7);
    memo.showCompletion();
    ASSERT_TRUE(popup()->isVisible());
    // A separate top-level window takes the focus, so the memo loses it.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_TRUE(waitUntil([&] { return !popup()->isVisible(); }));
    EXPECT_EQ(editedLine(), "  Led1.") << "nothing was inserted";
}

// Near the screen's bottom the list opens above the word, and it stays on the screen.
TEST_F(CompletionPopupTest, FitsTheScreen)
{
    const QRect screen = memo.screen()->availableGeometry();
    // Puts the memo's top 120 pixels above the usable screen bottom, leaving no room for the list
    // below the word. The assertion below confirms that.
    memo.move(memo.x(), screen.bottom() - 120);
    memo.setCursorPosition(2, 7);
    memo.showCompletion();
    QApplication::processEvents();
    const QRect word = wordOnScreen(7);
    ASSERT_GT(word.bottom() + popup()->height(), screen.bottom()) << "no room below";
    EXPECT_TRUE(popup()->isVisible());
    // With no room below, the list's bottom edge sits one pixel above the word's top.
    EXPECT_EQ(popup()->geometry().bottom(), word.top() - 1);
    EXPECT_TRUE(screen.contains(popup()->geometry()));

    // The picture of the list: readable names and a highlighted choice.
    QTest::keyClick(&memo, Qt::Key_Down);
    // Setting QUENVARIS_POPUP_SHOT to a file path saves this picture there for inspection.
    const QImage shot = popup()->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("QUENVARIS_POPUP_SHOT"))
        shot.save(qEnvironmentVariable("QUENVARIS_POPUP_SHOT"));
    // visualRect is in viewport coordinates; adding the viewport's offset inside the popup turns
    // it into coordinates of the grabbed picture.
    const QRect chosen = popup()
                             ->visualRect(popup()->currentIndex())
                             .translated(popup()->viewport()->mapTo(popup(), QPoint()));
    const QColor highlight = popup()->palette().color(QPalette::Active, QPalette::Highlight);
    // The pixel is sampled two pixels in from the row's right end, past the name's text, so it
    // shows the row's background: the active highlight colour.
    EXPECT_EQ(shot.pixelColor(chosen.right() - 2, chosen.center().y()), highlight);
}
