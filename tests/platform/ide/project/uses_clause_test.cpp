/*
 * Tests renameInUsesClauses, which renames a unit in the uses clauses of Pascal or Basic source.
 * Every case renames Unit2 to Monitor and gives the exact expected text. Only whole, undotted
 * entries of uses or IMPORTS clauses change, in any letter case. Comments, strings, qualified
 * references in code and the rest of the text, line breaks included, stay as they were. Source the
 * reader cannot parse comes back unchanged.
 */
#include "platform/ide/project/UsesClause.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

// One renaming case, with the language whose syntax decides what counts as a clause, a comment or
// a string.
struct UsesCase
{
    const char *label;
    TScriptLanguage language;
    // Source as UTF-8, converted before the call.
    const char *before;
    // Expected result, equal to before when nothing may change.
    const char *after;
};

// Unit2 was saved as Monitor.
const UsesCase kCases[] = {
    {"the generated main unit",
     slPascal,
     "uses\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2;\r\n\r\nvar\r\n"
     "  MainForm: TForm2;\r\nbegin\r\n  MainForm := TForm2.Create(Application);\r\nend;\r\n",
     "uses\r\n  Classes, Graphics, Controls, Forms, Dialogs, Monitor;\r\n\r\nvar\r\n"
     "  MainForm: TForm2;\r\nbegin\r\n  MainForm := TForm2.Create(Application);\r\nend;\r\n"},
    {"the generated Basic main unit",
     slBasic,
     "USES\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2\r\n\r\n"
     "DIM MainForm AS TForm2\r\n",
     "USES\r\n  Classes, Graphics, Controls, Forms, Dialogs, Monitor\r\n\r\n"
     "DIM MainForm AS TForm2\r\n"},
    {"any letter case, first entry, and an 'in' file name",
     slPascal,
     "uses UNIT2 in 'Unit2.pascal', Unit22, Unit2X;\nbegin end;\n",
     "uses Monitor in 'Unit2.pascal', Unit22, Unit2X;\nbegin end;\n"},
    {"comments, strings and code stay; both uses clauses follow",
     slPascal,
     "{ Unit2 } program P; interface uses (* Unit2 *) Classes, // Unit2\n  Unit2;\n"
     "implementation uses unit2;\nbegin ShowMessage('Unit2'); Unit2.Go; end;\n",
     "{ Unit2 } program P; interface uses (* Unit2 *) Classes, // Unit2\n  Monitor;\n"
     "implementation uses Monitor;\nbegin ShowMessage('Unit2'); Unit2.Go; end;\n"},
    {"a dotted unit name is another unit",
     slPascal,
     "uses Unit2.Sub, My.Unit2;\n",
     "uses Unit2.Sub, My.Unit2;\n"},
    {"Basic: IMPORTS, comments and strings",
     slBasic,
     "' uses Unit2\nIMPORTS Unit2, Classes ' Unit2\nShowMessage(\"Unit2\")\n"
     "USES Classes,\n  unit2\n",
     "' uses Unit2\nIMPORTS Monitor, Classes ' Unit2\nShowMessage(\"Unit2\")\n"
     "USES Classes,\n  Monitor\n"},
    {"text after a non-ASCII line keeps its place",
     slPascal,
     "// Gr\xc3\xbc\xc3\x9f\xe2\x82\xac \xf0\x9f\x98\x80\nuses Unit2;\n",
     "// Gr\xc3\xbc\xc3\x9f\xe2\x82\xac \xf0\x9f\x98\x80\nuses Monitor;\n"},
    {"no uses clause", slPascal, "begin Unit2 := 1; end;\n", "begin Unit2 := 1; end;\n"},
    {"text the reader cannot read stays",
     slPascal,
     "uses Unit2;\nbegin x := 'open\n",
     "uses Unit2;\nbegin x := 'open\n"},
};

// The case's label names the test.
void PrintTo(const UsesCase &c, std::ostream *os)
{
    *os << c.label;
}

class UsesClauseRename : public ::testing::TestWithParam<UsesCase>
{};

} // namespace

TEST_P(UsesClauseRename, OnlyTheEntriesNamingTheUnitTakeTheNewName)
{
    const UsesCase &c = GetParam();
    // The old and new names are fixed for every case, so only the source text and the language
    // vary.
    EXPECT_EQ(renameInUsesClauses(QString::fromUtf8(c.before),
                                  c.language,
                                  QStringLiteral("Unit2"),
                                  QStringLiteral("Monitor")),
              QString::fromUtf8(c.after))
        << c.label;
}

// No name generator is given, so the tests are numbered; the PrintTo overload above shows each
// case's label in failure output.
INSTANTIATE_TEST_SUITE_P(Cases, UsesClauseRename, ::testing::ValuesIn(kCases));
