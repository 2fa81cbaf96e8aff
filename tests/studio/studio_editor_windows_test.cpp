/*
 * Drives the studio's main window with the Tracker demo open while a user works with its items,
 * bind, group and broker editors, and checks what each way of leaving the project asks, saves and
 * closes. The fixture starts a StudioSession, routes editor errors into a list and answers every
 * editor confirmation yes, opens the demo from the demo menu and puts Unit2's form on the
 * designer. The scripted dialogs record each question and give back the answers a test queues.
 * Helpers click the designer's input layer at a component's centre and wait for a new top-level
 * window of a given type. exitAndExpectTheProgramEnds runs the real application event loop under a
 * guard timer, and a parameterised suite repeats leaving with editors open over twelve pairs of
 * way and answer.
 */
#include "studio/FileTabs.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"

#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/editors/EditorMessages.h"
#include "runtime/editors/MQTTBrokerForm.h"
#include "runtime/editors/GroupEditorForm.h"
#include "runtime/editors/InstallationEditorForm.h"
#include "runtime/editors/DeviceTree.h"
#include "runtime/editors/DeviceTreeModel.h"
#include "runtime/editors/OPCServerEditorForm.h"
#include "runtime/editors/OPCServerTree.h"
#include "runtime/editors/OPCServerTreeModel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/MyInspector.h"

#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/project/ProjectFile.h"

#include "RunForm.h"
#include "StudioSession.h"
#include "StudioTestSupport.h"

#include "../runtime/editors/UserActions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris;
using namespace quenvaris::studio;
using namespace quenvaris::runtime;
using platform::DialogAnswer;
using quenvaris::testing::waitUntil;

namespace {

// The session's patience, used for waits on runs and for the guard on the event loop.
constexpr int kPatience = quenvaris::testing::StudioSession::patience;

// Gives an empty string when the file cannot be opened, so a later contains() check fails instead
// of the test crashing.
QString readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Visible top-level windows found by qobject_cast, so subclasses of T count too; hidden ones are
// skipped, so a window that has closed but is not yet deleted is not counted.
template<class T>
QList<T *> shownWindows()
{
    QList<T *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            shown << t;
    }
    return shown;
}

// The studio with the Tracker demo open, its form in front, as a user works with the editors
// of its device and installation.
class StudioEditorWindows : public ::testing::Test
{
public:
    void SetUp() override
    {
        quenvaris::testing::copyFolder(QStringLiteral(QUENVARIS_DEMOS_FOLDER),
                                       session.projects + QStringLiteral("/demos"));
        // Editor error boxes are collected in errors and confirmations always answered yes, so no
        // editor message blocks the test; TearDown clears both hooks.
        EditorMessages::error() = [this](QWidget *, const QString &text) { errors << text; };
        EditorMessages::confirm() = [](QWidget *, const QString &) { return true; };
        ASSERT_TRUE(session.start(QSize(1366, 768)));
        window = session.window;
        engine = session.engine;
        dialogs = session.dialogs;
        // Opened from the demo menu, as the user does, on the copy placed in the scratch projects
        // folder above.
        openDemo(QStringLiteral("Tracker.IoT"));
        ASSERT_TRUE(engine->GetProjectFileName().endsWith(QLatin1String("Tracker.IoT")));
        // Unit2 carries the form holding Tracker1, Installation1 and lblCounter, the components
        // the tests click on.
        showForm(QStringLiteral("Unit2"));
        dialogs->questions.clear(); // about the new project the studio started with
    }

    void TearDown() override
    {
        // Closes every other visible window, editors and run forms alike, so the next test's count
        // of shown windows starts from none.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != window && w->isVisible())
                w->close();
        }
        // Lets the closes finish before the editor prompt hooks are reset, since a closing editor
        // may still report through them.
        QApplication::processEvents();
        EditorMessages::error() = nullptr;
        EditorMessages::confirm() = nullptr;
    }

    // Triggers the demo menu entry whose text equals name; FAIL only returns from this helper, so
    // callers check the project name afterwards.
    void openDemo(const QString &name)
    {
        for (QAction *a : window->commands()->demoMenu()->actions()) {
            if (a->text() == name) {
                a->trigger();
                return;
            }
        }
        FAIL() << "no demo " << qPrintable(name);
    }

    void showForm(const QString &unit)
    {
        FileTabs *tabs = window->fileTabs();
        // The tab is clicked at its centre, as a user would; when no tab matches, the wait below
        // fails.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == unit)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        }
        ASSERT_TRUE(waitUntil([&] {
            return engine->GetActiveFile() && engine->GetActiveFile()->UnitName == unit;
        }));
        // A unit shown as code is switched to its form, since the designer exists only in form
        // view.
        if (engine->GetActiveFile()->ViewMode != platform::vmForm)
            window->commands()->actToggleUnitForm->trigger();
        ASSERT_TRUE(waitUntil([&] { return designer() != nullptr; }));
    }

    platform::TIDEFormDesigner *designer() const { return engine->GetDesigner(); }
    // Mouse and key input meant for the designer goes to this layer, not to the form's own
    // widgets.
    QWidget *layer() const { return window->fZELIDEFormDesignComponent->inputLayer(); }
    platform::Component *named(const char *name) const
    {
        return designer()->form()->findComponent(QLatin1String(name));
    }
    QPoint placeOf(const char *name) const
    {
        // The centre of the component's bounds on the form, used as the point clicked on the
        // layer.
        return designer()->boundsOnForm(named(name)).center();
    }

    // The user double-clicks the component on the form; answers the window that opened.
    template<class T>
    T *doubleClickOn(const char *name)
    {
        // Windows of T already shown are remembered so a second editor opened on the same
        // component is told apart from the first.
        const QList<T *> before = shownWindows<T>();
        QTest::mouseDClick(layer(), Qt::LeftButton, {}, placeOf(name));
        T *opened = nullptr;
        // The wait's result is not checked here: opened stays null on timeout and callers assert
        // on it; when several new windows appear, the last one listed is taken.
        waitUntil([&] {
            for (T *w : shownWindows<T>()) {
                if (!before.contains(w))
                    opened = w;
            }
            return opened != nullptr;
        });
        return opened;
    }

    void clickOn(const char *name)
    {
        QTest::mouseClick(layer(), Qt::LeftButton, {}, placeOf(name));
    }

    void click(QAction *action)
    {
        // clickCommand waits for the action to enable, then clicks its visible toolbar button or
        // else triggers it as a menu entry.
        ASSERT_TRUE(quenvaris::testing::clickCommand(window, action))
            << qPrintable(action->objectName()) << " is disabled";
    }

    // File > Exit, as the user chooses it from the menu.
    void exitFromTheFileMenu()
    {
        // The first menu-bar entry is taken as the File menu; clicking at the Exit entry's
        // geometry goes through the menu's own handling rather than triggering the action
        // directly.
        QMenu *file = window->menuBar()->actions().front()->menu();
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(waitUntil([&] { return file->isVisible(); }));
        const QRect entry = file->actionGeometry(window->commands()->actExit);
        ASSERT_FALSE(entry.isEmpty());
        QTest::mouseClick(file, Qt::LeftButton, {}, entry.center());
        // Hides the popup in case the click left it open and lets the click's queued events run.
        file->hide();
        QApplication::processEvents();
    }

    // File > Exit (or another way out) while the program's event loop runs, as in the program:
    // the loop ends by itself once the last window is gone, and no window is left on screen.
    void exitAndExpectTheProgramEnds(std::function<void()> leave = {})
    {
        if (!leave)
            leave = [this] { exitFromTheFileMenu(); };
        bool timedOut = false;
        // The leave runs from inside the loop started below, so a quit that ends the loop does so
        // through exec, as in the program.
        QTimer::singleShot(0, qApp, leave);
        QTimer guard;
        guard.setSingleShot(true);
        // If the loop is still running after kPatience, the guard ends it with code 1 and marks
        // the timeout, so the test fails rather than hangs.
        QObject::connect(&guard, &QTimer::timeout, qApp, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(kPatience);
        // Returns 0 when the loop ends by itself once the last window has closed.
        const int code = QApplication::exec();
        EXPECT_FALSE(timedOut) << "the program went on after File > Exit";
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(window->isVisible());
        // Class names of windows still visible, named in the failure message.
        QStringList left;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                left << QString::fromLatin1(w->metaObject()->className());
        }
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(", ")) << " still on screen";
    }

    // The name of the device's first group, as the items form shows it.
    static QString firstGroupShown(TIDEComponentOPCServerEditorForm *items)
    {
        const OPCServerTreeModel *rows = items->tree()->treeModel();
        // The group row is the first child of the first top-level row, which holds the device.
        return rows->cellText(rows->index(0, 0, rows->index(0, 0)));
    }

    // The user double-clicks the first group in the items form and renames it in the group
    // form; answers the group form's caption.
    QString renameFirstGroup(TIDEComponentOPCServerEditorForm *items, const QString &name)
    {
        const OPCServerTreeModel *rows = items->tree()->treeModel();
        QString caption;
        // The group form runs modally, so its handler is set before the double-click; it runs
        // inside the form's loop, takes the caption, saves a shot, replaces the name and confirms
        // with Return.
        quenvaris::testing::onModal([&](QWidget *dialog) {
            auto *groupForm = qobject_cast<TGroupEditorForm *>(dialog);
            ASSERT_NE(groupForm, nullptr);
            caption = groupForm->windowTitle();
            quenvaris::testing::saveShot(groupForm, "group_form_editing");
            groupForm->edGroupName->selectAll();
            QTest::keyClicks(groupForm->edGroupName, name);
            QTest::keyClick(groupForm->edGroupName, Qt::Key_Return);
        });
        quenvaris::testing::doubleClickCell(items->tree(), rows->index(0, 0, rows->index(0, 0)));
        // Only expected, not asserted, so a failed rename still returns the caption for the caller
        // to check.
        EXPECT_TRUE(waitUntil([&] { return firstGroupShown(items) == name; }));
        return caption;
    }

    QString trackerForm() const
    {
        // Unit2.form of the copied demo as stored on disk, compared before and after leaving the
        // project.
        return readAll(session.projects + QStringLiteral("/demos/Tracker/Unit2.form"));
    }

    quenvaris::testing::StudioSession session;
    TZELYORMainForm *window = nullptr;
    TMyIDEEngine *engine = nullptr;
    std::shared_ptr<quenvaris::testing::ScriptedDialogs> dialogs;
    // Filled by the EditorMessages error hook set in SetUp.
    QStringList errors;
};

// A rename left in an open items form counts as a change: Exit asks the one save question, Yes
// writes the new group name and the items' links to it, and the form closes with the program.
TEST_F(StudioEditorWindows, AGroupRenamedInAnOpenItemsFormIsAskedAboutOnExitSavedAndTheProgramEnds)
{
    auto *items = doubleClickOn<TIDEComponentOPCServerEditorForm>("Tracker1");
    ASSERT_NE(items, nullptr);
    // QPointer turns null once the form is deleted, so its closing can be checked after the loop
    // ends.
    QPointer<TIDEComponentOPCServerEditorForm> itemsForm(items);
    ASSERT_EQ(firstGroupShown(items), "default");
    EXPECT_EQ(renameFirstGroup(items, QStringLiteral("fast")), "Edit Item Group")
        << "the form edits a group that is there";

    // The form stays open; Exit asks about the rename once, with the rest, and saves it.
    dialogs->answers = {DialogAnswer::Yes};
    // Runs the real event loop; the queued answer Yes is given to the save question.
    exitAndExpectTheProgramEnds();
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Tracker?"});
    const QString saved = readAll(session.projects + QStringLiteral("/demos/Tracker/Unit2.form"));
    EXPECT_TRUE(saved.contains(QLatin1String("Name = 'fast'"))) << "the rename is in the file";
    EXPECT_TRUE(saved.contains(QLatin1String("OPCGroup = 'fast'"))) << "and its links follow";
    EXPECT_TRUE(itemsForm.isNull()) << "the items form closed";
}

// Two items forms on one device are separate windows; closing both marks the project modified, as
// the question asked on exit shows, and answering No still lets the program end.
TEST_F(StudioEditorWindows, TwoItemsFormsOnOneDeviceOpenedAndClosedLeaveExitEndingTheProgram)
{
    auto *first = doubleClickOn<TIDEComponentOPCServerEditorForm>("Tracker1");
    auto *second = doubleClickOn<TIDEComponentOPCServerEditorForm>("Tracker1");
    ASSERT_TRUE(first && second && first != second);
    first->close();
    second->close();
    ASSERT_TRUE(waitUntil([] { return shownWindows<TIDEComponentOPCServerEditorForm>().isEmpty(); }));

    dialogs->answers = {DialogAnswer::No};
    exitAndExpectTheProgramEnds();
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Tracker?"})
        << "closing the forms marked the project modified";
}

// Switching to another demo with editors open asks about Tracker; answered No, the editors close
// with the project and the new project is unmodified, so Exit then asks nothing.
TEST_F(StudioEditorWindows, ADemoOpenedWhileEditorsAreOpenIsUnmodifiedAndExitAsksNothing)
{
    ASSERT_NE(doubleClickOn<TIDEComponentOPCServerEditorForm>("Tracker1"), nullptr);
    ASSERT_NE(doubleClickOn<TMyCustomInstallationEditorForm>("Installation1"), nullptr);

    dialogs->answers = {DialogAnswer::No};
    openDemo(QStringLiteral("SystemMonitor.IoT"));
    ASSERT_TRUE(engine->GetProjectFileName().endsWith(QLatin1String("SystemMonitor.IoT")));
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Tracker?"})
        << "the open editors counted as changes of the project they edit";
    EXPECT_TRUE(waitUntil([] {
        return shownWindows<TIDEComponentOPCServerEditorForm>().isEmpty()
               && shownWindows<TMyCustomInstallationEditorForm>().isEmpty();
    })) << "the editors closed with their project";
    // Lets work left from the closing editors run before the modified flag is read, so a late mark
    // would still show.
    QApplication::processEvents();
    EXPECT_FALSE(engine->AnyFileModified()) << "the project just opened is unmodified";

    dialogs->questions.clear();
    exitAndExpectTheProgramEnds();
    EXPECT_TRUE(dialogs->questions.isEmpty()) << qPrintable(dialogs->questions.join('\n'));
}

// After a delete and its undo the form is read again, so the open editors must follow the
// components now on it and the items form must reconnect its device.
TEST_F(StudioEditorWindows, UndoingADeleteKeepsTheEditorsOpenAndDeletingTheDeviceClosesOnlyItsForm)
{
    auto *items = doubleClickOn<TIDEComponentOPCServerEditorForm>("Tracker1");
    ASSERT_NE(items, nullptr);
    QPointer<TIDEComponentOPCServerEditorForm> itemsForm(items);
    // Connects the device first so the test can see the connection come back after the undo.
    ASSERT_TRUE(quenvaris::testing::clickToolButton(items->acConnect));
    ASSERT_TRUE(waitUntil([&] { return items->acConnect->isChecked(); }));
    auto *bind = doubleClickOn<TMyCustomInstallationEditorForm>("Installation1");
    ASSERT_NE(bind, nullptr);
    QPointer<TMyCustomInstallationEditorForm> bindForm(bind);

    window->activateWindow();
    clickOn("lblCounter");
    ASSERT_EQ(designer()->selectedNames(), QStringList{"lblCounter"});
    QTest::keyClick(layer(), Qt::Key_Delete);
    ASSERT_EQ(named("lblCounter"), nullptr);
    click(window->commands()->acUndo);
    ASSERT_NE(named("lblCounter"), nullptr) << "the undo brought the label back";

    // The form was read again: both editors show the components now at their places.
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] {
        // The items form must point at the Tracker1 found on the form after the undo, not at the
        // component that was there before.
        return itemsForm && itemsForm->OPCDispacher()
               && dynamic_cast<platform::Component *>(itemsForm->OPCDispacher())
                      == named("Tracker1");
    })) << "the items form is open on the device";
    EXPECT_TRUE(itemsForm->isVisible());
    EXPECT_TRUE(waitUntil([&] { return itemsForm->acConnect->isChecked(); }))
        << "and the device is connected again";
    // The action's text follows its checked state, so it shows the way to disconnect.
    EXPECT_EQ(itemsForm->acConnect->text(), "Disconnect from device");
    ASSERT_TRUE(bindForm && bindForm->isVisible()) << "the bind form is open";
    const DeviceTreeModel *rows = bindForm->tree()->treeModel();
    // One device row, and it is the Tracker1 on the form now.
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->device(rows->index(0, 0)), named("Tracker1"));
    // findText gives -1 when the label is not offered.
    EXPECT_GE(bindForm->componentBox()->findText(QStringLiteral("lblCounter")), 0)
        << "the label is offered again";

    // Deleting the device closes its items form only.
    window->activateWindow();
    clickOn("Tracker1");
    QTest::keyClick(layer(), Qt::Key_Delete);
    ASSERT_EQ(named("Tracker1"), nullptr);
    // The items form of the deleted device closes while the bind form stays and its device list
    // empties.
    EXPECT_TRUE(waitUntil([&] { return itemsForm.isNull(); }));
    QApplication::processEvents();
    EXPECT_TRUE(bindForm && bindForm->isVisible());
    EXPECT_EQ(bindForm->tree()->treeModel()->rowCount(), 0);
}

// A broker host and port changed in the MQTT device's property dialog, opened from the inspector,
// mark the project modified, and Exit with Yes writes both.
TEST_F(StudioEditorWindows, ABrokerChangedInItsEditorMarksTheProjectAndExitSavesIt)
{
    platform::Component *mqtt = designer()->insertComponent(
        &TMyMQTTDevice::staticMetaObject, designer()->form(), QRect(560, 24, 28, 28));
    ASSERT_NE(mqtt, nullptr) << qPrintable(designer()->lastError());
    // Saved first, so any modified flag afterwards comes from the broker edit alone.
    click(window->commands()->acSaveAll);
    ASSERT_TRUE(waitUntil([&] { return !engine->AnyFileModified(); }));

    window->activateWindow();
    QTest::mouseClick(layer(), Qt::LeftButton, {}, designer()->boundsOnForm(mqtt).center());
    ASSERT_EQ(designer()->singleSelected(), mqtt);
    bool edited = false;
    // The property dialog is modal, so its handler is set before opening it; it finds the fields
    // by object name, retypes them and clicks OK, and edited shows it ran.
    quenvaris::testing::onModal([&](QWidget *dialog) {
        ASSERT_NE(qobject_cast<TMQTTBrokerHostNamePropertyEditorForm *>(dialog), nullptr);
        auto *host = dialog->findChild<QLineEdit *>(QStringLiteral("lbledHostName"));
        auto *port = dialog->findChild<QLineEdit *>(QStringLiteral("lbledPort"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("Button1"));
        ASSERT_TRUE(host && port && ok);
        quenvaris::testing::retype(host, QStringLiteral("broker.example"));
        quenvaris::testing::retype(port, QStringLiteral("8883"));
        QTest::mouseClick(ok, Qt::LeftButton);
        edited = true;
    });
    // Opens the dialog of the BrokerHostName property for the device selected above.
    window->fInspector->openDialog(QStringLiteral("BrokerHostName"));
    ASSERT_TRUE(edited);
    EXPECT_TRUE(engine->AnyFileModified()) << "the change counts as a change of the project";
    EXPECT_TRUE(waitUntil([&] { return window->commands()->acSaveAll->isEnabled(); }));

    dialogs->answers = {DialogAnswer::Yes};
    exitAndExpectTheProgramEnds();
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Tracker?"});
    const QString saved = readAll(session.projects + QStringLiteral("/demos/Tracker/Unit2.form"));
    EXPECT_TRUE(saved.contains(QLatin1String("BrokerHostName = 'broker.example'")));
    EXPECT_TRUE(saved.contains(QLatin1String("BrokerPort = 8883")));
}

// Closing the window during a run is refused with a status-line message, and that message must
// clear once the run ends.
TEST_F(StudioEditorWindows, TheRefusalToCloseDuringARunLeavesTheStatusLineWhenTheRunEnds)
{
    click(window->commands()->acRun);
    ASSERT_TRUE(waitUntil([] { return quenvaris::testing::runForm() != nullptr; }, kPatience));
    window->close();
    // The refused close leaves the window on screen.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("The project is running"));

    quenvaris::testing::runForm()->close();
    ASSERT_TRUE(waitUntil([&] { return !engine->RunMode(); }, kPatience));
    EXPECT_TRUE(waitUntil([&] { return window->statusBar()->currentMessage().isEmpty(); }))
        << qPrintable(window->statusBar()->currentMessage());
}

// Every way of leaving the project with an items form (a group renamed in it) and a bind form
// open asks once; Cancel closes nothing and loses nothing, No drops the rename, Yes saves it,
// and both close the editors with the project.
enum class Leaving { CloseButton, ExitMenu, NewProject, OpenProject, DemoProject };

// One way of leaving paired with the answer given to the save question; name becomes the
// instance's test name.
struct LeavingCase
{
    const char *name;
    Leaving way;
    DialogAnswer answer;
};

// Lets gtest print a case by its name in failure messages instead of its bytes.
void PrintTo(const LeavingCase &c, std::ostream *os)
{
    *os << c.name;
}

class StudioLeavingWithEditors : public StudioEditorWindows,
                                 public ::testing::WithParamInterface<LeavingCase>
{};

TEST_P(StudioLeavingWithEditors, AsksOnceAndClosesTheEditorsOnlyWhenTheProjectGoes)
{
    const LeavingCase &c = GetParam();
    auto *items = doubleClickOn<TIDEComponentOPCServerEditorForm>("Tracker1");
    ASSERT_NE(items, nullptr);
    QPointer<TIDEComponentOPCServerEditorForm> itemsForm(items);
    QPointer<TMyCustomInstallationEditorForm> bindForm(
        doubleClickOn<TMyCustomInstallationEditorForm>("Installation1"));
    ASSERT_TRUE(bindForm);
    renameFirstGroup(items, QStringLiteral("fast"));
    const QString before = trackerForm();
    ASSERT_FALSE(before.contains(QLatin1String("'fast'")));

    const QString other = session.projects
                          + QStringLiteral("/demos/SystemMonitor/SystemMonitor.IoT");
    // Only the close button and File > Exit end the program, and only when the answer is not
    // Cancel.
    const bool endsTheProgram = c.way == Leaving::CloseButton || c.way == Leaving::ExitMenu;
    // Captures by reference; it is called within this test, directly or from the event loop below,
    // before the locals go away.
    const std::function<void()> leave = [&] {
        window->activateWindow();
        switch (c.way) {
        case Leaving::CloseButton:
            window->close();
            break;
        case Leaving::ExitMenu:
            exitFromTheFileMenu();
            break;
        case Leaving::NewProject:
            click(window->commands()->acNewProject);
            break;
        case Leaving::OpenProject:
            // Open Project takes its file name from the scripted dialogs.
            dialogs->fileNames = {other};
            click(window->commands()->acOpenProject);
            break;
        case Leaving::DemoProject:
            openDemo(QStringLiteral("SystemMonitor.IoT"));
            break;
        }
    };
    dialogs->answers = {c.answer};
    // With Cancel the loop would never end by itself and would wait for the guard, so a cancelled
    // exit is run directly.
    if (endsTheProgram && c.answer != DialogAnswer::Cancel)
        exitAndExpectTheProgramEnds(leave);
    else
        leave();
    // Lets the closes and loads started by leaving finish before the checks.
    QApplication::processEvents();
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Tracker?"});

    // Cancel keeps everything: window, project, both editors, the rename in the form and nothing
    // written to disk.
    if (c.answer == DialogAnswer::Cancel) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(engine->GetProjectFileName().endsWith(QLatin1String("Tracker.IoT")));
        ASSERT_TRUE(itemsForm && itemsForm->isVisible()) << "the items form stays open";
        EXPECT_EQ(firstGroupShown(itemsForm), "fast") << "with the rename in it";
        EXPECT_TRUE(bindForm && bindForm->isVisible()) << "the bind form stays open";
        EXPECT_EQ(trackerForm(), before) << "nothing was saved";
        EXPECT_TRUE(engine->AnyFileModified()) << "the rename still counts as a change";
        return;
    }
    EXPECT_TRUE(waitUntil([&] { return itemsForm.isNull() && bindForm.isNull(); }))
        << "the editors closed with their project";
    // The rename reaches the file only when the answer is Yes; No drops it.
    EXPECT_EQ(trackerForm().contains(QLatin1String("Name = 'fast'")), c.answer == DialogAnswer::Yes);
    if (!endsTheProgram) {
        EXPECT_FALSE(engine->GetProjectFileName().endsWith(QLatin1String("Tracker.IoT")));
    }
    // A new project is not saved yet, an opened one is as its files are.
    if (c.way == Leaving::OpenProject || c.way == Leaving::DemoProject) {
        EXPECT_FALSE(engine->AnyFileModified()) << "the project opened is unmodified";
    }
}

// Twelve cases over five ways and three answers; the name generator gives each instance its case
// name, such as ExitNo.
INSTANTIATE_TEST_SUITE_P(
    Ways,
    StudioLeavingWithEditors,
    ::testing::Values(LeavingCase{"CloseButtonCancel", Leaving::CloseButton, DialogAnswer::Cancel},
                      LeavingCase{"CloseButtonNo", Leaving::CloseButton, DialogAnswer::No},
                      LeavingCase{"CloseButtonYes", Leaving::CloseButton, DialogAnswer::Yes},
                      LeavingCase{"ExitCancel", Leaving::ExitMenu, DialogAnswer::Cancel},
                      LeavingCase{"ExitNo", Leaving::ExitMenu, DialogAnswer::No},
                      LeavingCase{"NewProjectCancel", Leaving::NewProject, DialogAnswer::Cancel},
                      LeavingCase{"NewProjectNo", Leaving::NewProject, DialogAnswer::No},
                      LeavingCase{"NewProjectYes", Leaving::NewProject, DialogAnswer::Yes},
                      LeavingCase{"OpenProjectCancel", Leaving::OpenProject, DialogAnswer::Cancel},
                      LeavingCase{"OpenProjectYes", Leaving::OpenProject, DialogAnswer::Yes},
                      LeavingCase{"DemoProjectCancel", Leaving::DemoProject, DialogAnswer::Cancel},
                      LeavingCase{"DemoProjectNo", Leaving::DemoProject, DialogAnswer::No}),
    [](const ::testing::TestParamInfo<LeavingCase> &info) { return info.param.name; });

} // namespace
