/*
 * Drives the whole studio as a user would, through commands, file tabs, menus, the inspector and
 * the memo. Each test uses a scratch projects folder and dialogs whose answers the test queues.
 * SetUp copies the demos into the scratch projects folder and copies SystemMonitor once more into
 * a folder of its own. It can also write a settings file whose recent list names that copy, then
 * starts a StudioSession and takes its window, engine and dialogs. The scripted dialogs hand out
 * queued answers and file names in order and record every question, message and file request, so a
 * test queues them before the command that asks. Parameterised suites repeat one check over six
 * ways of replacing a project and over two screen sizes.
 */
#include "studio/FileTabs.h"
#include "studio/LogTree.h"
#include "studio/MRUfiles.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"
#include "studio/StudioSettings.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyInspector.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ProjectTree.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/dialogs/WidgetDialogs.h"
#include "platform/ide/inspector/Inspector.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/text/SaveJournal.h"
#include "platform/text/TextFile.h"

#include "PictureOracle.h"
#include "StudioSession.h"
#include "StudioTestSupport.h"

#include "support/KilledSave.h"
#include "support/CollectedWarnings.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris;
using namespace quenvaris::studio;
using namespace quenvaris::runtime;
using platform::DialogAnswer;

namespace {

using quenvaris::testing::copyFolder;
using quenvaris::testing::drawnAtItsPlace;
using quenvaris::testing::runForm;
using quenvaris::testing::waitUntil;

// The session's own patience, used for waits that span opening a project or starting a run.
constexpr int kPatience = quenvaris::testing::StudioSession::patience;
// The text is a brace comment, so a unit holding it still compiles. Tests look for it to tell
// whether the user's edit survived a command.
const QString kTyped = QStringLiteral("{ typed by the user }");

// Answers an empty string for a file that is missing or cannot be opened, so a check for a piece
// of text in it simply fails.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The studio as a user meets it, with a saved project on the recent list and the demos, the
// engine's questions answered by the test.
class StudioWork : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The copy of SystemMonitor in the saved folder is the project the recent list names and
        // the Open tests pick. This keeps opening it away from the demos copied under the projects
        // folder.
        copyFolder(QStringLiteral(QUENVARIS_DEMOS_FOLDER), projects + QStringLiteral("/demos"));
        copyFolder(QStringLiteral(QUENVARIS_DEMOS_FOLDER "/SystemMonitor"),
                   dir.file(QStringLiteral("saved")));
        saved = dir.file(QStringLiteral("saved/SystemMonitor.IoT"));
        // withRecentProject is read here, so a subclass must set it before calling this SetUp. The
        // settings file is written before the session starts, so the studio finds File1 in its
        // [MRU] section when it reads its settings.
        if (withRecentProject) {
            QFile file(dir.file(QStringLiteral("QuenvarisStudio.ini")));
            file.open(QIODevice::WriteOnly);
            file.write("[MRU]\nFile1=" + saved.toUtf8() + "\n");
        }
        // A failed start is a fatal failure in SetUp, and Google Test then skips the test body.
        ASSERT_TRUE(session.start(QSize(1366, 768)));
        window = session.window;
        engine = session.engine;
        dialogs = session.dialogs;
        // Tests click and type at once, so the wait ensures the window is the active one before
        // any test begins.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The tool button of a command, as the user clicks it; or its menu entry's action.
    void click(QAction *action)
    {
        // clickCommand answers false for a disabled command. The ASSERT then returns from this
        // helper only, and the caller goes on after recording the failure.
        ASSERT_TRUE(quenvaris::testing::clickCommand(window, action))
            << qPrintable(action->objectName()) << " is disabled";
    }
    // Clicks the middle of the first tab whose text equals the unit name. FAIL records a fatal
    // failure but returns only from this helper.
    void clickTab(const QString &unit)
    {
        FileTabs *tabs = window->fileTabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == unit) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
                return;
            }
        }
        FAIL() << "no tab " << qPrintable(unit);
    }
    // Types into the main unit's text, as the user does.
    void typeIntoMainUnit()
    {
        // The cursor goes to the very start of Unit1, so the brace comment lands ahead of all
        // code.
        clickTab(QStringLiteral("Unit1"));
        ASSERT_TRUE(waitUntil([&] { return window->fIDEMemo->isVisible(); }));
        window->fIDEMemo->setFocus();
        window->fIDEMemo->setCursorPosition(0, 0);
        QTest::keyClicks(window->fIDEMemo, kTyped);
        ASSERT_TRUE(window->fIDEMemo->text().contains(kTyped));
    }
    // A label on the active form whose OnClick runs the statement; answers the statement's line
    // in the unit (0 when the label could not be placed).
    int placeLabelClicking(const QString &statement)
    {
        platform::TIDEFormDesigner *designer = engine->GetDesigner();
        // Without a designer, no label is placed. Without an empty block written as begin, CR LF,
        // end; in the active unit, nothing is inserted. Either way 0 is answered, and a label
        // already placed stays on the form.
        platform::Component *label = designer ? designer->insertComponent(
                                         &TMyLabel::staticMetaObject, designer->form(),
                                         QRect(24, 24, 200, 40))
                                              : nullptr;
        platform::TIDEProjectFile *unit = engine->GetActiveFile();
        const int at = unit ? unit->Script.indexOf(QStringLiteral("begin\r\nend;")) : -1;
        if (!label || at < 0)
            return 0;
        // The event is bound to the handler only by name. The procedure text inserted below gives
        // that name a body in the unit.
        label->setEventHandler(QStringLiteral("OnClick"), QStringLiteral("LabelClick"));
        const QString handler = QStringLiteral("procedure LabelClick(Sender: TObject);\r\n")
                                + QStringLiteral("begin\r\n  ") + statement
                                + QStringLiteral("\r\nend;\r\n\r\n");
        unit->Script.insert(at, handler);
        return unit->Script.left(unit->Script.indexOf(statement)).count(QLatin1Char('\n')) + 1;
    }
    // Opens the File menu and clicks the command's entry, as the user does.
    void chooseFromFileMenu(QAction *command, const char *picture = nullptr)
    {
        // The File menu is taken as the menu bar's first entry. It is popped up at the window's
        // top-left corner so its entries get real geometry, and actionGeometry answers an empty
        // rectangle for a command the menu does not list.
        QMenu *file = window->menuBar()->actions().front()->menu();
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(waitUntil([&] { return file->isVisible(); }));
        const QRect entry = file->actionGeometry(command);
        ASSERT_FALSE(entry.isEmpty()) << qPrintable(command->objectName()) << " is not listed";
        if (picture) {
            // The entry is drawn inside the menu, with its text: not blank where it lies.
            QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
            const QImage shown = file->grab().toImage();
            shown.save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + picture);
            // The entry's rectangle must lie inside the grabbed menu and must not be blank there.
            // This proves the entry is painted with its text and not only laid out.
            EXPECT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(entry));
            EXPECT_FALSE(quenvaris::testing::isBlank(shown.copy(entry)));
        }
        // The click on the entry's middle triggers the command. hide then closes the menu in case
        // it is still open.
        QTest::mouseClick(file, Qt::LeftButton, {}, entry.center());
        file->hide();
    }
    // Matches on the end of the text, so an entry with anything written in front of the file name
    // still matches. The first match wins, and null means no entry matches.
    QAction *menuEntry(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text().endsWith(text))
                return a;
        }
        return nullptr;
    }
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->fileTabs()->count(); ++i)
            texts << window->fileTabs()->tabText(i);
        return texts;
    }
    // Counts only the engine's files marked Visible, in the engine's order. The tab texts are
    // compared against this list.
    QStringList unitNames() const
    {
        QStringList names;
        for (const auto &file : engine->Files()) {
            if (file->Visible)
                names << file->UnitName;
        }
        return names;
    }
    // The file tabs are on screen, one per shown unit, the active one in front.
    void expectTabsOfTheProject(const char *after)
    {
        // The tabs may be rebuilt after the command returns, so the names are waited for before
        // the layout is checked. after names the step in every failure message.
        ASSERT_TRUE(waitUntil([&] { return tabTexts() == unitNames(); })) << after;
        FileTabs *tabs = window->fileTabs();
        EXPECT_TRUE(tabs->isVisible()) << after;
        // A height above 10 pixels and a non-empty first tab rectangle rule out a tab bar that is
        // visible but squeezed to nothing.
        EXPECT_GT(tabs->height(), 10) << after;
        EXPECT_FALSE(tabs->tabRect(0).isEmpty()) << after;
        ASSERT_NE(engine->GetActiveFile(), nullptr) << after;
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), engine->GetActiveFile()->UnitName) << after;
    }

    // SetUp reads this flag. StudioWithoutRecentProjects clears it beforehand so the studio starts
    // with an empty recent list.
    bool withRecentProject = true;
    // Scratch projects folder and settings file; it deletes the window.
    quenvaris::testing::StudioSession session;
    // These references bind into session, which is declared first and so already exists. The
    // scratch folder and the projects path are therefore the session's own for the fixture's whole
    // life.
    quenvaris::testing::TempDir &dir = session.dir;
    const QString &projects = session.projects;
    // The full path of the copied SystemMonitor project file, set in SetUp. It is the single entry
    // the recent list is expected to hold.
    QString saved;
    TZELYORMainForm *window = nullptr;
    TMyIDEEngine *engine = nullptr;
    std::shared_ptr<quenvaris::testing::ScriptedDialogs> dialogs;
};

// A way of replacing or closing the project in the studio.
struct ReplacingPath
{
    // The path's name, appended to each instantiated test's name and to failure messages.
    const char *name;
    // Performs the path on the fixture. The test calls it twice, first with Cancel queued and then
    // with No.
    std::function<void(StudioWork &)> take;
};

class ReplacingAModifiedProject : public StudioWork,
                                  public ::testing::WithParamInterface<ReplacingPath>
{};

TEST_P(ReplacingAModifiedProject, AsksOnceAndCancelKeepsEverything)
{
    const ReplacingPath &path = GetParam();
    // Typing makes the project modified, so each path has a reason to ask about saving.
    typeIntoMainUnit();
    const QString name = engine->GetProjectName();
    const QStringList units = unitNames();

    // Cancel must stop every path. The test expects exactly one question, and the project name,
    // the shown units, the typed text and the visible window all stay as they were.
    dialogs->answers = {DialogAnswer::Cancel};
    path.take(*this);
    // Lets work that the command posted to the event loop run before the checks.
    QApplication::processEvents();
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to " + name + "?"}) << path.name;
    EXPECT_EQ(engine->GetProjectName(), name) << path.name;
    EXPECT_EQ(unitNames(), units) << path.name;
    EXPECT_TRUE(window->fIDEMemo->text().contains(kTyped)) << path.name;
    EXPECT_TRUE(window->isVisible()) << path.name;

    // No: the path goes on, and nothing asks again.
    dialogs->questions.clear();
    // With No the path completes without saving. Exit hides the window and the other paths replace
    // the text, and accepting either outcome lets one check fit all six paths.
    dialogs->answers = {DialogAnswer::No};
    path.take(*this);
    QApplication::processEvents();
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to " + name + "?"}) << path.name;
    const bool closed = !window->isVisible();
    const bool replaced = !window->fIDEMemo->text().contains(kTyped);
    EXPECT_TRUE(closed || replaced) << path.name;
}

// The six paths are New project, Close all, Open project (the file dialog answers with the saved
// project), the Tracker demo from the Demo menu, the saved project from Reopen, and Exit.
INSTANTIATE_TEST_SUITE_P(
    Paths,
    ReplacingAModifiedProject,
    ::testing::Values(
        ReplacingPath{"NewProject",
                      [](StudioWork &s) { s.click(s.window->commands()->acNewProject); }},
        ReplacingPath{"CloseAll", [](StudioWork &s) { s.click(s.window->commands()->acCloseAll); }},
        ReplacingPath{"OpenProject",
                      [](StudioWork &s) {
                          s.dialogs->fileNames = {s.saved};
                          s.click(s.window->commands()->acOpenProject);
                      }},
        ReplacingPath{"Demo",
                      [](StudioWork &s) {
                          QAction *tracker = s.menuEntry(s.window->commands()->demoMenu(),
                                                         QStringLiteral("Tracker.IoT"));
                          ASSERT_NE(tracker, nullptr);
                          tracker->trigger();
                      }},
        ReplacingPath{"Reopen",
                      [](StudioWork &s) {
                          QAction *recent = s.menuEntry(s.window->commands()->reopenMenu(),
                                                        QStringLiteral("SystemMonitor.IoT"));
                          ASSERT_NE(recent, nullptr);
                          recent->trigger();
                      }},
        ReplacingPath{"Exit", [](StudioWork &s) { s.click(s.window->commands()->actExit); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StudioWork, ANewUnitIsAChangeThatExitWithYesSavesIntoTheProject)
{
    // Each save dialog the user cancels leaves no empty project folder behind.
    const QString folder = projects + QStringLiteral("/myprojects/Project1");
    dialogs->answers = {DialogAnswer::Yes};
    // The first close gets Yes but no file name for the save dialog. The checks that follow
    // require this to cancel the save, keep the studio open and leave no Project1 folder behind.
    dialogs->fileNames = {QString()};
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the cancelled save keeps the studio open";
    EXPECT_FALSE(QDir(folder).exists());

    click(window->commands()->acNewUnit);
    // The new project already has Unit1 and Unit2, so the added unit is Unit3.
    ASSERT_TRUE(waitUntil([&] { return unitNames().contains("Unit3"); }));
    EXPECT_TRUE(waitUntil([&] { return window->commands()->acSaveAll->isEnabled(); }))
        << "a new unit enables Save all by itself";
    EXPECT_TRUE(window->commands()->acSaveFile->isEnabled()) << "and Save, for the unit alone";
    expectTabsOfTheProject("a new unit");

    const QString mine = projects + QStringLiteral("/myprojects/Work/");
    dialogs->answers = {DialogAnswer::Yes};
    // File names are handed out in the order the save dialogs ask: the three units, then the
    // project file. The last check requires all four to be used up.
    dialogs->fileNames
        = {mine + "Unit1.pascal", mine + "Unit2.pascal", mine + "Unit3.pascal", mine + "Work.IoT"};
    window->close();
    EXPECT_FALSE(window->isVisible());
    const QString project = readAll(mine + "Work.IoT");
    EXPECT_TRUE(project.contains("File3=Unit3.pascal")) << qPrintable(project);
    EXPECT_TRUE(QFile::exists(mine + "Unit3.pascal"));
    EXPECT_TRUE(dialogs->fileNames.empty());
}

TEST_F(StudioWork, TypedTextIsSavedWhenTheUserSaysYesOnExit)
{
    typeIntoMainUnit();
    EXPECT_TRUE(waitUntil([&] { return window->commands()->acSaveAll->isEnabled(); }));
    const QString mine = projects + QStringLiteral("/myprojects/Typed/");
    dialogs->answers = {DialogAnswer::Yes};
    // Three names answer the exit save: the two units, then the project file.
    dialogs->fileNames = {mine + "Unit1.pascal", mine + "Unit2.pascal", mine + "Typed.IoT"};
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(readAll(mine + "Unit1.pascal").contains(kTyped));
}

TEST_F(StudioWork, EverySaveDialogAfterTheFirstStartsInTheFolderTheUserChose)
{
    // The user picks a folder of their own in the first dialog of Save all; the dialogs that
    // follow, and those for a unit added later, start there rather than in the default one.
    const QString mine = dir.file(QStringLiteral("elsewhere/Plant"));
    ASSERT_TRUE(QDir().mkpath(mine));
    // The names follow the order the dialogs ask: Unit2, then Unit1, then the project file. That
    // is three requests in all.
    dialogs->fileNames = {mine + "/Unit2.pascal", mine + "/Unit1.pascal", mine + "/Plant.IoT"};
    click(window->commands()->acSaveAll);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(mine + "/Plant.IoT"); }));
    // Each file request records its starting folder. The first one starts in the default folder
    // and is not checked.
    ASSERT_EQ(dialogs->fileRequests.size(), 3u);
    EXPECT_EQ(dialogs->fileRequests.at(1).initialDir, mine) << "the unit after the first";
    EXPECT_EQ(dialogs->fileRequests.at(2).initialDir, mine) << "the project file";

    click(window->commands()->acNewUnit);
    ASSERT_TRUE(waitUntil([&] { return unitNames().contains("Unit3"); }));
    dialogs->fileNames = {mine + "/Unit3.pascal"};
    click(window->commands()->acSaveAll);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(mine + "/Unit3.pascal"); }));
    // After the new unit, Save all asks once, only for Unit3, the one file of the project not yet
    // saved.
    EXPECT_EQ(dialogs->fileRequests.back().initialDir, mine) << "a unit of the saved project";
}

TEST_F(StudioWork, FileTabsAfterEveryWayOfOpeningAndRemovingTheActiveUnitShowsItsNeighbour)
{
    expectTabsOfTheProject("the start");
    dialogs->fileNames = {saved};
    click(window->commands()->acOpenProject);
    ASSERT_TRUE(waitUntil([&] { return engine->GetProjectName() == "SystemMonitor"; }));
    expectTabsOfTheProject("open project");
    // The demo and the recent entry open before trigger returns, so the project name is asserted
    // at once without waiting.
    menuEntry(window->commands()->demoMenu(), QStringLiteral("Tracker.IoT"))->trigger();
    ASSERT_EQ(engine->GetProjectName(), "Tracker");
    expectTabsOfTheProject("a demo");
    menuEntry(window->commands()->reopenMenu(), QStringLiteral("SystemMonitor.IoT"))->trigger();
    ASSERT_EQ(engine->GetProjectName(), "SystemMonitor");
    expectTabsOfTheProject("reopen");
    click(window->commands()->acNewProject);
    expectTabsOfTheProject("new project");

    // A new unit, removed while it is in front: its neighbour comes to the front, memo and tab
    // alike, and what is typed then goes into that unit.
    click(window->commands()->acNewUnit);
    // The new unit becomes the active file, so the scratch text typed next goes into Unit3.
    ASSERT_TRUE(waitUntil([&] { return engine->GetActiveFile()->UnitName == "Unit3"; }));
    window->fIDEMemo->setFocus();
    QTest::keyClicks(window->fIDEMemo, QStringLiteral("// scratch"));
    TZELIDEProjectTree *tree = window->fZELIDEProjectTree;
    // Unit3 is the third file, at tree node 2. It is scrolled into view and clicked so the tree
    // selects it before the removal command.
    const QModelIndex node = tree->fileNode(2);
    ASSERT_EQ(tree->GetProjectFileFromnode(node)->UnitName, "Unit3");
    tree->scrollTo(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(node).center());
    // The removal asks twice. Ok goes to the first question and No to the second, so Unit3 goes
    // without its scratch text being saved.
    dialogs->answers = {DialogAnswer::Ok, DialogAnswer::No};
    click(window->commands()->acRemoveFromProject);
    ASSERT_FALSE(unitNames().contains("Unit3"));
    expectTabsOfTheProject("removing the active unit");
    platform::TIDEProjectFile *front = engine->GetActiveFile();
    // The memo must hold the neighbour that became active and not a stale view of the removed
    // unit, so the scratch line is not in its text.
    EXPECT_EQ(window->fIDEMemo->file(), front);
    EXPECT_FALSE(window->fIDEMemo->text().contains("// scratch"));
}

TEST_F(StudioWork, EditingCommandsFollowTheViewInFrontWithoutBeingAsked)
{
    StudioCommands *commands = window->commands();
    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    ASSERT_NE(designer, nullptr);
    // Focus decides which view the editing commands follow. With the designer surface focused and
    // nothing selected, Copy is off.
    window->fZELIDEFormDesignComponent->setFocus();
    EXPECT_TRUE(waitUntil([&] { return !commands->acCopyClipboard->isEnabled(); }))
        << "nothing selected on the focused surface";
    platform::Component *label = designer->insertComponent(&TMyLabel::staticMetaObject,
                                                           designer->form(),
                                                           QRect(40, 40, 120, 20));
    // notifyChanged names the step. The Undo command then shows that name after its &Undo prefix.
    designer->notifyChanged(QStringLiteral("Insert label"));
    designer->setSelection({label});
    EXPECT_TRUE(waitUntil([&] { return commands->acCopyClipboard->isEnabled(); }));
    EXPECT_TRUE(waitUntil([&] { return commands->acUndo->text() == "&Undo Insert label"; }))
        << qPrintable(commands->acUndo->text());
    EXPECT_TRUE(commands->acUndo->isEnabled());

    // The memo in front: its own undo, its own selection.
    clickTab(QStringLiteral("Unit1"));
    window->fIDEMemo->setFocus();
    // With the memo focused, Undo drops the designer's step name. Undo and Copy both stay off
    // until the memo has an edit or a selection of its own.
    EXPECT_TRUE(waitUntil([&] { return commands->acUndo->text() == "&Undo"; }));
    EXPECT_FALSE(commands->acUndo->isEnabled());
    EXPECT_FALSE(commands->acCopyClipboard->isEnabled());
    const QString before = window->fIDEMemo->text();
    QTest::keyClicks(window->fIDEMemo, QStringLiteral("x"));
    EXPECT_TRUE(waitUntil([&] { return commands->acUndo->isEnabled(); }));
    // Select all goes through the command. Focus is then set back on the memo before Undo, so Undo
    // acts on the memo and takes back the single typed character.
    click(commands->acSelectAll);
    EXPECT_TRUE(waitUntil([&] { return commands->acCopyClipboard->isEnabled(); }));
    window->fIDEMemo->setFocus();
    click(commands->acUndo);
    EXPECT_EQ(window->fIDEMemo->text(), before);
}

// F12 switches between the unit and its form right after a click on a file tab, whatever
// holds the focus then.
TEST_F(StudioWork, F12RightAfterAClickOnAFileTabSwitchesTheView)
{
    clickTab(QStringLiteral("Unit2"));
    ASSERT_TRUE(waitUntil([&] {
        return engine->GetActiveFile() && engine->GetActiveFile()->UnitName == "Unit2";
    }));
    // Each round clicks the tab again and presses F12 at whatever widget then holds the focus, or
    // at the window if none does. The view mode must differ from the round's starting mode, so two
    // rounds check a switch and the switch that follows it.
    for (int round = 0; round < 2; ++round) {
        const auto before = engine->GetActiveFile()->ViewMode;
        clickTab(QStringLiteral("Unit2"));
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(focused, Qt::Key_F12);
        EXPECT_TRUE(waitUntil([&] { return engine->GetActiveFile()->ViewMode != before; }))
            << "round " << round;
    }
}

TEST_F(StudioWork, APasteTheDesignerRefusesSaysWhyInTheStatusLine)
{
    ASSERT_NE(engine->GetDesigner(), nullptr);
    // The clipboard holds an object of a class that exists nowhere. The paste must name the class
    // on the status line and leave the form without components.
    QApplication::clipboard()->setText(
        QStringLiteral("object Thing1: TNoSuchClassAnywhere\n  Left = 8\nend\n"));
    window->fZELIDEFormDesignComponent->setFocus();
    click(window->commands()->acPasteClipboard);
    EXPECT_TRUE(waitUntil([&] { return !window->statusBar()->currentMessage().isEmpty(); }));
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("TNoSuchClassAnywhere"))
        << qPrintable(window->statusBar()->currentMessage());
    EXPECT_EQ(engine->GetDesigner()->form()->components().size(), 0u) << "nothing was pasted";

    // The next edit that goes through takes the refusal off the status line.
    QApplication::clipboard()->setText(
        QStringLiteral("object MyLabel9: TMyLabel\n  Left = 8\n  Top = 8\nend\n"));
    window->fZELIDEFormDesignComponent->setFocus();
    click(window->commands()->acPasteClipboard);
    EXPECT_TRUE(waitUntil([&] { return engine->GetDesigner()->form()->components().size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return window->statusBar()->currentMessage().isEmpty(); }))
        << qPrintable(window->statusBar()->currentMessage());
}

// A renamed form keeps the class its units were written with ({$FORM TForm2, ...} and
// TForm2.Create in the main unit): a new form must not take that class's name, or the run
// creates the new, empty form (or fails to compile the renamed form's unit).
TEST_F(StudioWork, ANewFormAfterARenameTakesAClassNoUnitUses)
{
    // The label's OnClick sets its own caption, so clicking it during the run shows which form the
    // run created.
    ASSERT_GT(placeLabelClicking(QStringLiteral("MyLabel1.Caption := 'clicked';")), 0);
    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    // The form's unit saved under a name of the user's: the name Unit2 is free again.
    const QString mine = projects + QStringLiteral("/myprojects/Renamed/");
    // Saving Unit2 as Monitor frees the name Unit2, so the form added later takes that unit name.
    dialogs->fileNames = {mine + "Monitor.pascal", mine + "Unit1.pascal", mine + "Renamed.IoT"};
    click(window->commands()->acSaveAll);
    ASSERT_TRUE(waitUntil([&] { return unitNames().contains("Monitor"); }));
    platform::TIDEInspector *inspector = window->fInspector;
    // Selecting the form shows its Name row. The first key typed on the row opens its editor, and
    // the rest of the name and Return go to whichever widget then holds the focus.
    designer->select(designer->form());
    QTreeWidgetItem *nameRow = inspector->rowItem(QStringLiteral("Name"));
    ASSERT_NE(nameRow, nullptr);
    QTreeWidget *rows = inspector->tree();
    rows->scrollToItem(nameRow);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(nameRow).center());
    QTest::keyClick(rows, 'M');
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("onitorForm"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return designer->form()->name() == "MonitorForm"; }));

    click(window->commands()->acNewForm);
    ASSERT_TRUE(waitUntil([&] { return unitNames().contains("Unit2"); }));
    QStringList classes;
    // The text before the first comma of a form unit, from its first space on, is the class. For
    // example, {$FORM TForm2, ... gives TForm2.
    for (const auto &file : engine->Files()) {
        if (file->IsForm())
            classes << file->Script.section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), 1);
    }
    // removeDuplicates answers how many entries it removed, so zero means no two forms share a
    // class.
    EXPECT_EQ(classes.removeDuplicates(), 0) << qPrintable(classes.join(' '));

    // The run first asks to save the new form's unit and gets one file name for it.
    dialogs->fileNames = {mine + "Unit2.pascal"};
    click(window->commands()->acRun);
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience))
        << qPrintable(dialogs->messages.join('\n'));
    // Only the renamed form has a label, so finding one on the run's form shows it is the renamed
    // form that runs.
    auto *shown = runForm()->findChild<TMyLabel *>();
    ASSERT_NE(shown, nullptr) << "the renamed form is the one run";
    QTest::mouseClick(shown, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return shown->Caption() == "clicked"; }));
    runForm()->close();
}

// The form's unit saved under a name of the user's: the main unit that uses it names it
// anew (a change of that unit, not saved behind the user's back), and the project runs.
TEST_F(StudioWork, AUnitSavedUnderANewNameIsRenamedInTheUsesOfTheOthersAndRuns)
{
    clickTab(QStringLiteral("Unit2"));
    ASSERT_TRUE(waitUntil([&] { return engine->GetActiveFile()->UnitName == "Unit2"; }));
    platform::TIDEProjectFile *main = engine->Files().findByUnitName(QStringLiteral("Unit1"));
    ASSERT_NE(main, nullptr);
    // The main unit's uses clause names the form unit, written as , Unit2;.
    ASSERT_TRUE(main->Script.contains(", Unit2;")) << qPrintable(main->Script);
    // The main unit calls a function that only the used unit declares.
    platform::TIDEProjectFile *used = engine->GetActiveFile();
    // Greeting goes in front of the unit's last begin, so Unit1 can only compile once its uses
    // name this unit.
    used->Script.insert(used->Script.lastIndexOf(QStringLiteral("begin")),
                        QStringLiteral("function Greeting: string;\r\nbegin\r\n"
                                       "  Result := 'named anew';\r\nend;\r\n\r\n"));
    const QString shown = QStringLiteral("MainForm.Show;\r\n");
    ASSERT_GT(main->Script.indexOf(shown), 0) << qPrintable(main->Script);
    // The assignment is inserted on the line after MainForm.Show, so the run's window title
    // becomes Greeting's answer.
    main->Script.insert(main->Script.indexOf(shown) + shown.size(),
                        QStringLiteral("  MainForm.Caption := Greeting;\r\n"));
    const QString mine = projects + QStringLiteral("/myprojects/Renamed/");
    // Save asks only for the active unit's name, and Monitor.pascal gives it the unit name
    // Monitor.
    dialogs->fileNames = {mine + "Monitor.pascal"};
    click(window->commands()->acSaveFile);
    ASSERT_TRUE(waitUntil([&] { return unitNames().contains("Monitor"); }));
    // Its tab, still the one in front, shows the new name at once.
    EXPECT_TRUE(waitUntil([&] { return tabTexts() == unitNames(); }))
        << qPrintable(tabTexts().join(' '));
    EXPECT_EQ(window->fileTabs()->tabText(window->fileTabs()->currentIndex()), "Monitor");
    EXPECT_TRUE(main->Script.contains(", Monitor;")) << qPrintable(main->Script);
    EXPECT_FALSE(main->Script.contains("Unit2")) << qPrintable(main->Script);
    // The main unit's uses are rewritten in memory and flagged modified, but nothing is written to
    // disk yet.
    EXPECT_TRUE(main->Modified);
    EXPECT_FALSE(QFile::exists(mine + "Unit1.pascal")) << "saved without the user's word";

    clickTab(QStringLiteral("Unit1"));
    ASSERT_TRUE(waitUntil([&] { return window->fIDEMemo->isVisible(); }));
    EXPECT_TRUE(window->fIDEMemo->text().contains(", Monitor;"))
        << qPrintable(window->fIDEMemo->text());
    // The main unit's text with the new name, in the memo in front.
    EXPECT_EQ(drawnAtItsPlace(session.shoot("uses-follow-a-renamed-unit.png"), window->fIDEMemo),
              "");

    // The run saves what is still unsaved: Unit1, then the project file.
    dialogs->fileNames = {mine + "Unit1.pascal", mine + "Renamed.IoT"};
    click(window->commands()->acRun);
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience))
        << qPrintable(dialogs->messages.join('\n'));
    EXPECT_TRUE(waitUntil([] { return runForm()->windowTitle() == "named anew"; }))
        << qPrintable(runForm()->windowTitle());
    runForm()->close();
    // Unit1's file names Monitor on disk only after the run's save.
    EXPECT_TRUE(readAll(mine + "Unit1.pascal").contains(", Monitor;"));
}

// A handler named by typing on one of the form's own event rows, as the user does with the
// keyboard, is written into the unit, shown on the row and run: the form keeps its events in
// SaveEvents, which the run binds; they were written where nothing reads them.
TEST_F(StudioWork, AHandlerTypedOnAFormEventRowIsShownSavedAndRun)
{
    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    ASSERT_NE(designer, nullptr);
    designer->select(designer->form());
    platform::TIDEInspector *inspector = window->fInspector;
    ASSERT_TRUE(waitUntil([&] { return inspector->rowItem("Name") != nullptr; }));
    QTabBar *tabs = window->inspectorTabs();
    // The inspector's second tab shows the event rows. The OnClick row is waited for before it is
    // clicked.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTreeWidgetItem *onClick = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (onClick = inspector->rowItem("OnClick")) != nullptr; }));
    QTreeWidget *rows = inspector->tree();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(onClick).center());
    // Warnings are collected only while the name is typed and the row's editor ends. Any warning
    // saying does not belong means the editor was ended twice.
    auto warnings = std::make_unique<quenvaris::testing::CollectedWarnings>();
    QTest::keyClick(rows, 'F');
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ormClicked"));
    // The row's editor ends on the press; the key comes up where the focus went then, and what
    // the release set off has run once the editor is gone.
    const QPointer<QWidget> editor = QApplication::focusWidget();
    // Press and release are sent apart. The press ends the editor, and the release then goes to
    // the widget that took the focus.
    QTest::keyPress(editor, Qt::Key_Return);
    // Neither wait is asserted. The editor either loses focus or is deleted, and either way the
    // release goes to the new focus.
    waitUntil([&] { return editor.isNull() || !editor->hasFocus(); });
    if (QApplication::focusWidget())
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    waitUntil([&] { return editor.isNull(); });
    const QStringList twice = warnings->containing(QStringLiteral("does not belong"));
    warnings.reset();
    EXPECT_TRUE(twice.isEmpty()) << "the editor was ended twice: " << qPrintable(twice.join('\n'));
    platform::TIDEProjectFile *unit = engine->GetActiveFile();
    ASSERT_TRUE(waitUntil([&] { return unit->Script.contains("procedure FormClicked("); }))
        << qPrintable(unit->Script);
    EXPECT_TRUE(waitUntil([&] { return inspector->valueText("OnClick") == "FormClicked"; }))
        << "the row shows " << qPrintable(inspector->valueText("OnClick"));

    // The search finds the begin that follows the handler's header. Adding 7, the length of begin
    // plus CR LF, puts the caption statement on the line after it.
    const int at = unit->Script.indexOf(QStringLiteral("begin\r\n"),
                                        unit->Script.indexOf("procedure FormClicked("));
    unit->Script.insert(at + 7, QStringLiteral("  Caption := 'clicked';\r\n"));
    const QString mine = projects + QStringLiteral("/myprojects/FormEvents/");
    // The first run saves Unit2, then Unit1, then the project file, and these names answer those
    // dialogs in that order.
    dialogs->fileNames = {mine + "Unit2.pascal", mine + "Unit1.pascal", mine + "FormEvents.IoT"};
    // Runs the project and clicks its form: answers whether the handler set the caption.
    auto runAndClickTheForm = [&] {
        click(window->commands()->acRun);
        if (!waitUntil([] { return runForm() != nullptr; }, kPatience))
            return false;
        QTest::mouseClick(runForm(), Qt::LeftButton, {}, QPoint(100, 100));
        const bool ran = waitUntil([&] { return runForm()->windowTitle() == "clicked"; });
        runForm()->close();
        return ran;
    };
    EXPECT_TRUE(runAndClickTheForm()) << qPrintable(dialogs->messages.join('\n'));
    // The saved form file must carry the event as OnClick=FormClicked.
    const QString formText = readAll(mine + "Unit2.form");
    EXPECT_TRUE(formText.contains("OnClick=FormClicked")) << qPrintable(formText);

    // A form saved by an earlier version, with the event on the form object itself: shown on
    // its row and run all the same.
    static const QRegularExpression saveEvents(
        QStringLiteral("\\s*SaveEvents\\.Strings = \\(\\s*'OnClick=FormClicked'\\)"));
    // The SaveEvents list is stripped together with the whitespace before it. The event is then
    // written as a property line before the end lines, the way the earlier form text kept it.
    QString earlier = formText;
    earlier.replace(saveEvents, QString());
    earlier.replace(QStringLiteral("\nend"), QStringLiteral("\n  OnClick = FormClicked\nend"));
    ASSERT_FALSE(earlier.contains("SaveEvents")) << qPrintable(earlier);
    QFile file(mine + "Unit2.form");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(earlier.toUtf8());
    file.close();
    // Opening the project again reads the rewritten form file. No is queued in case the studio
    // asks to save first, so the rewritten file is not written over.
    dialogs->fileNames = {mine + "FormEvents.IoT"};
    dialogs->answers = {DialogAnswer::No};
    click(window->commands()->acOpenProject);
    ASSERT_TRUE(waitUntil([&] { return engine->GetProjectName() == "FormEvents"; }, kPatience))
        << qPrintable(dialogs->messages.join('\n'));
    clickTab(QStringLiteral("Unit2"));
    ASSERT_TRUE(waitUntil([&] { return engine->GetDesigner() != nullptr; }));
    engine->GetDesigner()->select(engine->GetDesigner()->form());
    EXPECT_TRUE(waitUntil([&] { return inspector->valueText("OnClick") == "FormClicked"; }))
        << "the row shows " << qPrintable(inspector->valueText("OnClick"));
    EXPECT_TRUE(runAndClickTheForm()) << "the earlier form's OnClick did not run";
}

TEST_F(StudioWork, AHandlerErrorIsAnErrorEntryOfTheTimelineWithItsLineMarkedInTheMemo)
{
    // StrToInt('x') fails at run time on the statement's own line in the form's unit, Unit2.
    const int line = placeLabelClicking(QStringLiteral("ShowMessage(IntToStr(StrToInt('x')));"));
    ASSERT_GT(line, 0);
    const QString mine = projects + QStringLiteral("/myprojects/Failing/");
    dialogs->fileNames = {mine + "Unit2.pascal", mine + "Unit1.pascal", mine + "Failing.IoT"};
    click(window->commands()->acRun);
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience));
    auto *shown = runForm()->findChild<TMyLabel *>();
    ASSERT_NE(shown, nullptr);

    const QString place = QStringLiteral("Unit2(%1").arg(line);
    // Collects the Timeline's top-level lines that contain Error between spaces.
    auto errorEntries = [&] {
        QStringList entries;
        for (int i = 0; i < window->fLogTreeTimeLine->rootCount(); ++i) {
            if (window->fLogTreeTimeLine->lineText(i).contains(" Error "))
                entries << window->fLogTreeTimeLine->lineText(i);
        }
        return entries;
    };
    QTest::mouseClick(shown, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return errorEntries().size() == 1; }));
    EXPECT_TRUE(errorEntries().front().contains(" Error " + place))
        << qPrintable(errorEntries().front());
    // The memo turns to Unit2 and marks the failing line. It is numbered from 1, like the line
    // placeLabelClicking answers.
    EXPECT_TRUE(waitUntil([&] { return window->fIDEMemo->errorLine() == line; }))
        << window->fIDEMemo->errorLine();
    EXPECT_EQ(window->fIDEMemo->file()->UnitName, "Unit2");

    QTest::mouseClick(shown, Qt::LeftButton);
    // A second click on the same error adds no entry. The existing entry ends with (2 times).
    ASSERT_TRUE(waitUntil([&] { return errorEntries().front().endsWith("(2 times)"); }))
        << qPrintable(errorEntries().join('\n'));
    EXPECT_EQ(errorEntries().size(), 1) << "the same error counts on its entry";
    // The error entry in the Timeline, the unit with its marked line in the memo.
    const QImage picture = session.shoot("studio_handler_error.png");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fLogTreeTimeLine), "");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fIDEMemo), "");
    EXPECT_TRUE(waitUntil([&] { return window->commands()->acUndo->text() == "&Undo"; }))
        << "the memo in front has no named steps";

    // During the run: nothing replaces the project, and closing says why it cannot.
    EXPECT_TRUE(waitUntil([&] { return !window->commands()->acNewProject->isEnabled(); }));
    EXPECT_FALSE(window->commands()->acOpenProject->isEnabled());
    EXPECT_FALSE(window->commands()->acNewUnit->isEnabled());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("running"))
        << qPrintable(window->statusBar()->currentMessage());

    runForm()->close();
    EXPECT_TRUE(waitUntil([&] { return window->commands()->acNewProject->isEnabled(); }, kPatience));
    // The marked line, once edited, is no error any more.
    window->fIDEMemo->setCursorPosition(line - 1, 2);
    window->fIDEMemo->setFocus();
    QTest::keyClicks(window->fIDEMemo, QStringLiteral(" "));
    EXPECT_EQ(window->fIDEMemo->errorLine(), 0);
}

class StudioAtScreenSizes : public StudioWork, public ::testing::WithParamInterface<QSize>
{};

TEST_P(StudioAtScreenSizes, EveryToolIsOnScreenAndTheTitleNamesTheProductOnce)
{
    const QSize size = GetParam();
    // The window leaves any maximised state first so it can take the given size. The wait confirms
    // the size was applied before anything is measured.
    window->showNormal();
    window->resize(size);
    ASSERT_TRUE(waitUntil([&] { return window->size() == size; }));
    QApplication::processEvents();
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // Each action's button must be visible and lie wholly inside its bar's own rectangle.
            // Both are in the bar's coordinates.
            QWidget *button = bar->widgetForAction(action);
            EXPECT_TRUE(button && button->isVisible())
                << qPrintable(action->objectName()) << " is hidden in "
                << qPrintable(bar->objectName());
            if (button) {
                EXPECT_TRUE(bar->rect().contains(button->geometry()))
                    << qPrintable(action->objectName()) << " is cut off";
            }
        }
    }
    EXPECT_EQ(window->windowTitle().count("Quenvaris Studio"), 1)
        << qPrintable(window->windowTitle());
    // The DebugPageControl page must keep at least 200 pixels of height at both sizes.
    EXPECT_GE(window->findChild<QWidget *>("DebugPageControl")->height(), 200);
    // Every tool bar drawn whole at its place.
    QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
    const QImage picture = window->grab().toImage();
    picture.save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/studio_%1x%2.png")
                     .arg(size.width())
                     .arg(size.height()));
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (bar->isVisible()) {
            EXPECT_EQ(drawnAtItsPlace(picture, bar), "");
        }
    }
}

// Each test's name ends with the size, as in 1366x768.
INSTANTIATE_TEST_SUITE_P(Screens,
                         StudioAtScreenSizes,
                         ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const auto &info) {
                             return std::to_string(info.param.width()) + "x"
                                    + std::to_string(info.param.height());
                         });

// A demo's form on the designer's surface: the pictures of its devices and installation, with
// their names under them as the surface draws them, cover none of the form's texts.
TEST_F(StudioWork, TheDemosComponentPicturesCoverNoTextOfTheirForms)
{
    QFont font;
    // The names are measured in a 10 pixel font, matching how the surface writes them.
    font.setPixelSize(10); // as the surface writes the names
    const QFontMetrics metrics(font);
    for (const char *demo : {"Tracker.IoT", "SystemMonitor.IoT"}) {
        QAction *entry = menuEntry(window->commands()->demoMenu(), QLatin1String(demo));
        ASSERT_NE(entry, nullptr) << demo;
        entry->trigger();
        ASSERT_TRUE(engine->GetProjectFileName().endsWith(QLatin1String(demo)));
        clickTab(QStringLiteral("Unit2"));
        // Unit2 is the demo's form unit. If it is shown as text, the toggle brings up its form.
        if (engine->GetActiveFile()->ViewMode != platform::vmForm)
            click(window->commands()->actToggleUnitForm);
        ASSERT_TRUE(waitUntil([&] { return engine->GetDesigner() != nullptr; })) << demo;
        platform::TIDEFormDesigner *designer = engine->GetDesigner();
        QWidget *form = designer->formWidget();
        QList<QPair<QString, QRect>> texts;
        // Only visible labels with a caption count, each as its rectangle in the form's
        // coordinates.
        for (TMyLabel *label : form->findChildren<TMyLabel *>()) {
            if (label->isVisible() && !label->Caption().isEmpty())
                texts.append(
                    {label->name(), QRect(label->mapTo(form, QPoint(0, 0)), label->size())});
        }
        ASSERT_FALSE(texts.isEmpty()) << demo;
        int pictures = 0;
        for (platform::Component *component : designer->form()->components()) {
            // Windowless components are the ones checked as pictures. For each, the picture's
            // bounds are joined with the name box under it.
            if (!component->isWindowless())
                continue;
            ++pictures;
            const QRect icon = designer->boundsOnForm(component);
            // The name box is the name's width plus 6 pixels, centred under the picture and
            // starting 2 pixels below its bottom. For example, a 60 pixel name under a picture
            // centred at x 100 with bottom 80 spans x 67 to 132 and starts at y 82.
            const int nameWidth = metrics.horizontalAdvance(component->name()) + 6;
            const QRect name(icon.center().x() - nameWidth / 2,
                             icon.bottom() + 2,
                             nameWidth,
                             metrics.height());
            for (const auto &[label, place] : texts) {
                EXPECT_FALSE(place.intersects(icon.united(name)))
                    << demo << ": " << qPrintable(component->name()) << " covers "
                    << qPrintable(label);
            }
        }
        // Requiring more than one picture keeps a demo without pictures from passing the overlap
        // check.
        EXPECT_GT(pictures, 1) << demo;
        const QByteArray picture = QByteArray("demo_designed_") + demo + ".png";
        EXPECT_EQ(drawnAtItsPlace(session.shoot(picture.constData()),
                                  window->fZELIDEFormDesignComponent),
                  "");
    }
}

TEST_F(StudioWork, SmallWindowsOfTheStudioOpenOverItsMiddle)
{
    window->showNormal();
    // The window fills the screen's available area less 20 pixels on every side, a known rectangle
    // whose centre the dialog is measured against.
    const QRect area = window->screen()->availableGeometry().adjusted(20, 20, -20, -20);
    window->setGeometry(area);
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == area; }))
        << window->width() << "x" << window->height() << " on " << area.width() << "x"
        << area.height();
    // Action3 opens a TZELAvailableOPCServersForm, which is found among the visible top-level
    // widgets by that class name.
    click(window->commands()->Action3);
    QWidget *servers = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("quenvaris::studio::TZELAvailableOPCServersForm") && w->isVisible())
                servers = w;
        }
        return servers != nullptr;
    }));
    // The two frame centres may differ by at most 4 pixels, with the x and y distances added
    // together.
    const QPoint offset = servers->frameGeometry().center() - window->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    servers->close();
}

TEST_F(StudioWork, AFileThatIsNoProjectIsRefusedAndKeptOffTheRecentList)
{
    const QString bogus = dir.file(QStringLiteral("Bogus.IoT"));
    QFile file(bogus);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file carries the project extension but plain text. Opening it must give one message,
    // keep the current project, leave the recent list at the saved project only, and leave Run
    // enabled.
    file.write("this is a shopping list, not a project\n");
    file.close();
    const QString name = engine->GetProjectName();
    dialogs->fileNames = {bogus};
    click(window->commands()->acOpenProject);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().contains("not a project file"))
        << qPrintable(dialogs->messages.front());
    EXPECT_EQ(engine->GetProjectName(), name);
    EXPECT_EQ(window->fMRUFiles->Files(), QStringList{saved});
    EXPECT_TRUE(window->commands()->acRun->isEnabled());
}

TEST_F(StudioWork, ARecentProjectThatIsGoneOpensNothingAndSaysSo)
{
    typeIntoMainUnit();
    // Removing the saved file makes the recent entry point at nothing. No save question is asked
    // because nothing opens, and the typed text stays.
    ASSERT_TRUE(QFile::remove(saved));
    const QString name = engine->GetProjectName();
    QAction *recent = menuEntry(window->commands()->reopenMenu(),
                                QStringLiteral("SystemMonitor.IoT"));
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    EXPECT_TRUE(dialogs->questions.isEmpty()) << "nothing to ask about when nothing opens";
    EXPECT_EQ(engine->GetProjectName(), name);
    EXPECT_TRUE(window->fIDEMemo->text().contains(kTyped));
    EXPECT_EQ(window->fMRUFiles->Files(), QStringList{saved});
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(saved))
        << qPrintable(window->statusBar()->currentMessage());
}

TEST_F(StudioWork, AProjectOpenedWithAUnitMissingSaysSoAndIsTakenIn)
{
    const QString folder = dir.file(QStringLiteral("partial"));
    copyFolder(QStringLiteral(QUENVARIS_DEMOS_FOLDER "/SystemMonitor"), folder);
    // Unit1.basic is removed from the copy. The open must report it in one message and still take
    // the project in, putting it first on the recent list.
    ASSERT_TRUE(QFile::remove(folder + "/Unit1.basic"));
    const QString project = folder + "/SystemMonitor.IoT";
    dialogs->fileNames = {project};
    click(window->commands()->acOpenProject);
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().contains("Unit1.basic"))
        << qPrintable(dialogs->messages.front());
    EXPECT_EQ(engine->GetProjectFileName(), project);
    EXPECT_EQ(window->fMRUFiles->Files().front(), project) << "on the recent list";
    TZELIDEProjectTree *tree = window->fZELIDEProjectTree;
    ASSERT_TRUE(tree->fileNode(1).isValid());
    // Tree node 1 must be the engine's second file, which shows the tree was rebuilt for the
    // opened project.
    EXPECT_EQ(tree->GetProjectFileFromnode(tree->fileNode(1)), engine->Files().Items(1))
        << "the tree shows the opened project";
    expectTabsOfTheProject("a project with a unit missing");
}

class StudioWithoutRecentProjects : public StudioWork
{
protected:
    // The flag is cleared before the base SetUp reads it, so no settings file is written and the
    // recent list starts empty.
    void SetUp() override
    {
        withRecentProject = false;
        StudioWork::SetUp();
    }
};

TEST_F(StudioWithoutRecentProjects, ReopenHoveredWhileEmptyShowsItsEntriesOnceThereAreSome)
{
    QAction *reopen = window->commands()->actReopen;
    QMenu *file = window->menuBar()->actions().front()->menu();
    auto hoverReopen = [&] {
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        EXPECT_TRUE(waitUntil([&] { return file->isVisible(); }));
        // Onto the entry, then along it, as a pointer comes.
        const QRect entry = file->actionGeometry(reopen);
        // The pointer moves near the entry's corner first and then to its middle, the way a
        // pointer arrives, so the hover is seen.
        QTest::mouseMove(file, entry.topLeft() + QPoint(2, 2));
        QTest::mouseMove(file, entry.center());
    };
    EXPECT_FALSE(reopen->isEnabled()) << "an empty submenu is not offered";
    hoverReopen();
    // With the recent list empty, no submenu may open within 500 of the wait's units.
    EXPECT_FALSE(waitUntil([&] { return reopen->menu()->isVisible(); }, 500));
    file->hide();

    dialogs->fileNames = {saved};
    click(window->commands()->acOpenProject);
    EXPECT_TRUE(waitUntil([&] { return reopen->isEnabled(); }));
    hoverReopen();
    ASSERT_TRUE(waitUntil([&] { return reopen->menu()->isVisible(); }));
    ASSERT_EQ(reopen->menu()->actions().size(), 1);
    QAction *entry = reopen->menu()->actions().front();
    EXPECT_TRUE(entry->text().endsWith("SystemMonitor.IoT"));
    EXPECT_GT(reopen->menu()->actionGeometry(entry).height(), 0) << "the entry is shown";
    // The submenu must be tall enough to contain its only entry.
    EXPECT_GE(reopen->menu()->height(), reopen->menu()->actionGeometry(entry).bottom());
    file->hide();
}

TEST_F(StudioWork, TheOpenDialogListsTheUnitsOfTheFolder)
{
    // The real widget dialogs replace the scripted ones for this test, so an actual QFileDialog
    // opens.
    engine->setDialogs(std::make_shared<platform::WidgetDialogs>(window));
    const QString folder = dir.file(QStringLiteral("saved"));
    QStringList listed;
    QAction *open = window->commands()->acOpenFile;
    ASSERT_TRUE(waitUntil([&] { return open->isEnabled(); }));
    // The modal dialog blocks the click below it, so its contents are read by a zero-delay timer
    // that runs inside the dialog's event loop. The timer waits for the dialog, points it at the
    // saved folder, waits for the list view to fill, copies the names and rejects the dialog.
    QTimer::singleShot(0, [&] {
        waitUntil([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); });
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->setDirectory(folder);
        auto *view = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        waitUntil([&] { return view && view->model()->rowCount(view->rootIndex()) > 0; });
        for (int i = 0; view && i < view->model()->rowCount(view->rootIndex()); ++i)
            listed << view->model()->index(i, 0, view->rootIndex()).data().toString();
        dialog->reject();
    });
    // The click returns only after the timer has rejected the dialog, so listed is complete for
    // the checks below.
    QTest::mouseClick(window->findChild<QToolBar *>("ActionToolBar1")->widgetForAction(open),
                      Qt::LeftButton);
    EXPECT_TRUE(listed.contains("Unit1.basic")) << qPrintable(listed.join(", "));
    EXPECT_TRUE(listed.contains("Unit2.basic")) << qPrintable(listed.join(", "));
    EXPECT_FALSE(listed.contains("SystemMonitor.IoT")) << qPrintable(listed.join(", "));
}

// A project whose file names no main unit cannot run; "Set Main Unit..." makes the unit shown
// the one a run starts with, the tree marks it, and the saved project file names it.
TEST_F(StudioWork, SetMainUnitMakesTheUnitShownTheOneARunStartsWithAndSavesIt)
{
    const QString folder = dir.file(QStringLiteral("nomain"));
    copyFolder(QStringLiteral(QUENVARIS_DEMOS_FOLDER "/SystemMonitor"), folder);
    const QString project = folder + "/SystemMonitor.IoT";
    QString text = readAll(project);
    // The MainUnit line is removed in both line-ending forms, so the project opens without a main
    // unit whichever endings the copy has.
    text.remove(QStringLiteral("MainUnit=Unit1\r\n")).remove(QStringLiteral("MainUnit=Unit1\n"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    dialogs->fileNames = {project};
    click(window->commands()->acOpenProject);
    ASSERT_TRUE(waitUntil([&] { return engine->GetProjectFileName() == project; }));
    QAction *setMain = window->commands()->acSetMainUnit;
    QAction *run = window->commands()->acRun;
    ASSERT_EQ(engine->GetMainUnit(), nullptr);
    // Without a main unit, Set Main Unit is on and Run is off.
    EXPECT_TRUE(waitUntil([&] { return setMain->isEnabled() && !run->isEnabled(); }));

    TZELIDEProjectTree *tree = window->fZELIDEProjectTree;
    struct Step
    {
        const char *unit;
        int node;
    };
    // Unit1 is chosen first, then Unit2, at tree nodes 0 and 1. Only the first round saves a
    // picture of the menu.
    for (const Step step : {Step{"Unit1", 0}, Step{"Unit2", 1}}) {
        clickTab(QString::fromLatin1(step.unit));
        ASSERT_TRUE(waitUntil([&] { return setMain->isEnabled(); })) << step.unit;
        chooseFromFileMenu(setMain, step.node == 0 ? "set-main-unit-menu.png" : nullptr);
        ASSERT_NE(engine->GetMainUnit(), nullptr) << step.unit;
        EXPECT_EQ(engine->GetMainUnit()->UnitName, step.unit);
        EXPECT_TRUE(waitUntil([&] { return run->isEnabled() && !setMain->isEnabled(); }))
            << step.unit << ": it runs, and the unit is the main unit already";
        // Only the chosen unit's node is marked as the main unit, and 1 - node is the other unit's
        // node.
        EXPECT_EQ(tree->nodeKind(tree->fileNode(step.node)), TZELIDEProjectTree::nkMainUnit);
        EXPECT_NE(tree->nodeKind(tree->fileNode(1 - step.node)), TZELIDEProjectTree::nkMainUnit);
        EXPECT_TRUE(waitUntil([&] { return window->commands()->acSaveAll->isEnabled(); }))
            << "a change of the project";
    }
    click(window->commands()->acSaveAll);
    EXPECT_TRUE(readAll(project).contains("MainUnit=Unit2")) << qPrintable(readAll(project));
    // The saved file names one main unit, Unit2, the last one chosen, and opening the file again
    // gives Unit2.
    EXPECT_EQ(readAll(project).count("MainUnit="), 1);
    ASSERT_TRUE(engine->OpenProject(project));
    ASSERT_NE(engine->GetMainUnit(), nullptr);
    EXPECT_EQ(engine->GetMainUnit()->UnitName, "Unit2");
}

// A unit whose last save was cut short (the studio killed after the save was decided) is added
// to the project: the save is finished first, the user told, and the unit shows its new text.
TEST_F(StudioWork, AddingAUnitWhoseSaveWasCutShortFinishesItAndSaysSo)
{
    quenvaris::testing::TempDir journals;
    // Save journals go to a temporary folder. Restore's destructor clears the override on every
    // way out of the test, including a failed ASSERT.
    platform::setSaveJournalFolder(journals.path());
    struct Restore
    {
        ~Restore() { platform::setSaveJournalFolder(QString()); }
    } restore;
    const QString folder = dir.mkdir(QStringLiteral("shared"));
    const QString unit = folder + "/Gauge.basic";
    const QString formFile = folder + "/Gauge.form";
    const QString oldForm = readAll(
        QStringLiteral(QUENVARIS_DEMOS_FOLDER "/SystemMonitor/Unit2.form"));
    // The files before the save, and nothing left of the save killed before.
    auto writeOld = [&] {
        // Leftover .~qv* files from the previous attempt are cleared from both folders before the
        // old unit text and the demo's form are written again.
        for (const QString &place : {folder, journals.path()}) {
            for (const QString &left : QDir(place).entryList({".~qv*"}, QDir::Files | QDir::Hidden))
                QFile::remove(place + "/" + left);
        }
        for (const auto &[path, text] : {std::pair{unit, QStringLiteral("' the old text\r\n")},
                                         std::pair{formFile, oldForm}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
        }
    };
    const QString newUnit = QStringLiteral("' the new text\r\n");
    // Killed at each step in turn until the save is decided but not done.
    bool cutShort = false;
    // KilledSave runs the batch and stops it at the given step. Steps rise from 1 until a run is
    // killed while a journal remains, which is the save decided but not done, with at most 59
    // attempts.
    for (int step = 1; step < 60 && !cutShort; ++step) {
        writeOld();
        const auto outcome = quenvaris::testing::KilledSave::run(step, [&] {
            // The batch writes the new unit text and the unchanged form as one commit.
            platform::TextFileBatch batch;
            batch.add(unit, newUnit);
            batch.add(formFile, oldForm);
            batch.commit();
        });
        ASSERT_NE(outcome, quenvaris::testing::KilledSave::Failed);
        cutShort = outcome == quenvaris::testing::KilledSave::Killed
                   && !QDir(journals.path())
                           .entryList({".~qv*.journal"}, QDir::Files | QDir::Hidden)
                           .isEmpty();
    }
    ASSERT_TRUE(cutShort);

    // Opening the unit asks one question naming Gauge.basic, answered Yes, and then gives one
    // message that the save was completed.
    dialogs->fileNames = {unit};
    dialogs->answers = {platform::DialogAnswer::Yes};
    click(window->commands()->acOpenFile);
    ASSERT_TRUE(waitUntil([&] { return tabTexts().contains("Gauge"); }));
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(dialogs->questions.front().contains("Gauge.basic"));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.front().contains("was completed"))
        << qPrintable(dialogs->messages.front());
    EXPECT_TRUE(dialogs->messages.front().contains("Gauge.basic"));
    clickTab(QStringLiteral("Gauge"));
    // The tab may show the form, so the toggle switches it to the unit text before the memo is
    // read.
    if (engine->GetActiveFile()->ViewMode != platform::vmUnit)
        click(window->commands()->actToggleUnitForm);
    EXPECT_TRUE(waitUntil([&] { return window->fIDEMemo->text() == newUnit; }))
        << qPrintable(window->fIDEMemo->text());
    // No .~qv* file is left in the unit's folder once the cut-short save has been finished.
    EXPECT_EQ(QDir(folder).entryList({".~qv*"}, QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
