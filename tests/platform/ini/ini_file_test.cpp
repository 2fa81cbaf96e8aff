/*
 * Tests IniFile, which reads, edits and writes text made of sections and key=value lines. One
 * shared sample text serves the readString and readInteger tables. The other tests check the CRLF
 * layout toText writes, and that overwriting keeps an entry's place and first spelling. They also
 * check that line breaks in written values are flattened, that saving and loading work through
 * real files, including one with a byte-order mark and one that is not UTF-8, and that deleting
 * keys and sections ignores case.
 */
#include "platform/ini/IniFile.h"

#include "platform/text/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using quenvaris::platform::FileError;
using quenvaris::platform::IniFile;
using quenvaris::testing::TempDir;

namespace {

// Holds every key the two tables query. The lines before [Files] must never be read as keys of
// Files. The lines from [ Other ] on show that a real header switches sections while an unclosed
// bracket does not. The Bad, Big, Negative and Plus values feed the integer cases.
const char *const kSample =
    "Orphan=before any section\n"
    "; comment line\r\n"
    "   ; indented comment=1\r\n"
    "\r\n"
    "   \t  \r\n"
    "[Files]\r\n"
    "File1=Unit1.pascal\r\n"
    "  Language1 = 0  \r\n"
    "file2=..\\shared\\Tools.basic\r"
    "Key With Spaces =  value with spaces \r\n"
    "Equals=a=b = c\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "FILE1=second File1 is ignored\r\n"
    "FileCount=2\r\n"
    "Bad=12x\r\n"
    "Big=99999999999\r\n"
    "Negative=-7\r\n"
    "Plus=+3\r\n"
    "Semicolon=a;b\r\n"
    "[ Other ]\r\n"
    "Name=other\r\n"
    "[unclosed\r\n"
    "Inside=still Other\r\n"
    "[files]\r\n"
    "MainUnit=Unit1\r\n";

// One lookup and the value readString must return; "<default>" means the key must count as absent.
struct StringCase
{
    const char *section;
    const char *key;
    const char *expected;
};

void PrintTo(const StringCase &c, std::ostream *os) { *os << c.section << "/" << c.key; }

class IniReadString : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(IniReadString, FollowsTheReadingRules)
{
    const IniFile ini = IniFile::fromText(QString::fromUtf8(kSample));
    const StringCase &c = GetParam();
    // "<default>" is passed as the fallback so that a missing key can be told apart from a
    // present, empty value.
    EXPECT_EQ(ini.readString(c.section, c.key, "<default>"), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadString,
    ::testing::Values(
        StringCase{"Files", "File1", "Unit1.pascal"},
        StringCase{"FILES", "file1", "Unit1.pascal"},       // names ignore case; first wins
        StringCase{"Files", "Language1", "0"},              // blanks around key and value
        StringCase{"Files", "FILE2", "..\\shared\\Tools.basic"}, // lone CR ends a line
        StringCase{"Files", "key with spaces", "value with spaces"},
        StringCase{"Files", "Equals", "a=b = c"},           // split at the first "="
        StringCase{"Files", "Empty", ""},                   // present but empty: not the default
        StringCase{"Files", "NoEquals", "<default>"},
        StringCase{"Files", "; comment line", "<default>"},
        StringCase{"Files", "; indented comment", "<default>"},
        StringCase{"Files", "Semicolon", "a;b"},            // ";" only starts a comment line
        StringCase{"Files", "MainUnit", "Unit1"},           // "[files]" continues "[Files]"
        StringCase{"Files", "Missing", "<default>"},
        StringCase{"Other", "Name", "other"},               // "[ Other ]" is "Other"
        StringCase{"Other", "Inside", "still Other"},       // "[unclosed" is no section
        StringCase{"Other", "File1", "<default>"},
        StringCase{"", "Orphan", "<default>"},
        StringCase{"Missing", "File1", "<default>"}));

// One readInteger lookup in the files section, with the fallback to pass and the number expected
// back.
struct IntegerCase
{
    const char *key;
    int defaultValue;
    int expected;
};

void PrintTo(const IntegerCase &c, std::ostream *os) { *os << c.key; }

class IniReadInteger : public ::testing::TestWithParam<IntegerCase>
{
};

TEST_P(IniReadInteger, ReadsNumbersOrTheDefault)
{
    const IniFile ini = IniFile::fromText(QString::fromUtf8(kSample));
    const IntegerCase &c = GetParam();
    EXPECT_EQ(ini.readInteger("files", c.key, c.defaultValue), c.expected);
}

// Leading - and + signs parse. Trailing letters as in 12x, a value beyond the range of int, an
// empty value, text and a missing key all give the fallback.
INSTANTIATE_TEST_SUITE_P(Rules, IniReadInteger,
                         ::testing::Values(IntegerCase{"FileCount", 0, 2},
                                           IntegerCase{"Language1", -1, 0},
                                           IntegerCase{"Language9", -1, -1},
                                           IntegerCase{"Negative", 0, -7},
                                           IntegerCase{"Plus", 0, 3},
                                           IntegerCase{"Bad", 5, 5},
                                           IntegerCase{"Big", 5, 5},
                                           IntegerCase{"Empty", 5, 5},
                                           IntegerCase{"File1", 5, 5}));

TEST(IniFile, WritesTheProjectFileLayout)
{
    IniFile ini;
    ini.writeString("Files", "File1", "Unit1.pascal");
    ini.writeInteger("Files", "Language1", 0);
    ini.writeString("Files", "File2", "..\\other\\Tools.basic");
    ini.writeInteger("Files", "Language2", 1);
    ini.writeInteger("Files", "FileCount", 2);
    ini.writeString("Files", "MainUnit", "Unit1");
    // Sections and keys come out in the order written. Every line ends in CRLF, each section ends
    // with an empty line, and values are written as given, backslashes included.
    EXPECT_EQ(ini.toText(), QStringLiteral("[Files]\r\n"
                                           "File1=Unit1.pascal\r\n"
                                           "Language1=0\r\n"
                                           "File2=..\\other\\Tools.basic\r\n"
                                           "Language2=1\r\n"
                                           "FileCount=2\r\n"
                                           "MainUnit=Unit1\r\n"
                                           "\r\n"));
}

TEST(IniFile, OverwriteKeepsPlaceAndFirstSpelling)
{
    IniFile ini = IniFile::fromText("[MRU]\nFile1=a\nFile2=b\n[Other]\nX=1\n");
    // Overwriting FILE1 under "mru" changes File1 where it stands and keeps the spellings MRU and
    // File1. A new key goes to the end of its section, and a new section goes after the existing
    // ones.
    ini.writeString("mru", "FILE1", "c");
    ini.writeString("MRU", "File3", "d");
    ini.writeString("New", "Y", "2");
    EXPECT_EQ(ini.toText(), QStringLiteral("[MRU]\r\nFile1=c\r\nFile2=b\r\nFile3=d\r\n\r\n"
                                           "[Other]\r\nX=1\r\n\r\n"
                                           "[New]\r\nY=2\r\n\r\n"));
}

TEST(IniFile, LineBreaksInWrittenValuesCannotInjectLines)
{
    IniFile ini;
    // Each line break is written as a space, so reading back finds one section and one key holding
    // the whole value.
    ini.writeString("MRU", "File1", "/tmp/a\n[Evil]\nFile2=/x");
    const IniFile back = IniFile::fromText(ini.toText());
    EXPECT_EQ(back.sections(), QStringList{"MRU"});
    EXPECT_EQ(back.keys("MRU"), QStringList{"File1"});
    EXPECT_EQ(back.readString("MRU", "File1"), "/tmp/a [Evil] File2=/x");
}

TEST(IniFile, SavesAndLoadsThroughTextFiles)
{
    TempDir dir;
    IniFile ini;
    ini.writeString("MRU", "File1", QString::fromUtf8("/home/jörg/Demo.IoT"));
    // Saved as UTF-8 with CRLF line ends and no byte-order mark.
    ini.save(dir.file("recent.ini"));
    EXPECT_EQ(dir.read("recent.ini"),
              QByteArray("[MRU]\r\nFile1=/home/j\xC3\xB6rg/Demo.IoT\r\n\r\n"));

    // A leading UTF-8 byte-order mark is skipped on loading.
    dir.write("bom.ini", "\xEF\xBB\xBF[MRU]\nFile1=/x/A.IoT\n");
    EXPECT_EQ(IniFile::load(dir.file("bom.ini")).readString("MRU", "File1"), "/x/A.IoT");
    // Bytes that are not valid UTF-8 still load, and are decoded to the expected name below.
    dir.write("old.IoT", "[Files]\r\nFile1=Gr\xFC\xDF" "e.pascal\r\n");
    EXPECT_EQ(IniFile::load(dir.file("old.IoT")).readString("Files", "File1"),
              QString::fromUtf8("Grüße.pascal"));
}

TEST(IniFile, LoadOfMissingFileThrowsFileError)
{
    TempDir dir;
    // A file that does not exist raises FileError instead of giving an empty IniFile.
    EXPECT_THROW(IniFile::load(dir.file("none.IoT")), FileError);
}

TEST(IniFile, EraseSectionAndDeleteKeyIgnoreCase)
{
    IniFile ini = IniFile::fromText("[A]\nk=1\nj=2\n[B]\nk=3\n");
    // Section and key match in any case: "a"/"K" removes k from A and "b" erases B, while A and j
    // keep their first spelling.
    ini.deleteKey("a", "K");
    ini.eraseSection("b");
    EXPECT_EQ(ini.sections(), QStringList{"A"});
    EXPECT_EQ(ini.keys("A"), QStringList{"j"});
    EXPECT_FALSE(ini.valueExists("A", "k"));
    EXPECT_TRUE(ini.valueExists("a", "J"));
    EXPECT_FALSE(ini.sectionExists("B"));
}

} // namespace
