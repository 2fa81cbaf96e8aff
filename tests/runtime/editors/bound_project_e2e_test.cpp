#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/DeviceTree.h"
#include "runtime/editors/DeviceTreeModel.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/editors/InstallationEditorForm.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/ide/designer/ComponentEditor.h"
#include "platform/ide/project/ProjectFile.h"

#include "support/LauncherRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {


// A user's way from a new project to a running one: a device, an installation and a label on
// the form, the device's items fetched, one item bound to the label in the bind controls form,
// the project saved and started in the launcher.
TEST(BoundProject, RunsInTheLauncherWithTheBoundValueInTheLabel)
{
    qtest::TempDir dir;
    setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
    auto *engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
    auto dialogs = std::make_shared<qtest::ScriptedDialogs>();
    engine->setDialogs(dialogs);
    RegisterPaletteComponents(engine);
    registerDesignEditors();
    ASSERT_TRUE(engine->MyNewProject(platform::slPascal));
    platform::TIDEProjectFile *formUnit = engine->GetActiveFile();
    ASSERT_TRUE(formUnit && formUnit->IsForm());
    platform::Component *form = formUnit->Form();

    auto *label = platform::createComponent<TMyLabel>(form);
    label->setName(QStringLiteral("lblValue"));
    label->setParent(qobject_cast<QWidget *>(form->object()));
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    installation->setName(QStringLiteral("Installation1"));
    auto *device = platform::createComponent<TMyTestDevice>(form);
    device->setName(QStringLiteral("MyTestDevice1"));
    device->SetMyInstallation(installation);
    device->WizardBuildOPCMap();
    TMyOPCItem *maximum = device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(
        QStringLiteral("Integer max"));
    ASSERT_NE(maximum, nullptr);
    maximum->SetActive(true);

    platform::TIDEComponentEditor *editor = platform::GetComponentEditor(installation);
    ASSERT_TRUE(editor && editor->HasEditor());
    editor->Edit();
    TMyCustomInstallationEditorForm *bind = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<TMyCustomInstallationEditorForm *>(w))
            bind = f;
    }
    ASSERT_NE(bind, nullptr);
    const DeviceTreeModel *model = bind->tree()->treeModel();
    const QModelIndex group = model->index(0, 0, model->index(0, 0));
    QModelIndex row;
    for (int i = 0; i < model->rowCount(group); ++i) {
        if (model->item(model->index(i, 0, group)) == maximum)
            row = model->index(i, 0, group);
    }
    bind->tree()->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
    bind->updateActions();
    bind->actGUI->trigger();
    const int entry = bind->componentBox()->findText(QStringLiteral("lblValue"));
    bind->componentBox()->setCurrentIndex(entry);
    emit bind->componentBox()->activated(entry);
    bind->close();
    QApplication::processEvents();
    ASSERT_EQ(device->OPCGUI()->linkCount(), 1);

    const QString folder = dir.file(QStringLiteral("Bound")) + QLatin1Char('/');
    QDir().mkpath(folder);
    dialogs->fileNames = {folder + "Unit2.pascal", folder + "Unit1.pascal", folder + "Bound.IoT"};
    ASSERT_TRUE(engine->MydlgSaveAll());
    engine->free();
    platform::ClearComponentEditors();
    setProjectsFolderOverride(QString());

    const QString statusFile = dir.file(QStringLiteral("status.txt"));
    QProcess launcher;
    qtest::startLauncher(launcher, QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM),
                         {folder + "Bound.IoT"}, statusFile, 3000);
    ASSERT_TRUE(launcher.waitForFinished(120000));
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    EXPECT_EQ(qtest::readLauncherStatus(statusFile).value(QStringLiteral("Form2.lblValue.Caption")),
              "2147483647");
}

} // namespace
