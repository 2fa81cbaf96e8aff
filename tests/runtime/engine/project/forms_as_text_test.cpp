// A program that only runs projects (the launcher) keeps their forms as text: no design form is
// made, the run's form is read from the form file, the unit's code reaches the form's components
// by name, and a malformed form file keeps the project from opening, saying where.
#include "runtime/controls/MyLabel.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/project/ProjectStorage.h"

#include "support/TempDir.h"

#include "RunningProject.h"
#include "ScriptProject.h"

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

// The unit names its form with the {$FORM} directive, class TForm2 from Unit2.form; Form2Create
// builds Label1's caption from Panel1's name, so the caption reads 'Set by Panel1' only if the
// unit's code reached both components by name.
const char kUnit[] = "{$FORM TForm2, Unit2.form}\r\n\r\n"
                     "procedure Form2Create(Sender: TObject);\r\nbegin\r\n"
                     "  Label1.Caption := 'Set by ' + Panel1.Name;\r\nend;\r\n\r\n"
                     "begin\r\nend;\r\n";

// SaveEvents binds the form's OnCreate to Form2Create; Label1 sits inside Panel1, and its caption
// 'From the file' is what the form file gives before the create handler overwrites it.
const char kForm[] = "object Form2: TZELScriptForm\r\n"
                     "  ClientHeight = 200\r\n  ClientWidth = 300\r\n"
                     "  SaveEvents.Strings = (\r\n    'OnCreate=Form2Create')\r\n"
                     "  object Panel1: TMyPanel\r\n"
                     "    Left = 8\r\n    Top = 8\r\n    Width = 200\r\n    Height = 100\r\n"
                     "    object Label1: TMyLabel\r\n      Left = 4\r\n      Top = 4\r\n"
                     "      Caption = 'From the file'\r\n    end\r\n"
                     "  end\r\n"
                     "end\r\n";

} // namespace

TEST(FormsAsText, TheRunsFormComesFromTheFileAndItsComponentsAreReachedByName)
{
    TempDir dir;
    qtest::RunningProject project;
    ASSERT_TRUE(project.run(
        qtest::writeScriptProject(dir, qtest::pascalFormProject(kUnit), kForm, "Text.IoT")));
    // No file of the opened project may be a design form; for Unit2, the form file's name and its
    // text are kept on the file instead.
    for (const auto &file : project.engine->Files()) {
        EXPECT_FALSE(file->IsForm()) << file->UnitName.toStdString();
        if (file->UnitName == QLatin1String("Unit2")) {
            EXPECT_TRUE(file->FormFileName.endsWith(QLatin1String("Unit2.form")));
            EXPECT_TRUE(file->FormText.contains(QLatin1String("From the file")));
        }
    }
    // The run must have made the form, and the errors it reported are printed if it did not.
    ASSERT_FALSE(project.form.isNull()) << project.errors.join('\n').toStdString();
    auto *label = qobject_cast<TMyLabel *>(
        project.form->findComponent(QStringLiteral("Label1"))->object());
    ASSERT_TRUE(label);
    // 'Set by Panel1' rather than 'From the file' shows that OnCreate ran after the form was read
    // and that it found both components by name.
    EXPECT_EQ(label->Caption(), QStringLiteral("Set by Panel1"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}

TEST(FormsAsText, AMalformedFormKeepsTheProjectFromOpeningAndSaysWhere)
{
    TempDir dir;
    qtest::RunningProject project;
    // The form text leaves a quoted string open on its second line, so the object can never be
    // finished.
    const QString file = qtest::writeScriptProject(dir,
                                                   qtest::pascalFormProject(kUnit),
                                                   "object Form2: TZELScriptForm\r\n"
                                                   "  Caption = 'unfinished\r\nend\r\n",
                                                   "Broken.IoT");
    try {
        project.engine->OpenProject(file);
        FAIL() << "the project opened";
    } catch (const quenvaris::platform::ProjectError &e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QLatin1String("Unit2.form"))) << e.what();
        EXPECT_TRUE(message.contains(QLatin1String("line 2"))) << e.what();
    }
}

// Classes are looked up when the run makes the form: the run ends there, saying which and where.
TEST(FormsAsText, AFormOfAnUnknownClassStopsTheRunSayingWhichAndWhere)
{
    TempDir dir;
    qtest::RunningProject project;
    const QString file = qtest::writeScriptProject(dir,
                                                   qtest::pascalFormProject(
                                                       "{$FORM TForm2, Unit2.form}\r\n\r\n"
                                                       "begin\r\nend;\r\n"),
                                                   "object Form2: TZELScriptForm\r\n"
                                                   "  object Thing1: TNoSuchThing\r\n  end\r\n"
                                                   "end\r\n",
                                                   "Unknown.IoT");
    // The failure can come as an exception from run or as a reported script error, so both are
    // gathered into one string before it is checked.
    QString failure;
    try {
        project.run(file);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    failure += project.errors.join(u'\n');
    EXPECT_TRUE(failure.contains(QLatin1String("Class TNoSuchThing not found")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String("Unit2.form, line 2"))) << failure.toStdString();
    EXPECT_TRUE(project.form.isNull());
}
