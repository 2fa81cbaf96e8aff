/*
 * Tests ProjectIni, which turns the text of a project file into an ordered list of files with
 * their script languages and a main unit name, and turns such a list back into text. A
 * parameterised suite passes each text through fromText and compares every entry's path and
 * language in order, then the main unit. Further tests check that text without a Files section is
 * refused, the exact layout toText writes, and how isAbsolute sorts paths.
 */
#include "platform/ide/project/ProjectIni.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

// One reading case: the project text, the files expected in order with their languages, and the
// expected main unit, empty when the text names none.
struct IniCase
{
    // Streamed into each failure message so the failing case can be told apart.
    const char *label;
    const char *text;
    std::vector<std::pair<QString, TScriptLanguage>> files;
    QString mainUnit;
};

class ProjectIniReading : public ::testing::TestWithParam<IniCase>
{};

} // namespace

TEST_P(ProjectIniReading, ReadsFilesLanguagesAndMainUnit)
{
    const IniCase &c = GetParam();
    const ProjectIni ini = ProjectIni::fromText(QString::fromUtf8(c.text));
    // ASSERT rather than EXPECT: the loop below indexes ini.files by the expected count, so a size
    // mismatch must end the test before it reads past the end.
    ASSERT_EQ(ini.files.size(), c.files.size()) << c.label;
    for (size_t i = 0; i < c.files.size(); ++i) {
        EXPECT_EQ(ini.files[i].path, c.files[i].first) << c.label;
        EXPECT_EQ(ini.files[i].language, c.files[i].second) << c.label;
    }
    EXPECT_EQ(ini.mainUnit, c.mainUnit) << c.label;
}

// Together the cases show that Language 0 is Pascal and 1 is Basic, and that a stated language
// beats the extension. A missing or unknown number, such as 7, falls back to the extension. Only
// FileCount entries are read, so without FileCount no file is read, though MainUnit still is. A
// gap at File1 leaves just File2.
INSTANTIATE_TEST_SUITE_P(
    Rules,
    ProjectIniReading,
    ::testing::Values(
        IniCase{"plain",
                "[Files]\r\nFile1=Unit1.pascal\r\nLanguage1=0\r\nFile2=Unit2.basic\r\n"
                "Language2=1\r\nFileCount=2\r\nMainUnit=Unit1\r\n",
                {{"Unit1.pascal", slPascal}, {"Unit2.basic", slBasic}},
                "Unit1"},
        IniCase{"language wins over extension",
                "[Files]\nFile1=A.basic\nLanguage1=0\nFileCount=1\n",
                {{"A.basic", slPascal}},
                ""},
        IniCase{"missing language: by extension, ignoring case",
                "[Files]\nFile1=A.BASIC\nFile2=B.pascal\nFileCount=2\n",
                {{"A.BASIC", slBasic}, {"B.pascal", slPascal}},
                ""},
        IniCase{"out of range language: by extension",
                "[Files]\nFile1=A.basic\nLanguage1=7\nFileCount=1\n",
                {{"A.basic", slBasic}},
                ""},
        IniCase{"missing FileCount reads as none", "[Files]\nFile1=A.pascal\nMainUnit=A\n", {}, "A"},
        IniCase{"comments, blanks and spaces",
                "; saved by hand\n\n  [files]  \n ; File1=X.pascal\n"
                "  file1 = Unit1.pascal  \nFILECOUNT=1\n",
                {{"Unit1.pascal", slPascal}},
                ""},
        IniCase{"backslashes become slashes and .. stays",
                "[Files]\nFile1=..\\shared\\Tools.basic\nFile2=sub\\U.pascal\nFileCount=2\n",
                {{"../shared/Tools.basic", slBasic}, {"sub/U.pascal", slPascal}},
                ""},
        IniCase{"absolute paths kept",
                "[Files]\nFile1=/opt/p/U.pascal\nFile2=C:\\P\\V.basic\nFileCount=2\n",
                {{"/opt/p/U.pascal", slPascal}, {"C:/P/V.basic", slBasic}},
                ""},
        IniCase{"a missing File entry is skipped",
                "[Files]\nFile2=B.pascal\nFileCount=2\n",
                {{"B.pascal", slPascal}},
                ""},
        IniCase{"other sections ignored", "[Other]\nFileCount=3\n[Files]\nFileCount=0\n", {}, ""}),
    quenvaris::testing::CaseNameOf());

TEST(ProjectIni, AFileWithoutAFilesSectionIsNoProject)
{
    // Empty text, loose words, text whose only section is another one, and binary bytes all raise
    // invalid_argument.
    for (const char *text :
         {"", "just some words\n", "[Other]\nFileCount=1\nFile1=A.pascal\n", "\x89PNG\r\n\x1a\n"})
        EXPECT_THROW(ProjectIni::fromText(QString::fromUtf8(text)), std::invalid_argument) << text;
    // A Files section alone makes a project, even one with no files.
    EXPECT_TRUE(ProjectIni::fromText(QStringLiteral("[Files]\nFileCount=0\n")).files.empty());
}

TEST(ProjectIni, WritesTheLayoutOfTheProjectFile)
{
    ProjectIni ini;
    ini.files = {{"Unit1.pascal", slPascal, {}}, {"../other/Unit2.basic", slBasic, {}}};
    ini.mainUnit = "Unit1";
    // Every line ends in CRLF, each file's language follows it as a number, FileCount comes after
    // the files, and a blank line closes the section.
    EXPECT_EQ(ini.toText(), "[Files]\r\nFile1=Unit1.pascal\r\nLanguage1=0\r\nFile2=../other/Unit2.basic\r\n"
                            "Language2=1\r\nFileCount=2\r\nMainUnit=Unit1\r\n\r\n");
    ini.mainUnit.clear();
    // An empty main unit leaves the MainUnit key out rather than writing it with an empty value.
    EXPECT_FALSE(ini.toText().contains("MainUnit"));
}

TEST(ProjectIni, AbsoluteMeansALeadingSlashOrADriveLetter)
{
    // A leading slash, or a drive letter with a colon, makes a path absolute; a leading .. or a
    // bare name does not.
    EXPECT_TRUE(ProjectIni::isAbsolute("/x/U.pascal"));
    EXPECT_TRUE(ProjectIni::isAbsolute("D:/x/U.pascal"));
    EXPECT_FALSE(ProjectIni::isAbsolute("../x/U.pascal"));
    EXPECT_FALSE(ProjectIni::isAbsolute("U.pascal"));
}
