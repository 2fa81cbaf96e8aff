/*
 * Tests finding a path whatever the case of its letters. lookUpIgnoringCase returns the spelling
 * found on disk for both the folder and the file parts, whether a match was found, and the
 * matching names when there are several. resolveIgnoringCase throws a FileError naming every
 * candidate when the match is ambiguous, but prefers an exact match.
 */
#include "platform/text/FileError.h"
#include "platform/text/FileLookup.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using quenvaris::testing::TempDir;

TEST(FileLookup, FindsTheEntryAsWindowsNamedItInAnyCase)
{
    TempDir dir;
    dir.mkdir("Sub");
    dir.write("Sub/Unit1.pascal", "x");
    dir.write("Unit2.form", "x");
    struct Case
    {
        const char *asked;
        const char *found; // empty: not found, the path stays as asked
    };
    const Case cases[] = {
        {"Sub/Unit1.pascal", "Sub/Unit1.pascal"},
        {"sub/unit1.PASCAL", "Sub/Unit1.pascal"},
        {"SUB/UNIT1.PASCAL", "Sub/Unit1.pascal"},
        {"unit2.FORM", "Unit2.form"},
        {"Sub/Unit3.pascal", ""},
        {"Other/Unit1.pascal", ""},
    };
    for (const Case &c : cases) {
        const FileLookup lookup = lookUpIgnoringCase(dir.file(c.asked));
        // A path that is not found comes back exactly as asked, whether the file or its folder is
        // missing.
        const QString expected = *c.found ? dir.file(c.found) : dir.file(c.asked);
        EXPECT_EQ(lookup.path, expected) << c.asked;
        EXPECT_EQ(lookup.found, *c.found != 0) << c.asked;
        EXPECT_TRUE(lookup.ambiguous.isEmpty()) << c.asked;
    }
}

TEST(FileLookup, SeveralMatchesAreNamedInTheError)
{
    TempDir dir;
    dir.write("Unit1.pascal", "a");
    // The two names differ only in case, so both match a lookup of "unit1.pascal".
    dir.write("UNIT1.pascal", "b");
    const FileLookup lookup = lookUpIgnoringCase(dir.file("unit1.pascal"));
    EXPECT_FALSE(lookup.found);
    // Neither name matches "unit1.pascal" exactly, so both are reported and nothing counts as
    // found.
    EXPECT_EQ(lookup.ambiguous.size(), 2);
    try {
        resolveIgnoringCase(dir.file("unit1.pascal"));
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(dir.file("Unit1.pascal"))) << e.what();
        EXPECT_TRUE(e.message().contains(dir.file("UNIT1.pascal"))) << e.what();
    }
    // The exact name wins over its case variants.
    EXPECT_EQ(resolveIgnoringCase(dir.file("UNIT1.pascal")), dir.file("UNIT1.pascal"));
}
