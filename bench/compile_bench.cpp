// Compiling one long unit (what each run start and each Ctrl+Space on it does) in both dialects
// at 10,000 to 100,000 lines: routines with locals, a loop and a branch, and a unit variable per
// routine, the Basic one untyped as Basic is written. Rounds of the dialects alternate; each
// figure is the least CPU time. Aims: linear growth (x2.0 per doubling; from 10,000 to 100,000
// lines at most x2.4 per doubling) and Basic within 1.5x of Pascal.
// Then the launcher running a project that holds the long Pascal unit, whose main unit shows
// its form and closes it at once: the CPU of the whole process (reading, compiling, starting)
// less that of the same project with an empty unit. Aim: 0.17 s at 50,000 lines.
#include "BenchMeasure.h"
#include "ChildProcess.h"

#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace quenvaris::platform::script;

namespace {

constexpr int rounds = 5;
constexpr double growthAim = 2.4;
constexpr double dialectAim = 1.5;
constexpr double launcherAim = 0.17; // seconds of CPU at 50,000 lines
constexpr int launcherRounds = 3;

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

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.flush();
}

// A project folder whose unit Long has the given lines; its main unit ends the run at once.
bool writeProject(const QString &folder, int lines)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    return writeFile(dir.filePath(QStringLiteral("P.IoT")),
                     QStringLiteral("[Files]\nFile1=Unit1.pascal\nLanguage1=0\nFile2=Unit2.pascal\n"
                                    "Language2=0\nFile3=Long.pascal\nLanguage3=0\nFileCount=3\n"
                                    "MainUnit=Unit1\n"))
           && writeFile(dir.filePath(QStringLiteral("Unit1.pascal")),
                        QStringLiteral("uses\n  Long, Unit2;\n\nvar\n  MainForm: TForm2;\nbegin\n"
                                       "  MainForm := TForm2.Create(MyApplication);\n"
                                       "  MainForm.Show;\n  MainForm.Close;\nend;\n"))
           && writeFile(dir.filePath(QStringLiteral("Unit2.pascal")),
                        QStringLiteral("{$FORM TForm2, Unit2.form}\n\nuses\n  Classes, Forms;\n\n"
                                       "begin\nend;\n"))
           && writeFile(dir.filePath(QStringLiteral("Unit2.form")),
                        QStringLiteral("object Form2: TZELScriptForm\n  Caption = 'Long'\n"
                                       "  ClientWidth = 200\n  ClientHeight = 100\nend\n"))
           && writeFile(dir.filePath(QStringLiteral("Long.pascal")), pascalUnit(lines));
}

// The least CPU of the launcher's whole process on each project, rounds alternating.
std::vector<double> launcherSeconds(const QStringList &projects)
{
    std::vector<double> best(size_t(projects.size()), 1e9);
    for (int round = 0; round < launcherRounds; ++round) {
        for (qsizetype i = 0; i < projects.size(); ++i) {
            const auto run = bench::runChild(QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM),
                                             {projects.at(i)});
            if (!run || run->exitCode != 0)
                return {};
            best[size_t(i)] = std::min(best[size_t(i)], run->cpuSeconds);
        }
    }
    return best;
}

// Prints the launcher's figures; false when they miss the aim or the launcher failed.
bool reportLauncher()
{
    QTemporaryDir scratch;
    const std::vector<int> sizes = {0, 50'000, 100'000};
    QStringList projects;
    for (const int lines : sizes) {
        const QString folder = scratch.filePath(QString::number(lines));
        if (!scratch.isValid() || !writeProject(folder, lines)) {
            std::fprintf(stderr, "cannot write the projects\n");
            return false;
        }
        projects << QDir(folder).filePath(QStringLiteral("P.IoT"));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<double> seconds = launcherSeconds(projects);
    if (seconds.empty()) {
        std::fprintf(stderr, "the launcher failed on a project\n");
        return false;
    }
    std::printf("\nlauncher running a project with the Pascal unit, CPU of the whole process less "
                "an empty unit's (%.3f s), least of %d rounds\n\n",
                seconds[0],
                launcherRounds);
    std::printf("| lines | launcher s |\n");
    for (size_t i = 1; i < sizes.size(); ++i)
        std::printf("| %d | %.3f |\n", sizes[i], seconds[i] - seconds[0]);
    const double at50k = seconds[1] - seconds[0];
    std::printf("\n%s at 50000 lines (aim: %.2f s)\n",
                at50k <= launcherAim ? "launcher within the aim" : "launcher NOT within the aim",
                launcherAim);
    return at50k <= launcherAim;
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
    std::fflush(stdout);
    const bool launcherWithin = reportLauncher();
    return withinAims && launcherWithin ? 0 : 1;
}
