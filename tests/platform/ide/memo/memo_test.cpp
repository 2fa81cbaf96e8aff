/*
 * Checks that the editor memo keeps its unit's Script in step with every kind of edit. Writes stop
 * while script code runs, and after the engine removes or renames units. Text changed outside the
 * editor is read back in as one step to undo. Further tests cover error line marking and
 * caret-line drawing, the find window's placement, find and replace counts, completion and
 * parameter hints, Basic folding and the horizontal scroll range. Most tests drive an unshown memo
 * through key events sent straight to it.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/ide/IDEEngine.h"
#include "platform/ide/memo/CompletionPopup.h"
#include "platform/ide/memo/IDEMemo.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/project/ScriptFormBase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <Qsci/qsciscintillabase.h>

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::platform;
using script::InsightEntry;

namespace {

// Sends only key presses, synchronously through sendEvent, so each edit has happened when the call
// returns and no shown or active window is needed. A newline goes as Return with text "\r"; any
// other character goes as its upper-case code with the character itself as text.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const int key = c == u'\n' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == u'\n' ? "\r" : QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Sends a key press with no text, for editing and command keys such as Backspace or Ctrl+Space.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

class Memo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unit.UnitName = "Unit1";
        // Four lines ending in CR LF, plus the empty line after the last break. Several tests
        // count on these positions.
        unit.Script = "begin\r\n  x := 1;\r\n  Foo(x);\r\nend;\r\n";
        memo.showFile(&unit);
        memo.resize(400, 300);
    }

    TIDEProjectFile unit;
    TIDEMemo memo;
};

} // namespace

TEST_F(Memo, TypingChangesTheUnitUnlessScriptCodeRuns)
{
    EXPECT_EQ(memo.text(), unit.Script);
    memo.setCursorPosition(1, 0);
    type(&memo, "y");
    EXPECT_TRUE(unit.Script.startsWith("begin\r\ny  x := 1;"));
    EXPECT_TRUE(unit.Modified);

    // While running, typing must leave Script unchanged. The test checks only the unit, not the
    // memo's text.
    memo.setRunning(true);
    const QString before = unit.Script;
    type(&memo, "zz");
    EXPECT_EQ(unit.Script, before);
    memo.setRunning(false);
    type(&memo, "z");
    EXPECT_NE(unit.Script, before);
}

// Each step edits the text as a user does; after each, the unit holds exactly what the editor
// shows, including after text that is not ASCII and after the unit's text was set elsewhere.
TEST_F(Memo, TheUnitHoldsWhatTheEditorShowsAfterEveryKindOfEdit)
{
    struct Step
    {
        const char *what;
        std::function<void()> edit;
    };
    // The steps run in order on the same text, each building on the last. The ASSERT stops at the
    // first step that leaves the unit and the editor apart, naming it.
    const Step steps[] = {
        {"typing in the middle", [&] { memo.setCursorPosition(1, 2); type(&memo, "abc"); }},
        {"a new line", [&] { type(&memo, "\n"); }},
        {"backspace", [&] { press(&memo, Qt::Key_Backspace); }},
        {"delete forward", [&] { memo.setCursorPosition(0, 0); press(&memo, Qt::Key_Delete); }},
        {"a selection replaced",
         [&] { memo.setSelection(0, 0, 2, 3); type(&memo, "Q"); }},
        {"undo", [&] { memo.undo(); }},
        {"redo", [&] { memo.redo(); }},
        {"replace all", [&] { memo.replaceAll("x", "yy", false, false); }},
        {"typing at the end", [&] { memo.setCursorPosition(memo.lines() - 1, 0); type(&memo, "e"); }},
        {"the unit's text set elsewhere, then typing",
         [&] {
             // Script changes here without the memo being told; the typing after it must still
             // leave both equal.
             unit.Script += "// appended elsewhere\r\n";
             memo.setCursorPosition(0, 0);
             type(&memo, "w");
         }},
        {"text that is not ASCII", [&] { memo.insert(QString::fromUtf8("gr\u00fc\u00df ")); }},
        {"typing after it", [&] { memo.setCursorPosition(0, 1); type(&memo, "k"); }},
        {"undo of all", [&] { while (memo.isUndoAvailable()) memo.undo(); }},
    };
    for (const Step &step : steps) {
        step.edit();
        ASSERT_EQ(unit.Script, memo.text()) << step.what;
    }
    EXPECT_TRUE(unit.Modified);

    // A unit shown again starts in step, whether or not its text is ASCII.
    for (const QString &text : {QStringLiteral("a := 1;\r\n"), QString::fromUtf8("s := '\u00e9';\r\n")}) {
        unit.Script = text;
        memo.showFile(&unit);
        memo.setCursorPosition(0, 0);
        type(&memo, "z");
        EXPECT_EQ(unit.Script, "z" + text);
        EXPECT_EQ(unit.Script, memo.text());
    }
}

TEST_F(Memo, AUnitThatLeftTheProjectIsNoLongerWritten)
{
    // The engine is made with createComponent and released through its own free(), which the
    // unique_ptr deleter calls on every exit from the test.
    auto engine = std::unique_ptr<TIDEEngine, void (*)(TIDEEngine *)>(
        createComponent<TIDEEngine>(nullptr), [](TIDEEngine *e) { e->free(); });
    TIDEProjectFile *file = engine->NewUnit(slPascal, true);
    engine->attachMemo(&memo);
    memo.showFile(file);
    // Removing the unit the memo shows must detach it: the memo's file becomes null, and stays
    // null after a reload and after typing.
    engine->RemoveFile(file);
    EXPECT_EQ(memo.file(), nullptr) << "code insight reads the memo's unit";
    memo.reloadFile();
    type(&memo, "x"); // would write into a freed unit
    EXPECT_EQ(memo.file(), nullptr);
}

// Saving a form unit under another name rewrites its form directive; typing afterwards must
// keep that directive, not write the editor's older text back over it.
TEST_F(Memo, ARenamedFormUnitShowsAndKeepsItsNewDirective)
{
    registerClass<TScriptForm>();
    auto engine = std::unique_ptr<TIDEEngine, void (*)(TIDEEngine *)>(
        createComponent<TIDEEngine>(nullptr), [](TIDEEngine *e) { e->free(); });
    TIDEProjectFile *file = engine->NewFormUnit(slPascal);
    engine->attachMemo(&memo);
    memo.showFile(file);
    // The form directive is expected to contain the unit name followed by the form extension.
    const QString oldForm = file->UnitName + engine->FileExtForm;
    ASSERT_TRUE(memo.text().contains(oldForm));

    // Each '1' in the unit name becomes '7', so a name such as Unit1 becomes Unit7.
    const QString newName = QString(file->UnitName).replace(QLatin1Char('1'), QLatin1Char('7'));
    engine->renameUnit(file, QDir::temp().filePath(newName + engine->FileExtPascalUnit));
    const QString newForm = newName + engine->FileExtForm;
    // The memo shows the new directive right after the rename, with no reloadFile call.
    EXPECT_TRUE(memo.text().contains(newForm));

    memo.setCursorPosition(0, 0);
    type(&memo, "x");
    EXPECT_TRUE(file->Script.contains(newForm));
    // The old form name must be gone in any letter case, not merely outnumbered by the new one.
    EXPECT_FALSE(file->Script.contains(oldForm, Qt::CaseInsensitive));
    EXPECT_EQ(file->Script, memo.text());
}

// Text the engine changed is shown as one step to undo, wherever the change lies.
TEST_F(Memo, TextChangedElsewhereIsReadAgainAsOneStepToUndo)
{
    struct Change
    {
        const char *what;
        const char *before;
        const char *after;
    };
    // The cases cover changes at the end, at the start, emptying, after multibyte UTF-8 text, and
    // a case where before and after differ only in the last byte of one multibyte sequence.
    const Change changes[] = {
        {"appended", "uses A;", "uses A;\r\nbegin end;"},
        {"cut at the end", "uses A;\r\nbegin end;", "uses A;"},
        {"changed at the start", "uses A;", "uses B;"},
        {"emptied", "uses A;", ""},
        {"after text that is not ASCII", "// \xc3\xa9\xe2\x82\xac\nuses A;",
         "// \xc3\xa9\xe2\x82\xac\nuses Monitor;"},
        {"within a pair of surrogates", "// \xf0\x9f\x98\x80 A", "// \xf0\x9f\x98\x81 A"},
    };
    for (const Change &change : changes) {
        // Before is shown first; after is then set behind the memo's back, so reloadFile has to
        // find and apply the difference.
        unit.Script = QString::fromUtf8(change.before);
        memo.showFile(&unit);
        unit.Script = QString::fromUtf8(change.after);
        memo.reloadFile();
        EXPECT_EQ(memo.text(), unit.Script) << change.what;
        // A single undo must return the whole change, and the unit must follow the undo too.
        memo.undo();
        EXPECT_EQ(memo.text(), QString::fromUtf8(change.before)) << change.what;
        EXPECT_EQ(unit.Script, memo.text()) << change.what;
    }
}

// Saving a unit under another name renames it in the uses clause of the unit shown: the
// editor shows that, the change is the user's to undo, and undoing it reaches the unit.
TEST_F(Memo, ARenameInTheShownUnitsUsesIsOneStepToUndo)
{
    registerClass<TScriptForm>();
    auto engine = std::unique_ptr<TIDEEngine, void (*)(TIDEEngine *)>(
        createComponent<TIDEEngine>(nullptr), [](TIDEEngine *e) { e->free(); });
    TIDEProjectFile *user = engine->NewUnit(slPascal, true);
    TIDEProjectFile *used = engine->NewFormUnit(slPascal);
    // The used unit's name appears twice in this line: in the uses clause and in the trailing
    // comment.
    user->Script = QStringLiteral("uses Classes, %1; // %1\r\nbegin\r\nend;\r\n")
                       .arg(used->UnitName);
    const QString before = user->Script;
    // Cleared so the check on Modified below shows that the rename itself set it.
    user->Modified = false;
    engine->attachMemo(&memo);
    memo.showFile(user);
    memo.setCursorPosition(1, 3);

    // Only ", Name;" in the uses clause is replaced, so the name in the comment is expected to
    // stay as it was.
    const QString after = QString(before).replace(QStringLiteral(", %1;").arg(used->UnitName),
                                                  QStringLiteral(", Monitor;"));
    engine->renameUnit(used, QDir::temp().filePath("Monitor" + engine->FileExtPascalUnit));
    EXPECT_EQ(memo.text(), after);
    EXPECT_EQ(user->Script, after);
    EXPECT_TRUE(user->Modified) << "the change is saved when the user saves";
    EXPECT_EQ(memo.cursorLine(), 2) << "the cursor stays where the user left it";

    ASSERT_TRUE(memo.isUndoAvailable());
    memo.undo();
    EXPECT_EQ(memo.text(), before);
    EXPECT_EQ(user->Script, before);
    memo.redo();
    EXPECT_EQ(user->Script, after);
}

TEST_F(Memo, TheErrorLineIsMarkedAndTheCursorGoesThere)
{
    memo.markErrorLine(3);
    EXPECT_EQ(memo.errorLine(), 3);
    EXPECT_EQ(memo.cursorLine(), 3);
    memo.markErrorLine(99);
    // The unit has five lines, counting the empty one after the last break, so 99 is past the end
    // and the mark becomes 0.
    EXPECT_EQ(memo.errorLine(), 0) << "a line past the end marks nothing";
    memo.markErrorLine(2);
    memo.showFile(&unit);
    EXPECT_EQ(memo.errorLine(), 0) << "showing a unit afresh clears the mark";
}

// The line being edited keeps its text black (a see-through caret line was drawn over the text
// and greyed it); on a marked error line the caret line takes the error's colour.
TEST_F(Memo, TheCaretLineShowsItsTextAndAnErrorUnderIt)
{
    // Three identical lines, so the caret line's dark pixels can be compared with the same text
    // drawn on a plain line.
    unit.Script = "begin\r\n  MainForm := 1;\r\n  MainForm := 1;\r\n  MainForm := 1;\r\nend;\r\n";
    memo.showFile(&unit);
    memo.show();
    memo.activateWindow();
    memo.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
    // The three margins' widths add up to where the text area starts, so the bands leave the
    // margins out.
    const int textLeft = memo.marginWidth(0) + memo.marginWidth(1) + memo.marginWidth(2);
    // Cuts out one line's strip of the picture, with lines counted from 1. Scintilla counts from
    // 0, hence line - 1.
    auto band = [&](const QImage &image, int line) {
        const long position = memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
        const int top = int(memo.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0,
                                               position));
        const int height = int(memo.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line - 1));
        return image.copy(textLeft, top, image.width() - textLeft, height);
    };
    // Counts pixels whose grey level is below 96, that is, the drawn text.
    auto darkPixels = [](const QImage &image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        return dark;
    };
    // Samples four pixels in from the right edge at mid height, past the end of the text, so it
    // reads the line's background.
    auto background = [](const QImage &image) {
        return QColor(image.pixel(image.width() - 4, image.height() / 2));
    };

    memo.setCursorPosition(1, 0); // line 2, before the text
    QImage shot = memo.viewport()->grab().toImage();
    const int edited = darkPixels(band(shot, 2));
    const int other = darkPixels(band(shot, 3));
    // The caret line must keep at least 90% of the dark pixels of the same text below: with 200
    // below, 180 or more.
    EXPECT_GE(edited * 10, other * 9) << edited << " dark pixels on the caret line against "
                                       << other << " on the same text below";

    memo.markErrorLine(3);
    ASSERT_EQ(memo.cursorLine(), 3);
    shot = memo.viewport()->grab().toImage();
    EXPECT_EQ(background(band(shot, 3)), QColor(0xFF, 0xC0, 0xC0)) << "the error shows";
    EXPECT_GE(darkPixels(band(shot, 3)) * 10, other * 9) << "the error line's text shows";
    memo.setCursorPosition(3, 0);
    shot = memo.viewport()->grab().toImage();
    EXPECT_EQ(background(band(shot, 3)), QColor(0xFF, 0xC0, 0xC0)) << "the error stays marked";
    EXPECT_NE(background(band(shot, 4)), QColor(0xFF, 0xC0, 0xC0));
}

// The find window moves off the text it finds: a match it covered was found out of sight.
TEST_F(Memo, TheFindWindowLeavesTheFoundTextInSight)
{
    QString text;
    for (int line = 1; line <= 40; ++line)
        text += QStringLiteral("  Value%1 := Reading%1 + Offset;\r\n").arg(line);
    unit.Script = text;
    memo.showFile(&unit);
    memo.resize(700, 600);
    memo.show();
    memo.activateWindow();
    memo.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
    memo.setCursorPosition(0, 0);
    QTest::keyClick(&memo, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F opens the find window as a QDialog child of the memo.
    QDialog *find = memo.findChild<QDialog *>();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    // Maps a text position to global coordinates, moved down by `below` pixels.
    auto onScreen = [&](long position, int below) {
        using S = QsciScintillaBase;
        const QPoint at(int(memo.SendScintilla(S::SCI_POINTXFROMPOSITION, 0, position)),
                        int(memo.SendScintilla(S::SCI_POINTYFROMPOSITION, 0, position)) + below);
        return memo.viewport()->mapToGlobal(at);
    };
    // From the top of the selection's start to one line height below its end, in global
    // coordinates.
    auto foundArea = [&] {
        const int height = int(memo.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        return QRect(onScreen(memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0),
                     onScreen(memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), height));
    };
    // Put the window where the match will be, as it may open there.
    memo.findText(QStringLiteral("Reading12 "), false, false);
    // The window is centred on where the match lies, and the caret goes back to the start, so Find
    // Next finds the same text from the top.
    find->move(foundArea().center() - QPoint(find->width() / 2, find->height() / 2));
    memo.setCursorPosition(0, 0);
    auto *what = find->findChild<QLineEdit *>();
    ASSERT_NE(what, nullptr);
    what->setFocus();
    QTest::keyClicks(what, QStringLiteral("Reading12 "));
    QTest::keyClick(what, Qt::Key_Return); // Find Next
    ASSERT_EQ(memo.selectedText(), QStringLiteral("Reading12 "));
    // Find Next must move the window off the match and keep it fully on the available screen.
    EXPECT_FALSE(find->frameGeometry().intersects(foundArea()))
        << "the match at " << foundArea().y() << " is under the window at " << find->y();
    const QRect screen = find->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(find->frameGeometry())) << "the window stays on the screen";
    find->close();
}

TEST_F(Memo, FindAndReplace)
{
    unit.Script = "x := X + xx;\r\nx := 2;\r\n";
    memo.showFile(&unit);
    memo.setCursorPosition(0, 0);
    // Case-sensitive, so the upper-case X is found and selected.
    EXPECT_TRUE(memo.findText("X", true, false));
    EXPECT_EQ(memo.selectedText(), "X");
    EXPECT_FALSE(memo.findText("nothing", false, false));

    struct Case
    {
        bool caseSensitive;
        bool wholeWord;
        int replaced;
    };
    const QString text = unit.Script;
    // For "x := X + xx;" and "x := 2;": ignoring case, whole words give x, X, x (3). Matching case
    // but not whole words gives x, both x in xx and x (4). Ignoring both gives 5. The text is
    // reset each time because the replacement changes it.
    for (const Case c : {Case{false, true, 3}, Case{true, false, 4}, Case{false, false, 5}}) {
        unit.Script = text;
        memo.showFile(&unit);
        EXPECT_EQ(memo.replaceAll("x", "y", c.caseSensitive, c.wholeWord), c.replaced);
    }
    memo.setRunning(true);
    // While script code runs, replaceAll replaces nothing and reports 0.
    EXPECT_EQ(memo.replaceAll("y", "z", false, false), 0);
}

TEST_F(Memo, CompletionAfterADotAndOnRequest)
{
    QList<std::pair<int, int>> asked;
    // Records each line and column the memo asks about, so the test can check where completion was
    // asked for.
    memo.setCompletionSource([&](int line, int column) {
        asked << std::pair{line, column};
        return QList<InsightEntry>{
            {"Caption", InsightEntry::Kind::Property, "string"},
            {"Checked", InsightEntry::Kind::Property, "Boolean"},
            {"Foo", InsightEntry::Kind::Routine, "procedure Foo(A: Integer)"},
            {"caption", InsightEntry::Kind::Property, "string"}};
    });
    memo.show();
    memo.setCursorPosition(1, 9);
    type(&memo, "\nLed1.");
    EXPECT_EQ(asked.last(), (std::pair{3, 8}));
    // "caption" repeats "Caption" apart from case, so it is dropped and three names remain.
    EXPECT_EQ(memo.lastCompletion(), (QStringList{"Caption", "Checked", "Foo"}));
    EXPECT_TRUE(memo.completionPopup()->isVisible());
    press(&memo, Qt::Key_Return);
    EXPECT_TRUE(memo.text().contains("  Led1.Caption\r\n")) << memo.text().toStdString();

    type(&memo, "\nCh");
    // Ctrl+Space asks for completion with no dot, and the prefix "Ch" leaves only Checked.
    press(&memo, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(memo.lastCompletion(), (QStringList{"Checked"}));
    press(&memo, Qt::Key_Return);
    EXPECT_TRUE(memo.text().contains("\r\n  Checked")) << memo.text().toStdString();

    type(&memo, "\nFoo(");
    // The routine's type text is the hint shown after its opening parenthesis.
    EXPECT_EQ(memo.lastParameterHint(), "procedure Foo(A: Integer)");
    type(&memo, "1, Caption(");
    EXPECT_EQ(memo.lastParameterHint(), "") << "a property takes no parameters";
}

TEST_F(Memo, BasicBlocksFold)
{
    // Each line with the fold depth it stands at and whether it opens a block.
    const std::vector<std::tuple<const char *, int, bool>> lines = {
        {"DIM Count AS Integer", 0, false},
        {"SUB Tick(Sender)", 0, true},
        {"  IF Count > 3 THEN", 1, true},
        {"    Count = 0", 2, false},
        {"  END IF", 2, false},
        {"  IF Count = 1 THEN Print \"one\"", 1, false},
        {"  FOR I = 1 TO 3", 1, true},
        {"    Print I ' NEXT in a comment", 2, false},
        {"  NEXT", 2, false},
        {"END SUB", 1, false},
        {"Print \"END SUB\"", 0, false},
    };
    QStringList text;
    for (const auto &[line, depth, header] : lines)
        text << line;
    unit.Language = slBasic;
    unit.Script = text.join("\r\n");
    memo.showFile(&unit);
    // Lexes the whole text now, from position 0 to the end, so every line has its fold level
    // before the levels are read.
    memo.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    for (int i = 0; i < int(lines.size()); ++i) {
        const auto &[line, depth, header] = lines[size_t(i)];
        const long level = memo.SendScintilla(QsciScintilla::SCI_GETFOLDLEVEL, i);
        // The level's number part minus the base level gives the depth; the header flag marks a
        // line that opens a block.
        EXPECT_EQ((level & QsciScintilla::SC_FOLDLEVELNUMBERMASK) - QsciScintilla::SC_FOLDLEVELBASE,
                  depth)
            << line;
        EXPECT_EQ(bool(level & QsciScintilla::SC_FOLDLEVELHEADERFLAG), header) << line;
    }
}

// The horizontal scroll range follows the longest line shown: a short unit has nothing to
// scroll, a long line can be scrolled to its end and no further, and the next unit starts again.
TEST_F(Memo, TheHorizontalScrollRangeFollowsTheLongestLine)
{
    memo.resize(600, 300);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    QScrollBar *bar = memo.horizontalScrollBar();
    const QString longLine = QStringLiteral("  X := '%1';").arg(QString(300, u'w'));
    const QByteArray longBytes = longLine.toUtf8();
    const int longWidth = int(
        memo.SendScintilla(QsciScintilla::SCI_TEXTWIDTH,
                           static_cast<unsigned long>(QsciScintilla::STYLE_DEFAULT),
                           longBytes.constData()));
    // The maximum plus the page step is the full width the bar can scroll over.
    auto range = [&] { return bar->maximum() + bar->pageStep(); };
    auto show = [&](const QString &script) {
        unit.Script = script;
        memo.showFile(&unit);
        // Repainted at once because the range grows only as lines are drawn.
        memo.viewport()->repaint(); // the range grows as lines are drawn
    };
    const QString shortUnit = QStringLiteral("begin\r\n  x := 1;\r\nend;\r\n");
    show(shortUnit);
    quenvaris::testing::spin(200); // the range widens a moment after drawing, if at all
    // The short unit's range must fit within the viewport width after 200 ms have passed.
    EXPECT_LE(range(), memo.viewport()->width()) << "a short unit has nothing to scroll";

    show(QStringLiteral("begin\r\n") + longLine + QStringLiteral("\r\nend;\r\n"));
    // The range may widen some time after drawing, so the test waits until it covers the long
    // line's measured width.
    EXPECT_TRUE(quenvaris::testing::waitUntil([&] { return range() >= longWidth; }))
        << range() << " for a line of " << longWidth << " pixels";
    EXPECT_LE(range(), longWidth + memo.viewport()->width()) << "and no further";

    show(shortUnit);
    quenvaris::testing::spin(200);
    EXPECT_LE(range(), memo.viewport()->width()) << "the next unit starts again";
}
