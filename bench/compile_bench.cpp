// Compiling one long unit (what each run start and each Ctrl+Space on it does) in both dialects
// at 10,000 to 100,000 lines: routines with locals, a loop and a branch, and a unit variable per
// routine, the Basic one untyped as Basic is written. Rounds of the dialects alternate; each
// figure is the least CPU time. Aims: linear growth (x2.0 per doubling; from 10,000 to 100,000
// lines at most x2.4 per doubling) and Basic within 1.5x of Pascal.
#include "BenchMeasure.h"

#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>

using namespace quenvaris::platform::script;

namespace {

constexpr int rounds = 5;
constexpr double growthAim = 2.4;
constexpr double dialectAim = 1.5;

QString pascalUnit(int lines)
{
    QString text = QStringLiteral("unit Long;\n\n");
    int i = 0;
    for (qsizetype written = 2; written < lines - 3;) {
        ++i;
        const QString block = QStringLiteral("var G%1: Integer;\n\n"
                               "function F%1(A: Integer): Integer;\nvar\n  X, Y: Integer;\n"
                               "begin\n  X := A + G%1;\n  Y := 0;\n  while X > 0 do\n"
                               "    X := X - 1;\n  if X > 10 then\n    Y := X * 2\n  else\n"
                               "    Y := X + F%2(1);\n  Result := Y;\nend;\n\n")
                    .arg(i)
                    .arg(i > 1 ? i - 1 : 1);
        text += block;
        written += block.count(u'\n');
    }
    return text + QStringLiteral("begin\nend.\n");
}

QString basicUnit(int lines)
{
    QString text;
    int i = 0;
    for (qsizetype written = 0; written < lines - 1;) {
        ++i;
        const QString block = QStringLiteral("DIM G%1\n\n"
                               "FUNCTION F%1(A)\n  DIM X, Y\n  X = A + G%1\n  Y = 0\n"
                               "  WHILE X > 0\n    X = X - 1\n  WEND\n  IF X > 10 THEN\n"
                               "    Y = X * 2\n  ELSE\n    Y = X + F%2(1)\n  END IF\n"
                               "  F%1 = Y\nEND FUNCTION\n\n")
                    .arg(i)
                    .arg(i > 1 ? i - 1 : 1);
        text += block;
        written += block.count(u'\n');
    }
    return text;
}

double compileSeconds(Dialect dialect, const QString &text)
{
    ScriptEngine engine;
    engine.setUnit(QStringLiteral("Long"), dialect, text);
    const double start = bench::threadCpuSeconds();
    if (const auto error = engine.compile(QStringLiteral("Long"))) {
        std::fprintf(stderr, "%s\n", qPrintable(error->text()));
        return -1.0;
    }
    return bench::threadCpuSeconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("compiling one unit, least CPU time of %d alternating rounds\n\n", rounds);
    std::printf("| lines | pascal s | basic s | basic/pascal | pascal growth | basic growth |\n");
    bool withinAims = true;
    double previousPascal = 0.0, previousBasic = 0.0;
    int previousLines = 0;
    double firstPascal = 0.0, firstBasic = 0.0;
    int firstLines = 0;
    for (const int lines : {10'000, 25'000, 50'000, 100'000}) {
        const QString pascal = pascalUnit(lines);
        const QString basic = basicUnit(lines);
        double p = 1e9, b = 1e9;
        for (int round = 0; round < rounds; ++round) {
            p = std::min(p, compileSeconds(Dialect::Pascal, pascal));
            b = std::min(b, compileSeconds(Dialect::Basic, basic));
        }
        if (p < 0 || b < 0)
            return 2;
        // Growth per doubling of the lines, whatever the step between two sizes.
        const double doublings = previousLines ? std::log2(double(lines) / previousLines) : 0.0;
        const double pGrowth = previousLines ? std::pow(p / previousPascal, 1.0 / doublings) : 0;
        const double bGrowth = previousLines ? std::pow(b / previousBasic, 1.0 / doublings) : 0;
        std::printf("| %d | %.3f | %.3f | %.2f | %s | %s |\n", lines, p, b, b / p,
                    previousLines ? qPrintable(QString::number(pGrowth, 'f', 2)) : "-",
                    previousLines ? qPrintable(QString::number(bGrowth, 'f', 2)) : "-");
        std::fflush(stdout);
        withinAims = withinAims && b / p <= dialectAim;
        if (!previousLines) {
            firstPascal = p;
            firstBasic = b;
            firstLines = lines;
        }
        previousPascal = p;
        previousBasic = b;
        previousLines = lines;
    }
    // Over the whole range, where the noise of a loaded machine counts least.
    const double doublings = std::log2(double(previousLines) / firstLines);
    const double pascalGrowth = std::pow(previousPascal / firstPascal, 1.0 / doublings);
    const double basicGrowth = std::pow(previousBasic / firstBasic, 1.0 / doublings);
    std::printf("\ngrowth per doubling from %d to %d lines: Pascal x%.2f, Basic x%.2f\n",
                firstLines, previousLines, pascalGrowth, basicGrowth);
    withinAims = withinAims && pascalGrowth <= growthAim && basicGrowth <= growthAim;
    std::printf("%s (aims: x%.1f per doubling, Basic within %.1fx of Pascal)\n",
                withinAims ? "within the aims" : "NOT within the aims", growthAim, dialectAim);
    return withinAims ? 0 : 1;
}
