// Runs the same programs in the script engine (a Pascal version with typed variables and a
// Basic version with untyped ones), in python3 and in lua5.4, and prints the times, the memory
// and their ratios. Every side runs cold, as a fresh process per round, and counts the CPU time
// of its work alone by its own timer: the interpreters time their program's work (start-up and
// compiling excluded); the engine's compile is timed apart in that process and taken off its
// run. Memory is each process's peak resident size less that of an empty program of the same
// side, as each reads it from /proc/self/status (VmHWM) when its work is done. The rounds of
// the four alternate, so that a loaded machine slows each alike; each figure is the least of
// its rounds.

#include "BenchMeasure.h"
#include "BenchTarget.h"
#include "ChildProcess.h"

#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace quenvaris::platform::script;

namespace {

// One cold run's figures. The result is the last line the program printed, which is compared
// across sides to catch a wrong answer.
struct Timing
{
    double seconds = 0.0;
    double peakMiB = 0.0;
    QString result;
};

// Each name has one file per side in the scripts folder: .pascal, .basic, .py and .lua. The
// "empty" program is measured apart as the memory baseline and is not listed here.
const char *const programs[] = {"fib",
                                "loop",
                                "strings",
                                "properties",
                                "floats",
                                "arraysum",
                                "strfuncs",
                                "sieve",
                                "matrix",
                                "wordfreq",
                                "textparse",
                                "search",
                                "nbody",
                                "springs",
                                "quicksort",
                                "variants"};
// Arrays of Booleans and of Integers, typed (Pascal) and untyped (Basic): their memory is held
// to python3's.
const char *const arrayPrograms[] = {"sieve", "quicksort"};
// Runs per side and program. Each figure is the least of these runs.
constexpr int rounds = 3;
// For example, Pascal at 100 ms allows Basic up to 150 ms; 151 ms fails the check.
constexpr double basicToPascalAim = 1.5;
// Applied to the larger of the two dialects' memory against python3's memory, for the array
// programs only.
constexpr double arrayMemoryAim = 1.5;

// The folder comes from the SCRIPT_BENCH_DIR macro set at build time.
QString scriptsFolder()
{
    return QStringLiteral(SCRIPT_BENCH_DIR);
}

// Returns an empty string when the file cannot be opened.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Any dialect other than Pascal maps to the Basic file suffix.
QString suffix(Dialect dialect)
{
    return dialect == Dialect::Pascal ? QStringLiteral(".pascal") : QStringLiteral(".basic");
}

// In the child: compiles apart, runs, and prints the last line the program wrote and the CPU
// seconds of the run less the compile.
int runEngineChild(const QString &name, Dialect dialect)
{
    // The compile-only engine and the running engine both get the same text and the same Target
    // object, so the compile timed first matches the one inside the run.
    const QString text = readText(QDir(scriptsFolder()).filePath(name + suffix(dialect)));
    BenchTarget target;
    double compileSeconds = 0.0;
    {
        // This engine is scoped so that it is destroyed before the timed run starts.
        ScriptEngine engine;
        engine.host().addObject(QStringLiteral("Target"), &target);
        engine.setUnit(name, dialect, text);
        const double start = bench::threadCpuSeconds();
        if (const auto error = engine.compile(name)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error->text()));
            return 1;
        }
        compileSeconds = bench::threadCpuSeconds() - start;
    }
    QString result = QStringLiteral("0");
    ScriptEngine engine;
    // Each output line replaces the last one, so only the final line the program writes is kept as
    // its result.
    engine.host().setOutput([&](const QString &line) { result = line; });
    engine.host().addObject(QStringLiteral("Target"), &target);
    engine.setUnit(name, dialect, text);
    const double start = bench::threadCpuSeconds();
    const auto error = engine.run(name);
    // The run includes its own compile, which is taken off here. For example, 0.120 s of run less
    // 0.020 s of compile leaves 0.100 s. The result is clamped at 0 in case the two compiles
    // differ.
    const double seconds = std::max(0.0, bench::threadCpuSeconds() - start - compileSeconds);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error->text()));
        return 1;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 peakKiB = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    // Prints the one line the parent's runOnce parses: the result with its whitespace collapsed,
    // the seconds, then the peak in KiB.
    std::printf("%s %.6f %lld\n", qPrintable(result.simplified()), seconds, peakKiB);
    return 0;
}

QString interpreter(const QString &name)
{
    // The Debian packages' interpreters, as installed by scripts/install-deps.sh.
    const QString system = QStringLiteral("/usr/bin/") + name;
    // Falls back to a search of PATH. An empty return leaves that side's program empty, and the
    // main loop then skips it.
    if (QFileInfo(system).isExecutable())
        return system;
    return QStandardPaths::findExecutable(name);
}

// One side's run of a program: it prints its result, the CPU seconds its work took and its peak
// resident KiB.
std::optional<Timing> runOnce(const QString &program, const QStringList &arguments)
{
    // An empty program means the interpreter was not found, so there is nothing to run.
    if (program.isEmpty())
        return std::nullopt;
    const auto child = bench::runChild(program, arguments);
    if (!child || child->exitCode != 0) {
        std::fprintf(stderr,
                     "%s %s failed\n",
                     qPrintable(program),
                     qPrintable(arguments.join(u' ')));
        return std::nullopt;
    }
    // Expects at least three fields, result then seconds then KiB. The KiB value is turned into
    // MiB below.
    const QStringList fields = QString::fromUtf8(child->output).simplified().split(u' ');
    if (fields.size() < 3)
        return std::nullopt;
    return Timing{fields.at(1).toDouble(), fields.at(2).toDouble() / 1024.0, fields.first()};
}

// A side of the comparison: how to start a program on it, its least time and memory.
struct Side
{
    QString label;
    QString program;
    std::function<QStringList(const QString &)> arguments;
    std::optional<Timing> best;
    bool failed = false;
    double emptyPeakMiB = 0.0;

    void reset()
    {
        best.reset();
        failed = false;
    }
    // One failed round marks the whole side failed until reset, even if other rounds succeeded.
    // figure() then returns nothing.
    void measure(const QString &name)
    {
        const auto round = runOnce(program, arguments(name));
        if (!round) {
            failed = true;
            return;
        }
        if (!best) {
            best = round;
            return;
        }
        best->seconds = std::min(best->seconds, round->seconds);
        best->peakMiB = std::min(best->peakMiB, round->peakMiB);
    }
    std::optional<Timing> figure() const { return failed ? std::nullopt : best; }
    // Subtracts the empty program's peak and clamps at 0. It gives 0 when no round succeeded.
    double memoryMiB() const { return best ? std::max(0.0, best->peakMiB - emptyPeakMiB) : 0.0; }
};

// Converts seconds to milliseconds with one decimal. A missing figure prints as "-".
QString ms(const std::optional<Timing> &t)
{
    return t ? QString::number(t->seconds * 1000.0, 'f', 1) : QStringLiteral("-");
}

// Prints "-" when the denominator is not positive, for example when a side's memory above its
// baseline is 0.
QString ratio(double ours, double other)
{
    return other > 0.0 ? QString::number(ours / other, 'f', 2) : QStringLiteral("-");
}

QString timeRatio(const std::optional<Timing> &ours, const std::optional<Timing> &other)
{
    return ours && other ? ratio(ours->seconds, other->seconds) : QStringLiteral("-");
}

} // namespace

// In child mode, the same binary runs one engine program cold and exits. Otherwise it runs as the
// parent, starting itself and the interpreters as children.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // script_bench --child NAME pascal|basic: one cold run of the engine.
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--child"))
        return runEngineChild(arguments.at(2),
                              arguments.at(3) == QLatin1String("pascal") ? Dialect::Pascal
                                                                         : Dialect::Basic);
    const QDir scripts(scriptsFolder());
    const QString self = QCoreApplication::applicationFilePath();
    auto engineSide = [&](const char *label, const char *dialect) {
        Side side;
        side.label = QString::fromLatin1(label);
        side.program = self;
        side.arguments = [dialect](const QString &name) {
            return QStringList{QStringLiteral("--child"), name, QString::fromLatin1(dialect)};
        };
        return side;
    };
    auto interpreterSide = [&](const char *label, const char *command, const char *extension) {
        Side side;
        side.label = QString::fromLatin1(label);
        side.program = interpreter(QString::fromLatin1(command));
        side.arguments = [scripts, extension](const QString &name) {
            return QStringList{scripts.filePath(name + QLatin1String(extension))};
        };
        return side;
    };
    Side sides[] = {engineSide("pascal", "pascal"),
                    engineSide("basic", "basic"),
                    interpreterSide("python3", "python3", ".py"),
                    interpreterSide("lua5.4", "lua5.4", ".lua")};
    Side &pascal = sides[0], &basic = sides[1], &py = sides[2], &lu = sides[3];
    // The baseline takes the least peak over three empty runs. reset clears best and failed for
    // the real programs but keeps emptyPeakMiB. If every empty run fails, the baseline is 0.
    for (Side &side : sides) {
        for (int round = 0; round < rounds; ++round)
            side.measure(QStringLiteral("empty"));
        side.emptyPeakMiB = side.best ? side.best->peakMiB : 0.0;
        side.reset();
    }

    std::printf("cold runs, least CPU time of the work in %d alternating rounds (ms); memory: "
                "peak resident less an empty program's (MiB)\n",
                rounds);
    std::printf("empty programs' peaks: pascal %.1f, basic %.1f, python3 %.1f, lua5.4 %.1f MiB\n\n",
                pascal.emptyPeakMiB,
                basic.emptyPeakMiB,
                py.emptyPeakMiB,
                lu.emptyPeakMiB);
    std::printf("%-10s %8s %8s %8s %8s %8s %8s %8s %8s %7s %7s %7s %8s %8s  %s\n",
                "program",
                "pascal",
                "basic",
                "python3",
                "lua5.4",
                "pas/py",
                "bas/py",
                "pas/lua",
                "bas/pas",
                "pasMiB",
                "basMiB",
                "pyMiB",
                "pasM/py",
                "basM/py",
                "result");
    bool fasterThanPython = true;
    bool basicNearPascal = true;
    bool arraysSmall = true;
    // Any arguments limit the run to the programs they name; with none, every program runs.
    const QStringList only = arguments.mid(1);
    for (const char *name : programs) {
        const QString program = QString::fromLatin1(name);
        if (!only.isEmpty() && !only.contains(program))
            continue;
        for (Side &side : sides)
            side.reset();
        // The round loop is outside the side loop, so the four sides take turns instead of each
        // running all its rounds back to back.
        for (int round = 0; round < rounds; ++round) {
            for (Side &side : sides) {
                if (!side.program.isEmpty())
                    side.measure(program);
            }
        }
        const auto p = pascal.figure(), b = basic.figure(), y = py.figure(), l = lu.figure();
        QString result = p ? p->result : QStringLiteral("failed");
        // A difference counts only when Pascal has a result, and only against sides that also
        // produced one.
        const bool differs = p
                             && ((b && b->result != p->result) || (y && y->result != p->result)
                                 || (l && l->result != p->result));
        if (differs)
            result += QStringLiteral(" (differs: %1 / %2 / %3)")
                          .arg(b ? b->result : QString(),
                               y ? y->result : QString(),
                               l ? l->result : QString());
        std::printf("%-10s %8s %8s %8s %8s %8s %8s %8s %8s %7.1f %7.1f %7.1f %8s %8s  %s\n",
                    name,
                    qPrintable(ms(p)),
                    qPrintable(ms(b)),
                    qPrintable(ms(y)),
                    qPrintable(ms(l)),
                    qPrintable(timeRatio(p, y)),
                    qPrintable(timeRatio(b, y)),
                    qPrintable(timeRatio(p, l)),
                    qPrintable(timeRatio(b, p)),
                    pascal.memoryMiB(),
                    basic.memoryMiB(),
                    py.memoryMiB(),
                    qPrintable(ratio(pascal.memoryMiB(), py.memoryMiB())),
                    qPrintable(ratio(basic.memoryMiB(), py.memoryMiB())),
                    qPrintable(result));
        // The check fails if either dialect is missing, if any result differs, or if either
        // dialect is not strictly faster than python3. A missing python3 does not fail it.
        if (!p || !b || differs || (y && (p->seconds >= y->seconds || b->seconds >= y->seconds)))
            fasterThanPython = false;
        if (p && b && b->seconds > basicToPascalAim * p->seconds)
            basicNearPascal = false;
        const bool isArrayProgram = std::any_of(std::begin(arrayPrograms),
                                                std::end(arrayPrograms),
                                                [&](const char *a) {
                                                    return program == QLatin1String(a);
                                                });
        // For example, python3 at 10 MiB allows 15 MiB. A dialect at 16 MiB fails the check. The
        // check is skipped when python3 has no figure.
        if (isArrayProgram && y
            && std::max(pascal.memoryMiB(), basic.memoryMiB()) > arrayMemoryAim * py.memoryMiB())
            arraysSmall = false;
    }
    std::printf("\n%s\n",
                fasterThanPython ? "faster than python3 on every program, in both dialects"
                                 : "NOT faster than python3 on every program in both dialects");
    std::printf("%s\n",
                basicNearPascal ? "untyped Basic within 1.5x typed Pascal everywhere"
                                : "NOT: untyped Basic within 1.5x typed Pascal");
    std::printf("%s\n",
                arraysSmall ? "arrays of Booleans and Integers within 1.5x python3's memory, "
                              "typed and untyped"
                            : "NOT: arrays of Booleans and Integers within 1.5x python3's memory, "
                              "typed and untyped");
    // The exit code is 0 only when all three checks held for every program that ran.
    return fasterThanPython && basicNearPascal && arraysSmall ? 0 : 1;
}
