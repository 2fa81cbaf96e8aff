/*
 * Tests the text helpers behind published events, in both script dialects. routineFitsEvent
 * compares a routine's parameter list, written in either Pascal or Basic form, with an event's
 * Pascal declaration. insertHandlerStub writes an empty handler into a script and reports the line
 * of its body, where the cursor is meant to go.
 */
#include "platform/ide/hooks/PublishedEvents.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

TEST(PublishedEvents, RoutinesFitEventsByParametersInBothDialects)
{
    struct Case
    {
        const char *event;
        const char *routine;
        bool fits;
    };
    // Names never matter; count, type (case-insensitively) and var-ness do. Basic parameters
    // without AS fit any type, but a var parameter needs BYREF. Grouped names such as "X, Y:
    // Integer" count once each, so "Y AS String" fails on its type.
    const Case cases[] = {
        {"Sender: TObject", "Sender: TObject", true},
        {"Sender: TObject", "Sender", true},
        {"Sender: TObject", "S: tobject", true},
        {"Sender: TObject", "", false},
        {"Sender: TObject", "Sender: TObject; X: Integer", false},
        {"Sender: TObject", "Count: Integer", false},
        {"Sender: TObject; var Key: Char", "Sender: TObject; Key: Char", false},
        {"Sender: TObject; var Key: Char", "Sender, BYREF Key", true},
        {"Sender: TObject; var Key: Char", "Sender, Key", false},
        {"Sender, Source: TObject; X, Y: Integer",
         "Sender: TObject; Source: TObject; X: Integer; Y: Integer", true},
        {"Sender, Source: TObject; X, Y: Integer", "Sender, Source, X AS Integer, Y AS String",
         false},
        {"Sender: TObject; const EventInfo: TGestureEventInfo; var Handled: Boolean",
         "Sender, EventInfo, BYREF Handled", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(routineFitsEvent(c.event, c.routine), c.fits) << c.event << " / " << c.routine;
}

TEST(PublishedEvents, StubsGoBeforeThePascalMainBlockOrAtTheEnd)
{
    struct Case
    {
        TScriptLanguage language;
        const char *text;
        const char *expected;
        int bodyLine;
    };
    // bodyLine is the 1-based line of the empty body. In the first case the stub follows "uses A;"
    // and its blank line: heading at 3, begin at 4, body at 5.
    const Case cases[] = {
        {slPascal, "uses A;\r\n\r\nbegin\r\nend;\r\n",
         "uses A;\r\n\r\nprocedure P(Sender: "
         "TObject);\r\nbegin\r\n  \r\nend;\r\n\r\nbegin\r\nend;\r\n",
         5},
        // A routine's own begin is indented or comes before the main block's.
        {slPascal, "procedure Q;\r\nbegin\r\nend;\r\n\r\nbegin\r\n  Q;\r\nend.",
         "procedure Q;\r\nbegin\r\nend;\r\n\r\nprocedure P(Sender: TObject);\r\nbegin\r\n  \r\nend;"
         "\r\n\r\nbegin\r\n  Q;\r\nend.",
         7},
        {slPascal, "", "procedure P(Sender: TObject);\nbegin\n  \nend;\n\n", 3},
        // Without a main block the last begin is a routine's: the stub goes to the end.
        {slPascal, "var X: Integer;\n\nprocedure Q;\nvar\n  I: Integer;\nbegin\nend;\n",
         "var X: Integer;\n\nprocedure Q;\nvar\n  I: Integer;\nbegin\nend;\n\n"
         "procedure P(Sender: TObject);\nbegin\n  \nend;\n\n",
         11},
        {slBasic, "DIM A\r\nA = 1", "DIM A\r\nA = 1\r\n\r\nSUB P(Sender)\r\n  \r\nEND SUB\r\n\r\n",
         5},
    };
    for (const Case &c : cases) {
        int line = 0;
        EXPECT_EQ(insertHandlerStub(c.text, c.language, "P", "Sender: TObject", &line), c.expected)
            << c.text;
        EXPECT_EQ(line, c.bodyLine) << c.text;
    }
}
