/*
 * Tests the project tree that the engine keeps in step with the project. It checks each file
 * node's kind, text and picture, how the tree follows new files, save-as, removal and reopening,
 * and which nodes activate a file. It also checks what a node stands for once its file has left
 * the project. The fixture's nodes() reads every child of the project node through the tree's
 * accessors into one string each, so a whole tree compares as one list.
 */
#include "IdeFixture.h"

#include "runtime/engine/ProjectTree.h"

using namespace quenvaris::runtime;
using namespace quenvaris::platform;

namespace {

class ProjectTree : public IdeFixture
{
protected:
    // Each file node as "kind text picture", in tree order.
    QStringList nodes() const
    {
        QStringList result;
        const QModelIndex project = tree.projectNode();
        for (int i = 0; i < tree.model()->rowCount(project); ++i) {
            const QModelIndex node = tree.fileNode(i);
            // The kind is printed as an integer, so the expected strings hold numbers; the
            // two-argument arg fills %2 and %3 in one call.
            result << QStringLiteral("%1 %2 %3")
                          .arg(int(tree.nodeKind(node)))
                          .arg(tree.nodeText(node), tree.nodePicture(node));
        }
        return result;
    }

    TZELIDEProjectTree tree;
};

} // namespace

TEST_F(ProjectTree, NoProjectShowsNoNodeAndAProjectWithoutFilesOnlyTheProjectNode)
{
    // The engine is built by hand so that the tree is attached before any project exists.
    quenvaris::runtime::setProjectsFolderOverride(dir.file("projects"));
    engine = createComponent<TMyIDEEngine>(nullptr);
    engine->SetIDEProjectTree(&tree);
    EXPECT_EQ(tree.model()->rowCount(), 0) << "no project is open yet";
    EXPECT_FALSE(tree.projectNode().isValid());

    dialogs = std::make_shared<quenvaris::testing::ScriptedDialogs>();
    engine->setDialogs(dialogs);
    RegisterPaletteComponents(engine);
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    // ClearAndSelect followed by Select leaves both file nodes selected, and the removal then
    // takes every selected file.
    tree.selectionModel()->select(tree.fileNode(0), QItemSelectionModel::ClearAndSelect);
    tree.selectionModel()->select(tree.fileNode(1), QItemSelectionModel::Select);
    ASSERT_TRUE(engine->MyDlgRemoveActiveFile());
    ASSERT_EQ(engine->Files().Count(), 0);
    EXPECT_EQ(tree.model()->rowCount(), 1);
    EXPECT_EQ(tree.nodeText(tree.projectNode()), "Project1");
    EXPECT_EQ(tree.nodePicture(tree.projectNode()), "PROJECT");
    EXPECT_EQ(tree.model()->rowCount(tree.projectNode()), 0);
    EXPECT_FALSE(tree.model()->hasChildren(tree.projectNode()));
}

TEST_F(ProjectTree, FollowsNewProjectAddSaveAsAndRemove)
{
    startEngine(slPascal);
    engine->SetIDEProjectTree(&tree);
    EXPECT_EQ(nodes(), (QStringList{"3 Unit1 UNIT_ACTIVE", "2 Form2 FORM"}));

    engine->MyNewUnit(false);
    engine->MyNewFormUnit();
    EXPECT_EQ(nodes(),
              (QStringList{"3 Unit1 UNIT_ACTIVE", "2 Form2 FORM", "1 Unit3 UNIT", "2 Form4 FORM"}));

    // Save all under new names: the unit names follow the chosen files.
    const QString folder = dir.mkdir("saved");
    // Save dialogs take these names in order. Shapes goes to Form2's unit, Helpers to Unit3, Extra
    // to Form4's unit, Main to the main unit and P.IoT to the project. Form nodes keep their form
    // names, so only Unit1 and Unit3 change text.
    dialogs->fileNames = {folder + "/Shapes.pascal", folder + "/Helpers.pascal",
                          folder + "/Extra.pascal", folder + "/Main.pascal", folder + "/P.IoT"};
    ASSERT_TRUE(engine->MydlgSaveAll()); // the other units first, then the main unit
    EXPECT_EQ(nodes(), (QStringList{"3 Main UNIT_ACTIVE", "2 Form2 FORM", "1 Helpers UNIT",
                                    "2 Form4 FORM"}));
    EXPECT_EQ(tree.nodeText(tree.projectNode()), "P");

    // Remove the plain unit through the tree's selection.
    tree.selectionModel()->select(tree.fileNode(2), QItemSelectionModel::ClearAndSelect);
    // Confirms the removal question.
    dialogs->answers = {DialogAnswer::Ok};
    ASSERT_TRUE(engine->MyDlgRemoveActiveFile());
    EXPECT_EQ(nodes(), (QStringList{"3 Main UNIT_ACTIVE", "2 Form2 FORM", "2 Form4 FORM"}));

    // Opening the saved project shows its files again.
    const QString project = engine->GetProjectFileName();
    // Saving again first puts the removal into the project file that is then reopened.
    ASSERT_TRUE(engine->MydlgSaveAll());
    ASSERT_TRUE(engine->OpenProject(project));
    tree.Refresh();
    EXPECT_EQ(nodes(), (QStringList{"3 Main UNIT_ACTIVE", "2 Form2 FORM", "2 Form4 FORM"}));
}

// Activating the project node or an invalid index leaves the active file as it was.
TEST_F(ProjectTree, DoubleClickActivatesFilesButNotTheProject)
{
    startEngine(slBasic);
    engine->SetIDEProjectTree(&tree);
    engine->SetActiveFile(file(1));
    tree.activateNode(tree.projectNode());
    EXPECT_EQ(engine->GetActiveFile(), file(1));
    tree.activateNode(tree.fileNode(0));
    EXPECT_EQ(engine->GetActiveFile(), file(0));
    tree.activateNode(QModelIndex());
    EXPECT_EQ(engine->GetActiveFile(), file(0));
}

TEST_F(ProjectTree, TheProjectNameFollowsTheEngineWithoutRefresh)
{
    startEngine(slPascal);
    engine->SetIDEProjectTree(&tree);
    engine->SetProjectName("Renamed");
    // The node's data changes at once; no Refresh is called.
    EXPECT_EQ(tree.projectNode().data().toString(), "Renamed");
}

TEST_F(ProjectTree, ANodeWhoseFileLeftTheProjectStandsForNone)
{
    startEngine(slPascal);
    engine->SetIDEProjectTree(&tree);
    const QModelIndex formNode = tree.fileNode(1);
    EXPECT_EQ(tree.GetProjectFileFromnode(formNode), file(1));
    engine->SetActiveFile(file(0));
    engine->RemoveFile(file(1)); // without the refresh that the engine's commands make
    // The node still exists but maps to no file, so activating it changes nothing; the project
    // node maps to no file either.
    EXPECT_EQ(tree.GetProjectFileFromnode(formNode), nullptr);
    tree.activateNode(formNode);
    EXPECT_EQ(engine->GetActiveFile(), file(0));
    EXPECT_EQ(tree.GetProjectFileFromnode(tree.projectNode()), nullptr);
}
