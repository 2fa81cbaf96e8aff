/*
 * Drives ScriptEngine through damaged source, missing units, failed compiles and the order in
 * which units start. Each test builds a fresh engine, gives it units with setUnit, and then
 * compiles, runs or fetches a callable. Printed lines are captured through host().setOutput. The
 * damage suite takes the first unit of every case file, both cut short and with one character
 * replaced. It asks only that any compile error carries a message and the unit's name, and that
 * namesInScope returns for the broken text.
 */
#include "CaseRunner.h"

#include "platform/script/ScriptEngine.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quenvaris::platform::script;
using namespace quenvaris::platform::script::testhost;

namespace {

// Compiling a broken unit must end in an error with a place, never in a crash; code insight
// must answer for it too.
void compileDamaged(const QString &text, Dialect dialect, const QString &what)
{
    ScriptEngine engine;
    engine.setUnit(QStringLiteral("Damaged"), dialect, text);
    const std::optional<ScriptError> error = engine.compile(QStringLiteral("Damaged"));
    // Some cuts still leave a valid program, so a missing error is accepted; only an error that
    // does appear must carry a message and the unit's name.
    if (error) {
        EXPECT_FALSE(error->message.isEmpty()) << what.toStdString();
        EXPECT_EQ(error->unit, QStringLiteral("Damaged")) << what.toStdString();
    }
    const int lines = int(text.count(u'\n')) + 1;
    engine.namesInScope(QStringLiteral("Damaged"), lines, 1);
}

} // namespace

// One test per case file, each cut and damaged every 17 characters.
class DamagedUnits : public testing::TestWithParam<std::string>
{};

TEST_P(DamagedUnits, FailCleanly)
{
    const QString file = caseFilePath(GetParam());
    const ScriptCase scriptCase = loadCase(file);
    const Dialect dialect = scriptCase.basic ? Dialect::Basic : Dialect::Pascal;
    // Only the first unit of a case is damaged, in the dialect the case declares.
    const QString text = scriptCase.units.front().second;
    const QString damage = QStringLiteral("';\"(#{[.:=");
    // Cuts fall at 0, 17, 34 and so on while they stay inside the text, so the empty text (cut 0)
    // is compiled too.
    for (qsizetype cut = 0; cut < text.size(); cut += 17) {
        compileDamaged(text.left(cut), dialect, file + QStringLiteral(" cut at %1").arg(cut));
        QString damaged = text;
        // The replacement cycles through the ten damage characters: cut 0 gets a quote, cut 17
        // gets ';', and cut 170 wraps back to the quote. The index is in range because cut <
        // text.size().
        damaged[cut] = damage.at((cut / 17) % damage.size());
        compileDamaged(damaged, dialect, file + QStringLiteral(" damaged at %1").arg(cut));
    }
}

INSTANTIATE_TEST_SUITE_P(CaseFiles,
                         DamagedUnits,
                         testing::ValuesIn(caseFileParameters()),
                         [](const auto &info) { return caseTestName(info.param); });

TEST(ScriptEngine, EveryCaseFileIsCutAndDamaged)
{
    // Guards the suite above: if case files were not found, it would shrink to a few tests without
    // failing.
    EXPECT_GT(caseFileParameters().size(), 100u);
}

TEST(ScriptEngine, MissingUnitsAndRoutinesAreReportedByName)
{
    ScriptEngine engine;
    // A unit that was never set cannot run, and the error message must name it.
    const auto missing = engine.run(QStringLiteral("Nowhere"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->message.contains(QStringLiteral("Nowhere")));
    // An upper-case extension still selects the Basic dialect.
    EXPECT_EQ(ScriptEngine::dialectOfFile(QStringLiteral("Unit1.BASIC")), Dialect::Basic);
    EXPECT_EQ(ScriptEngine::dialectOfFile(QStringLiteral("Unit1.pascal")), Dialect::Pascal);
}

TEST(ScriptEngine, AFailedCompileLeavesTheOtherUnitsUsable)
{
    ScriptEngine engine;
    QStringList lines;
    engine.host().setOutput([&](const QString &text) { lines << text; });
    engine.setUnit(QStringLiteral("Good"),
                   Dialect::Pascal,
                   QStringLiteral(
                       "procedure Hello;\nbegin\n  WriteLn('hello');\nend;\nbegin\nend;\n"));
    engine.setUnit(QStringLiteral("Bad"),
                   Dialect::Pascal,
                   QStringLiteral("uses Good;\nbegin\n  Hello(;\nend;\n"));
    // Bad uses Good and has a syntax error at "Hello(;", so its compile must fail.
    ASSERT_TRUE(engine.compile(QStringLiteral("Bad")).has_value());
    // After Bad's failed compile, Good's Hello can still be fetched and called; call() returns no
    // error and the routine prints its line.
    const ScriptCallable hello = engine.callable(QStringLiteral("Good"), QStringLiteral("Hello"));
    ASSERT_TRUE(hello.isValid());
    EXPECT_FALSE(hello.call().has_value());
    EXPECT_EQ(lines, QStringList{QStringLiteral("hello")});
}

TEST(ScriptEngine, UsedUnitsRunTheirMainBlocksOnceBeforeTheUnit)
{
    ScriptEngine engine;
    QStringList lines;
    engine.host().setOutput([&](const QString &text) { lines << text; });
    // A uses B and C, B uses C, and C uses A back, so the uses form a cycle.
    engine.setUnit(QStringLiteral("A"),
                   Dialect::Pascal,
                   QStringLiteral("uses B, C;\nbegin\n  WriteLn('A');\nend."));
    // B is written in Basic, so units of both dialects can use one another.
    engine.setUnit(QStringLiteral("B"), Dialect::Basic, QStringLiteral("USES C\nPrint \"B\"\n"));
    engine.setUnit(QStringLiteral("C"),
                   Dialect::Pascal,
                   QStringLiteral("uses A;\nbegin\n  WriteLn('C');\nend."));
    ASSERT_FALSE(engine.run(QStringLiteral("A")).has_value());
    // C's main block runs before B's, and B's before A's. Each runs only once, even though C is
    // reached from both A and B and itself uses A.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
}
