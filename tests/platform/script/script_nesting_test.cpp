/*
 * Checks the compiler's limit of 200 nesting levels and that long flat chains are not mistaken for
 * nesting. runUnit gives a fresh engine a single unit named "Deep", collects its printed lines and
 * returns them together with the error from run. The deep cases compare the exact message, line
 * and column of the error. The remaining tests expect programs at or near the limit, and chains of
 * thousands of terms or branches, to run and print the right values.
 */
#include "platform/script/ScriptEngine.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform::script;

namespace {

// What one run left behind: its error, if any, and every printed line in order.
struct Outcome
{
    std::optional<ScriptError> error;
    QStringList output;
};

// Each call uses its own engine, so no unit or output carries over between cases.
Outcome runUnit(Dialect dialect, const QString &text)
{
    ScriptEngine engine;
    Outcome outcome;
    engine.host().setOutput([&](const QString &line) { outcome.output << line; });
    engine.setUnit(QStringLiteral("Deep"), dialect, text);
    outcome.error = engine.run(QStringLiteral("Deep"));
    return outcome;
}

// A count of 0 or less gives an empty string.
QString repeated(const QString &piece, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

} // namespace

// Input nested far deeper than any program needs ends in a compile error at the place where the
// nesting passes the limit, in both dialects and for expressions and statements alike.
TEST(ScriptNesting, DeepNestingIsACompileErrorAtItsPlace)
{
    // A hundred times the limit of 200.
    const int deep = 20000;
    const QString parens = repeated(QStringLiteral("("), deep) + u'1'
                           + repeated(QStringLiteral(")"), deep);
    const QString calls = repeated(QStringLiteral("Abs("), deep) + u'1'
                          + repeated(QStringLiteral(")"), deep);
    struct Case
    {
        const char *what;
        Dialect dialect;
        QString text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"Pascal parentheses", Dialect::Pascal,
         QStringLiteral("var X: Integer;\nbegin\n  X := %1;\nend.").arg(parens), 3, 8 + 200},
        {"Basic parentheses", Dialect::Basic, QStringLiteral("DIM X\nX = %1\n").arg(parens), 2,
         5 + 200},
        {"Pascal calls", Dialect::Pascal,
         QStringLiteral("var X: Integer;\nbegin\n  X := %1;\nend.").arg(calls), 3, 8 + 4 * 200},
        {"Pascal signs", Dialect::Pascal,
         QStringLiteral("begin\n  WriteLn(%1 1);\nend.").arg(repeated(QStringLiteral("- "), deep)),
         2, 11 + 2 * 200},
        {"Basic Not", Dialect::Basic,
         QStringLiteral("Print %1 True\n").arg(repeated(QStringLiteral("Not "), deep)), 1,
         7 + 4 * 200},
        {"Pascal blocks", Dialect::Pascal,
         QStringLiteral("begin\n%1\n%2end.")
             .arg(repeated(QStringLiteral("begin\n"), deep),
                  repeated(QStringLiteral("end;\n"), deep)),
         202, 1},
        {"Basic IF blocks", Dialect::Basic,
         repeated(QStringLiteral("IF True THEN\n"), deep)
             + repeated(QStringLiteral("END IF\n"), deep),
         201, 1},
        {"Basic WHILE blocks", Dialect::Basic,
         repeated(QStringLiteral("WHILE False\n"), deep) + repeated(QStringLiteral("WEND\n"), deep),
         201, 1},
    };
    // The cases share nothing, since each goes through its own runUnit call.
    for (const Case &c : cases) {
        const Outcome outcome = runUnit(c.dialect, c.text);
        ASSERT_TRUE(outcome.error.has_value()) << c.what;
        // The message is compared word for word, limit included.
        EXPECT_EQ(outcome.error->message, QStringLiteral("Nesting too deep (more than 200 levels)"))
            << c.what;
        EXPECT_EQ(outcome.error->line, c.line) << c.what;
        EXPECT_EQ(outcome.error->column, c.column) << c.what;
    }
}

// Nesting up to the limit compiles and runs (if ... then begin is two levels).
TEST(ScriptNesting, NestingUpToTheLimitRuns)
{
    // 95 "if True then begin" pairs make 190 statement levels and the 190 parentheses make 190
    // expression levels. Together they pass 200 and the program must still run, so the two kinds
    // of nesting are not added up.
    const QString parens = repeated(QStringLiteral("("), 190) + u'7'
                           + repeated(QStringLiteral(")"), 190);
    Outcome pascal = runUnit(
        Dialect::Pascal,
        QStringLiteral("begin\n%1WriteLn(%2);\n%3end.")
            .arg(repeated(QStringLiteral("if True then begin\n"), 95), parens,
                 repeated(QStringLiteral("end;\n"), 95)));
    // gtest builds the streamed message only when the expectation fails, that is, only when an
    // error exists, so error-> is reached only then.
    EXPECT_FALSE(pascal.error.has_value()) << pascal.error->text().toStdString();
    EXPECT_EQ(pascal.output, QStringList{QStringLiteral("7")});
    // 150 IFs with 190 parentheses inside them, again each kind under the limit on its own.
    Outcome basic = runUnit(Dialect::Basic, repeated(QStringLiteral("IF True THEN\n"), 150)
                                                + QStringLiteral("Print %1\n").arg(parens)
                                                + repeated(QStringLiteral("END IF\n"), 150));
    EXPECT_FALSE(basic.error.has_value()) << basic.error->text().toStdString();
    EXPECT_EQ(basic.output, QStringList{QStringLiteral("7")});
}

// Long chains are no nesting: thousands of terms, ELSEIF branches and else-ifs compile and run.
TEST(ScriptNesting, LongChainsRun)
{
    const int terms = 20000;
    // S starts empty and gains 20000 copies of "x", so both Len calls print 20000. The second
    // chain starts from the literal "" instead of a variable.
    Outcome concat = runUnit(Dialect::Basic,
                             QStringLiteral("DIM S, A\nA = \"x\"\nS = \"\"\nS = S%1\nPrint Len(S)\n"
                                            "Print Len(\"\"%1)\n")
                                 .arg(repeated(QStringLiteral(" & A"), terms)));
    EXPECT_FALSE(concat.error.has_value());
    EXPECT_EQ(concat.output, (QStringList{QString::number(terms), QString::number(terms)}));

    // N is 0 plus 20000 twos, that is 40000; 1 minus 20000 ones is -19999; the chain of and-ed
    // true comparisons stays True.
    Outcome sum = runUnit(Dialect::Pascal,
                          QStringLiteral("const N = 0%1;\nbegin\n  WriteLn(N);\n  WriteLn(1%2);\n"
                                         "  WriteLn((1 > 0)%3);\nend.")
                              .arg(repeated(QStringLiteral(" + 2"), terms),
                                   repeated(QStringLiteral(" - 1"), terms),
                                   repeated(QStringLiteral(" and (1 > 0)"), terms)));
    EXPECT_FALSE(sum.error.has_value()) << sum.error->text().toStdString();
    EXPECT_EQ(sum.output, (QStringList{QString::number(2 * terms), QString::number(1 - terms),
                                       QStringLiteral("True")}));

    // N is 19999, so only the last ELSEIF matches, and every earlier condition has to be tested
    // and passed on the way.
    QString elseIfs = QStringLiteral("DIM N\nN = %1\nIF N = 0 THEN\n  Print 0\n").arg(terms - 1);
    for (int i = 1; i < terms; ++i)
        elseIfs += QStringLiteral("ELSEIF N = %1 THEN\n  Print %1\n").arg(i);
    elseIfs += QStringLiteral("END IF\n");
    Outcome basicIfs = runUnit(Dialect::Basic, elseIfs);
    EXPECT_FALSE(basicIfs.error.has_value());
    EXPECT_EQ(basicIfs.output, QStringList{QString::number(terms - 1)});

    // The same chain in Pascal; the final else must never print 'none'.
    QString pascalIfs = QStringLiteral("var N: Integer;\nbegin\n  N := %1;\n  if N = 0 then "
                                       "WriteLn(0)\n").arg(terms - 1);
    for (int i = 1; i < terms; ++i)
        pascalIfs += QStringLiteral("  else if N = %1 then WriteLn(%1)\n").arg(i);
    pascalIfs += QStringLiteral("  else WriteLn('none');\nend.");
    Outcome pascalChain = runUnit(Dialect::Pascal, pascalIfs);
    EXPECT_FALSE(pascalChain.error.has_value());
    EXPECT_EQ(pascalChain.output, QStringList{QString::number(terms - 1)});
}

// A failing condition deep in an ELSEIF chain is reported at its own line.
TEST(ScriptNesting, ErrorInAnElseIfConditionHasItsLine)
{
    const Outcome outcome = runUnit(
        Dialect::Pascal, QStringLiteral("var A, B: Integer;\nbegin\n  if A = 1 then\n    A := 2\n"
                                        "  else if A div B = 0 then\n    A := 3;\nend."));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->line, 5);
    EXPECT_EQ(outcome.error->message, QStringLiteral("Division by zero"));
}
