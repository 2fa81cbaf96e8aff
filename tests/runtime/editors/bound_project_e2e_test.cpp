/*
 * Walks a user's whole path from a new project to a running one. A fresh project gets a test
 * device linked to an installation on its form, the device's items are fetched and switched on,
 * and items are bound to labels in the installation's editor. The project is then saved and
 * started by the separate launcher program, whose status file reports what each control showed.
 * Each helper opens an editor as a double-click would and finds it as the visible top-level window
 * of its type, so it must close its form and process events before the next one opens. TearDown
 * restores the confirm hook and the projects folder override that SetUp changed.
 */
#include "UserActions.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/DeviceTree.h"
#include "runtime/editors/DeviceTreeModel.h"
#include "runtime/editors/EditorMessages.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/editors/InstallationEditorForm.h"
#include "runtime/editors/OPCServerEditorForm.h"
#include "runtime/editors/OPCServerTree.h"
#include "runtime/editors/OPCServerTreeModel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/ide/designer/ComponentEditor.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/streaming/ComponentText.h"

#include "support/LauncherRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// A new project with a test device linked to an installation on its form, edited with the
// editors as a user does, saved and run by the real launcher program.
class BoundProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points new projects into the test's temporary directory; TearDown clears the override
        // again.
        setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
        engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
        // The shared scripted dialogs answer the engine's file dialogs; saveAndRun fills their
        // file names just before saving.
        engine->setDialogs(dialogs);
        RegisterPaletteComponents(engine);
        // TearDown clears these registrations with ClearComponentEditors so the next test starts
        // without them.
        registerDesignEditors();
        // The old hook is kept so TearDown can put it back; the replacement records each question
        // and answers yes, which lets one test count the questions asked.
        savedConfirm = EditorMessages::confirm();
        EditorMessages::confirm() = [this](QWidget *, const QString &text) {
            questions << text;
            return true;
        };
        // The components below are created on the active unit's form, so the new project's active
        // file has to be a form unit.
        ASSERT_TRUE(engine->MyNewProject(platform::slPascal));
        platform::TIDEProjectFile *formUnit = engine->GetActiveFile();
        ASSERT_TRUE(formUnit && formUnit->IsForm());
        form = formUnit->Form();
        installation = platform::createComponent<TMySimpleInstallation>(form);
        installation->setName(QStringLiteral("Installation1"));
        device = platform::createComponent<TMyTestDevice>(form);
        device->setName(QStringLiteral("MyTestDevice1"));
        // Linked before any editing; bindItems takes the first child of the first row in the
        // installation's tree as the group holding the items.
        device->SetMyInstallation(installation);
    }

    void TearDown() override
    {
        // Restored first, so a failure in freeing the engine cannot leave the hook pointing into
        // this fixture.
        EditorMessages::confirm() = savedConfirm;
        // May already be null, because saveAndRun frees the engine and nulls it before running the
        // launcher.
        if (engine)
            engine->free();
        platform::ClearComponentEditors();
        setProjectsFolderOverride(QString());
    }

    // Parented to the form's widget so the label is a control of the form and the bind form can
    // offer it by name.
    TMyLabel *addLabel(const char *name)
    {
        auto *label = platform::createComponent<TMyLabel>(form);
        label->setName(QString::fromLatin1(name));
        label->setParent(qobject_cast<QWidget *>(form->object()));
        return label;
    }

    // Returns the first visible top-level widget of type T, or nullptr; with two such forms
    // visible it could return either, hence each helper closes its form.
    template<class T>
    T *opened()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *f = qobject_cast<T *>(w); f && f->isVisible())
                return f;
        }
        return nullptr;
    }
    template<class T>
    T *doubleClick(platform::Component *component)
    {
        // Runs the component editor as a double-click in the designer does; EXPECT rather than
        // ASSERT, since gtest's ASSERT macros only work in functions returning void.
        platform::TIDEComponentEditor *editor = platform::GetComponentEditor(component);
        EXPECT_TRUE(editor && editor->HasEditor());
        editor->Edit();
        return opened<T>();
    }

    // The device items form: the items fetched and every one switched on.
    void getAndActivateItems()
    {
        auto *items = doubleClick<TIDEComponentOPCServerEditorForm>(device);
        ASSERT_NE(items, nullptr);
        // Get items from device connects and builds the default group of items.
        ASSERT_TRUE(qtest::clickToolButton(items->actOPCWizard));
        // Refreshed by hand so that Activate all, disabled while there is no group, can be clicked
        // now that the wizard has made one.
        items->updateActions();
        ASSERT_TRUE(qtest::clickToolButton(items->actActivateAll));
        items->close();
        // Lets the close finish, including the disconnect and the modified mark that closing the
        // items form causes, before another form is opened.
        QApplication::processEvents();
    }

    // The bind controls form: each item (by id) bound to the control of that name.
    void bindItems(const QList<std::pair<QString, QString>> &itemToControl)
    {
        auto *bind = doubleClick<TMyCustomInstallationEditorForm>(installation);
        ASSERT_NE(bind, nullptr);
        const DeviceTreeModel *model = bind->tree()->treeModel();
        // The first child of the first top row, that is the device's first group, whose children
        // are the items.
        const QModelIndex group = model->index(0, 0, model->index(0, 0));
        for (const auto &[itemId, control] : itemToControl) {
            QModelIndex row;
            // Linear scan by the item id shown in the first column; on duplicates the last match
            // wins, and with no match row stays an invalid index.
            for (int i = 0; i < model->rowCount(group); ++i) {
                if (model->cellText(model->index(i, 0, group)) == itemId)
                    row = model->index(i, 0, group);
            }
            qtest::clickRow(bind->tree(), row);
            // The item id is streamed so a failure names the binding that went wrong.
            ASSERT_TRUE(qtest::clickToolButton(bind->actGUI)) << itemId.toStdString();
            // Picks the control by name in the combo box, which completes that binding.
            qtest::chooseEntry(bind->componentBox(), control);
        }
        bind->close();
        QApplication::processEvents();
    }

    // The group renamed in the device items form, by a double-click on its row.
    void renameGroup(const char *name)
    {
        auto *items = doubleClick<TIDEComponentOPCServerEditorForm>(device);
        ASSERT_NE(items, nullptr);
        const OPCServerTreeModel *itemsModel = items->tree()->treeModel();
        // Registered before the double-click, because the group dialog runs modally and blocks
        // until the handler presses OK.
        qtest::onModal([name](QWidget *dialog) {
            qtest::retype(dialog->findChild<QLineEdit *>(QStringLiteral("edGroupName")),
                          QString::fromLatin1(name));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")),
                              Qt::LeftButton);
        });
        // A double-click on the first group row opens the group dialog; once it returns, the
        // device's first group must carry the typed name.
        qtest::doubleClickCell(items->tree(), itemsModel->index(0, 0, itemsModel->index(0, 0)));
        EXPECT_EQ(device->OPCGroups()->GetItem(0)->Name(), QString::fromLatin1(name));
        items->close();
        QApplication::processEvents();
    }

    // Saves the project and runs it in the launcher; what its controls showed.
    QMap<QString, QString> saveAndRun()
    {
        const QString folder = dir.file(QStringLiteral("Bound")) + QLatin1Char('/');
        QDir().mkpath(folder);
        // These names answer the save dialogs one by one: Unit2, then Unit1, then the project
        // file.
        dialogs->fileNames = {folder + "Unit2.pascal",
                              folder + "Unit1.pascal",
                              folder + "Bound.IoT"};
        EXPECT_TRUE(engine->MydlgSaveAll());
        // Freed and nulled here so TearDown does not free the engine a second time.
        engine->free();
        engine = nullptr;

        const QString statusFile = dir.file(QStringLiteral("status.txt"));
        QProcess launcher;
        qtest::startLauncher(launcher,
                             QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM),
                             {folder + "Bound.IoT"},
                             statusFile,
                             3000);
        // Waits up to 120000 ms, that is two minutes, for the launcher to exit; the exit code
        // check prints its error output on failure.
        EXPECT_TRUE(launcher.waitForFinished(120000));
        EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
        // Keys have the form "Form.control.Property", as the tests' lookups show.
        return qtest::readLauncherStatus(statusFile);
    }

    qtest::TempDir dir;
    std::shared_ptr<qtest::ScriptedDialogs> dialogs = std::make_shared<qtest::ScriptedDialogs>();
    TMyIDEEngine *engine = nullptr;
    platform::Component *form = nullptr;
    TMySimpleInstallation *installation = nullptr;
    TMyTestDevice *device = nullptr;
    QStringList questions;
    EditorMessages::Confirm savedConfirm;
};

// A user's way from a new project to a running one: the device's items fetched, one item bound
// to a label in the bind controls form, the project saved and started in the launcher.
TEST_F(BoundProject, RunsInTheLauncherWithTheBoundValueInTheLabel)
{
    // The label must exist before binding, since the bind form chooses controls by name.
    addLabel("lblValue");
    getAndActivateItems();
    bindItems({{QStringLiteral("Integer max"), QStringLiteral("lblValue")}});
    ASSERT_EQ(device->OPCGUI()->linkCount(), 1);

    // The launcher's form is reported as Form2; the bound item "Integer max" shows 2147483647, the
    // largest 32-bit signed integer.
    EXPECT_EQ(saveAndRun().value(QStringLiteral("Form2.lblValue.Caption")), "2147483647");
}

// Bound, then edited: the group renamed, the items fetched again, the new group renamed and a
// bound control deleted.
// Every binding that is left still delivers its value in the launcher.
TEST_F(BoundProject, EditedAfterBindingStillDeliversEveryRemainingBinding)
{
    addLabel("lblMax");
    addLabel("lblMin");
    // Kept so the label can be deleted after binding, which must drop its binding.
    TMyLabel *gone = addLabel("lblLatitude");
    getAndActivateItems();
    bindItems({{QStringLiteral("Integer max"), QStringLiteral("lblMax")},
               {QStringLiteral("Integer min"), QStringLiteral("lblMin")},
               {QStringLiteral("Latitude"), QStringLiteral("lblLatitude")}});

    // Renamed while the three bindings exist, so the bindings have to follow the group's name.
    renameGroup("Plant");
    getAndActivateItems(); // one group "default" in place of "Plant"
    ASSERT_EQ(questions.size(), 1) << "only the question whether to replace the items";
    renameGroup("Line1");
    // Freeing the bound label takes its binding away, so three links become two.
    gone->free();
    ASSERT_EQ(device->OPCGUI()->linkCount(), 2);

    const QString text = platform::writeComponentText(form);
    // Once per remaining binding: both are streamed with the group's final name "Line1", not
    // "Plant" or "default".
    EXPECT_EQ(text.count(QStringLiteral("OPCGroup = 'Line1'")), 2) << qPrintable(text);
    const QMap<QString, QString> shown = saveAndRun();
    EXPECT_EQ(shown.value(QStringLiteral("Form2.lblMax.Caption")), "2147483647");
    EXPECT_EQ(shown.value(QStringLiteral("Form2.lblMin.Caption")), "-2147483648");
    // The deleted label's binding leaves no entry in the launcher's status.
    EXPECT_FALSE(shown.contains(QStringLiteral("Form2.lblLatitude.Caption")));
}

} // namespace
