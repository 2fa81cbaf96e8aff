/*
 * Turns every case file into its own parameterized test, then adds two checks across files. Each
 * case is loaded with loadCase and run with runCase, and an empty failure text counts as a pass.
 * Every Pascal program in the shared folder must have a Basic twin with the same expected output
 * and the same expectation of an error. The last test makes sure runCase does report a mismatch,
 * so that passing cases mean something.
 */
#include "CaseRunner.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quenvaris::platform::script::testhost;

namespace {} // namespace

class ScriptCaseTest : public testing::TestWithParam<std::string>
{};

TEST_P(ScriptCaseTest, PrintsWhatItExpects)
{
    // runCase returns an empty string when the run matched; any other text is the reason, printed
    // next to the parameter.
    const QString failure = runCase(loadCase(caseFilePath(GetParam())));
    EXPECT_TRUE(failure.isEmpty()) << GetParam() << ": " << failure.toStdString();
}

// caseTestName gives each case file its own name in the test listing.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ScriptCaseTest,
                         testing::ValuesIn(caseFileParameters()),
                         [](const auto &info) { return caseTestName(info.param); });

// The same program in both dialects must print the same.
TEST(ScriptSharedCases, BothDialectsAgree)
{
    const QDir shared(caseFilePath("shared"));
    int pairs = 0;
    for (const QString &pascal : shared.entryList({QStringLiteral("*.pascal")})) {
        // The twin's name comes from swapping the last extension, so "loop.pascal" looks for
        // "loop.basic".
        const QString basic = QFileInfo(pascal).completeBaseName() + QStringLiteral(".basic");
        ASSERT_TRUE(shared.exists(basic)) << pascal.toStdString() << " has no Basic twin";
        const ScriptCase p = loadCase(shared.filePath(pascal));
        const ScriptCase b = loadCase(shared.filePath(basic));
        EXPECT_EQ(p.output, b.output) << pascal.toStdString();
        // Only whether an error is expected is compared, not its fields.
        EXPECT_EQ(p.error.has_value(), b.error.has_value()) << pascal.toStdString();
        ++pairs;
    }
    // Without this, an empty or missing shared folder would let the loop pass without checking
    // anything.
    EXPECT_GT(pairs, 0);
}

// The runner itself: a wrong expectation must fail, so that passing cases mean something.
TEST(ScriptCaseRunner, ReportsWrongOutputAndMissingErrors)
{
    ScriptCase wrong;
    wrong.units.append({QStringLiteral("Main"), QStringLiteral("begin WriteLn(1 + 1); end.")});
    // 1 + 1 prints 2, so expecting "3" must yield a failure text.
    wrong.output << QStringLiteral("3");
    EXPECT_FALSE(runCase(wrong).isEmpty());

    ScriptCase noError;
    noError.units.append({QStringLiteral("Main"), QStringLiteral("begin WriteLn(2); end.")});
    noError.output << QStringLiteral("2");
    // The program prints 2 and raises nothing, so the expected "Division by zero" never comes and
    // runCase must report that.
    noError.error = ExpectedError{QString(), 1, 0, QStringLiteral("Division by zero")};
    EXPECT_FALSE(runCase(noError).isEmpty());
}
