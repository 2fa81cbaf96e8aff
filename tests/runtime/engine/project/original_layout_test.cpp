// A project folder as the original platform wrote it on Windows opens, and saving it back keeps
// every line.
#include "runtime/controls/MyLabel.h"
#include "runtime/controls/MyPanel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/text/TextFile.h"

#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;
using quenvaris::testing::TempDir;

namespace {

// Copies every regular file under from, at any depth, to the same relative path under to. It
// creates each parent folder first because QFile::copy does not create folders and refuses an
// existing target. A failed ASSERT_TRUE here only returns from this helper, so SetUp carries on
// with whatever was copied.
void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
    }
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Splits on CRLF, trims each line and sorts them. Two form files then compare equal when they hold
// the same lines in any order and with any indentation. A trailing CRLF leaves one empty entry,
// which sorts first.
QStringList sortedLines(const QString &path)
{
    QStringList lines = readTextFile(path).split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        line = line.trimmed();
    lines.sort();
    return lines;
}

class OriginalLayout : public ::testing::Test
{
protected:
    // Each test gets its own copy of the fixture folder, because several tests save into it or
    // edit the form. Palette registration runs before any test opens the project.
    void SetUp() override
    {
        copyFolder(QStringLiteral(ENGINE_FIXTURES "/windows_layout"), dir.path());
        engine = createComponent<TMyIDEEngine>(nullptr);
        RegisterPaletteComponents(engine);
    }
    // The engine is released through free(), not delete.
    void TearDown() override { engine->free(); }

    TempDir dir;
    TMyIDEEngine *engine = nullptr;
};

} // namespace

// The fixture keeps the form as forms/UNIT2.form beside forms/Unit2.pascal, so opening has to
// match file names in a letter case other than the one the project refers to.
TEST_F(OriginalLayout, OpensWithNamesInAnotherLetterCase)
{
    ASSERT_TRUE(engine->OpenProject(dir.file("Original.IoT")));
    ASSERT_EQ(engine->GetFileCount(), 2);
    TIDEProjectFile *main = engine->Files().Items(0);
    TIDEProjectFile *form = engine->Files().Items(1);
    EXPECT_EQ(engine->GetMainUnit(), main);
    EXPECT_TRUE(main->Script.contains("TForm2.Create"));
    EXPECT_EQ(form->FilePath, "forms/");
    ASSERT_TRUE(form->IsForm());

    auto *label = qobject_cast<TMyLabel *>(form->Form()->findComponent("MyLabel1")->object());
    ASSERT_NE(label, nullptr);
    // The stored cursor number -21 is kept as read, while the widget itself shows the
    // pointing-hand shape.
    EXPECT_EQ(label->Cursor(), -21);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label->Font()->Charset(), 0);
    EXPECT_EQ(label->toolTip(), "Press") << "the hint shows as a tool tip";
    EXPECT_EQ(label->eventHandler("OnClick"), "MyLabel1Click");
    auto *panel = qobject_cast<TMyPanel *>(form->Form()->findComponent("MyPanel1")->object());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Margins()->Left(), 8);
    EXPECT_EQ(panel->minimumHeight(), 50);
    // The panel's left margin of 8 gives the left edge of its geometry, and its height of 100
    // stays above the minimum height of 50.
    EXPECT_EQ(panel->geometry(), QRect(8, 197, 389, 100)) << "docked inside its margins";
}

// The original bytes are taken before the project is opened. The project and both units must come
// back byte for byte, while the form only has to keep the same set of trimmed lines.
TEST_F(OriginalLayout, SavingBackKeepsEveryLine)
{
    const QByteArray project = bytesOf(dir.file("Original.IoT"));
    const QByteArray unit1 = bytesOf(dir.file("Unit1.pascal"));
    const QByteArray unit2 = bytesOf(dir.file("forms/Unit2.pascal"));
    const QStringList form = sortedLines(dir.file("forms/UNIT2.form"));

    ASSERT_TRUE(engine->OpenProject(dir.file("Original.IoT")));
    for (const auto &file : engine->Files())
        engine->SaveFile(file.get());
    engine->SaveProject();

    EXPECT_EQ(bytesOf(dir.file("Original.IoT")), project);
    EXPECT_EQ(bytesOf(dir.file("Unit1.pascal")), unit1);
    EXPECT_EQ(bytesOf(dir.file("forms/Unit2.pascal")), unit2);
    EXPECT_EQ(sortedLines(dir.file("forms/UNIT2.form")), form);
    // The root folder holds exactly Original.IoT and Unit1.pascal, and forms holds Unit2.pascal
    // and UNIT2.form. A save under a name in another case would add a third file on a
    // case-sensitive file system.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no file of another case";
    EXPECT_EQ(QDir(dir.file("forms")).entryList(QDir::Files).size(), 2);
}

TEST_F(OriginalLayout, AnUnknownPropertyStillFailsWithItsLine)
{
    QFile form(dir.file("forms/UNIT2.form"));
    ASSERT_TRUE(form.open(QIODevice::ReadWrite));
    QByteArray text = form.readAll();
    text.replace("    DragKind = dkDock\r\n", "    DragKind = dkDock\r\n    NoSuchThing = 1\r\n");
    // The position is at the end after readAll, so the file is emptied before the edited text is
    // written. Otherwise the new text would follow the old.
    form.resize(0);
    form.write(text);
    form.close();
    try {
        engine->OpenProject(dir.file("Original.IoT"));
        // FAIL() ends the test if OpenProject returns instead of throwing.
        FAIL() << "opened";
    } catch (const ProjectError &e) {
        EXPECT_TRUE(e.message().contains("line 36")) << e.what();
        EXPECT_TRUE(e.message().contains("NoSuchThing")) << e.what();
    }
}

// Each case overwrites Damaged.IoT with a project that has one file entry. The first gives a
// FileCount far beyond the entries present. The second lists unit1.PASCAL, which in another case
// matches both Unit1.pascal and UNIT1.pascal.
TEST_F(OriginalLayout, DamagedProjectFilesAreRefusedClearly)
{
    struct Case
    {
        const char *label;
        QByteArray project;
        const char *expected;
    };
    const Case cases[] = {
        {"huge count", "[Files]\r\nFile1=unit1.PASCAL\r\nFileCount=2147483647\r\n", "FileCount"},
        {"two names in another case", "[Files]\r\nFile1=unit1.PASCAL\r\nFileCount=1\r\n",
         "several files"},
    };
    // This second file differing only in letter case stays for both cases. It gives the second
    // case its two candidate files.
    QFile::copy(dir.file("Unit1.pascal"), dir.file("UNIT1.pascal"));
    for (const Case &c : cases) {
        QFile f(dir.file("Damaged.IoT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.project);
        f.close();
        try {
            engine->OpenProject(dir.file("Damaged.IoT"));
            // ADD_FAILURE, unlike FAIL, lets the loop go on to the next case.
            ADD_FAILURE() << c.label << ": opened";
        } catch (const ProjectError &e) {
            EXPECT_TRUE(e.message().contains(c.expected)) << c.label << ": " << e.what();
        }
    }
}

// The added unit's file name starts with a blank. The project must store it with a ./ prefix as
// File3, and reading it back must keep the blank in UnitName.
TEST_F(OriginalLayout, AUnitNameWithALeadingBlankReadsBackAsWritten)
{
    ASSERT_TRUE(engine->OpenProject(dir.file("Original.IoT")));
    QFile::copy(dir.file("Unit1.pascal"), dir.file(" Unit9.pascal"));
    engine->OpenFile(dir.file(" Unit9.pascal"));
    engine->SaveProject();
    EXPECT_TRUE(readTextFile(dir.file("Original.IoT")).contains("File3=./ Unit9.pascal\r\n"));
    ASSERT_TRUE(engine->OpenProject(dir.file("Original.IoT")));
    ASSERT_EQ(engine->GetFileCount(), 3);
    EXPECT_EQ(engine->Files().Items(2)->UnitName, " Unit9");
}
