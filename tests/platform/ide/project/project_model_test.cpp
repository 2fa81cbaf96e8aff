/*
 * Tests ProjectModel. It covers which shown unit takes over when one is closed, how new unit and
 * form names are chosen, what counts as unsaved changes and what clear resets, and how file
 * folders are stored relative to the project folder and turned back into absolute ones. Each test
 * adds units straight to project.files and sets their Visible, UnitName, Modified or FilePath
 * fields by hand before the check.
 */
#include "platform/ide/project/ProjectModel.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

// Four units; the hidden ones have been closed.
struct NeighbourCase
{
    const char *label;
    std::vector<bool> visible;
    // Index of the unit being closed.
    int going;
    // Index of the unit neighbourOf must return.
    int expected; // -1: none
};

class ProjectNeighbour : public ::testing::TestWithParam<NeighbourCase>
{};

} // namespace

TEST_P(ProjectNeighbour, TheNextShownUnitElseTheOneBefore)
{
    const NeighbourCase &c = GetParam();
    ProjectModel project;
    for (const bool shown : c.visible)
        project.files.add()->Visible = shown;
    // Turned into a pointer because neighbourOf answers with an item of the list, or null when no
    // other unit is shown.
    TIDEProjectFile *expected = c.expected < 0 ? nullptr : project.files.Items(c.expected);
    EXPECT_EQ(project.neighbourOf(project.files.Items(c.going)), expected) << c.label;
}

// The search goes forward from the closed unit first, passing over hidden ones, and goes backward
// only when nothing shown follows. For example, closing index 2 of shown, hidden, shown, hidden
// finds nothing after it, then goes back past index 1 to index 0.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    ProjectNeighbour,
    ::testing::Values(NeighbourCase{"the next one", {true, true, true, true}, 1, 2},
                      NeighbourCase{"the last goes: the one before", {true, true, true, true}, 3, 2},
                      NeighbourCase{"closed ones are passed over", {true, true, false, true}, 1, 3},
                      NeighbourCase{"back past closed ones", {true, false, true, false}, 2, 0},
                      NeighbourCase{"nothing else shown", {false, true, false, false}, 1, -1}),
    quenvaris::testing::CaseNameOf());

TEST(ProjectModel, NewNamesTakeTheFirstFreeNumberAndTheWantedFormNumberWhenFree)
{
    ProjectModel project;
    EXPECT_EQ(project.firstFreeUnitName(), "Unit1");
    project.files.add()->UnitName = "Unit1";
    project.files.add()->UnitName = "unit3"; // names compare ignoring case
    // Unit1 and unit3 are taken, so 2 is the lowest free number. Once Unit2 is taken as well, 3 is
    // still taken, so the next free number is 4.
    EXPECT_EQ(project.firstFreeUnitName(), "Unit2");
    project.files.add()->UnitName = "Unit2";
    EXPECT_EQ(project.firstFreeUnitName(), "Unit4");
    // Form4 is free, so the wanted number is used as it stands.
    EXPECT_EQ(project.firstFreeFormName(4), "Form4");
}

TEST(ProjectModel, ChangesAreTheProjectsOrAnyFilesAndClearingForgetsThem)
{
    ProjectModel project;
    EXPECT_FALSE(project.hasUnsavedChanges());
    project.files.add();
    project.files.add()->Modified = true;
    EXPECT_TRUE(project.hasUnsavedChanges());
    project.files.Items(1)->Modified = false;
    project.modified = true;
    EXPECT_TRUE(project.hasUnsavedChanges());
    project.name = "Mine";
    project.basePath = "/p/";
    // Besides the files and the modified flags, clear resets the name to Project1 and empties
    // basePath.
    project.clear();
    EXPECT_FALSE(project.hasUnsavedChanges());
    EXPECT_EQ(project.files.Count(), 0);
    EXPECT_EQ(project.name, "Project1");
    EXPECT_TRUE(project.basePath.isEmpty());
}

TEST(ProjectModel, FoldersAreKeptRelativeToTheProjectFolder)
{
    EXPECT_EQ(ProjectModel::relativeFolder("/p/units/", "/p/"), "units/");
    EXPECT_EQ(ProjectModel::relativeFolder("/p/", "/p/"), "");
    // A folder outside the project climbs out with .., and every non-empty result ends in a slash.
    // The project folder itself gives the empty string.
    EXPECT_EQ(ProjectModel::relativeFolder("/shared/lib", "/p/"), "../shared/lib/");
    // With no project folder yet, a folder stays absolute.
    EXPECT_EQ(ProjectModel::relativeFolder("/p/units", ""), "/p/units/") << "no folder yet";
    ProjectModel project;
    project.basePath = "/p/";
    TIDEProjectFile *inside = project.files.add();
    inside->FilePath = "units/";
    TIDEProjectFile *outside = project.files.add();
    outside->FilePath = "/elsewhere/";
    // A relative FilePath is joined onto basePath; an absolute one comes back unchanged.
    EXPECT_EQ(project.absoluteFolder(inside), "/p/units/");
    EXPECT_EQ(project.absoluteFolder(outside), "/elsewhere/");
}
