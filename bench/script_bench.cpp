// Runs the same small programs in the script engine (a Pascal version with typed variables and
// a Basic version with untyped ones), in python3 and in lua5.4, and prints the times and their
// ratios. Every side counts the CPU time of the work alone: the other interpreters time their
// own program (start-up and compiling excluded), the engine's compile is timed apart and taken
// off its run. The rounds of the four alternate, so that a loaded machine slows each alike; each
// figure is the least of its rounds.

#include "BenchMeasure.h"
#include "BenchTarget.h"

#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <optional>

using namespace quenvaris::platform::script;

namespace {

struct Timing
{
    double seconds = 0.0;
    QString result;
};

const char *const programs[] = {"fib",     "loop",     "strings", "properties",
                                "floats",  "arraysum", "strfuncs"};
constexpr int rounds = 5;

QString scriptsFolder()
{
    return QStringLiteral(SCRIPT_BENCH_DIR);
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

struct EngineTiming
{
    double compileSeconds = 0.0;
    double runSeconds = 0.0; // compile taken off
    QString result;
};

std::optional<EngineTiming> runEngineOnce(const QString &name, Dialect dialect)
{
    const QString text = readText(QDir(scriptsFolder())
                                      .filePath(name
                                                + (dialect == Dialect::Pascal
                                                       ? QStringLiteral(".pascal")
                                                       : QStringLiteral(".basic"))));
    EngineTiming timing;
    BenchTarget target;
    {
        ScriptEngine engine;
        engine.host().addObject(QStringLiteral("Target"), &target);
        engine.setUnit(name, dialect, text);
        const double start = bench::threadCpuSeconds();
        if (const auto error = engine.compile(name)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error->text()));
            return std::nullopt;
        }
        timing.compileSeconds = bench::threadCpuSeconds() - start;
    }
    ScriptEngine engine;
    engine.host().setOutput([&](const QString &line) { timing.result = line; });
    engine.host().addObject(QStringLiteral("Target"), &target);
    engine.setUnit(name, dialect, text);
    const double start = bench::threadCpuSeconds();
    const auto error = engine.run(name);
    timing.runSeconds = std::max(0.0, bench::threadCpuSeconds() - start - timing.compileSeconds);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error->text()));
        return std::nullopt;
    }
    return timing;
}

QString interpreter(const QString &name)
{
    // The Debian packages' interpreters, as installed by scripts/install-deps.sh.
    const QString system = QStringLiteral("/usr/bin/") + name;
    if (QFileInfo(system).isExecutable())
        return system;
    return QStandardPaths::findExecutable(name);
}

std::optional<Timing> runExternalOnce(const QString &program, const QString &script)
{
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, {script});
    if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(script),
                     process.readAllStandardError().constData());
        return std::nullopt;
    }
    // The script prints its result and the CPU seconds its work took.
    const QStringList fields
        = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
    if (fields.size() < 2)
        return std::nullopt;
    return Timing{fields.last().toDouble(), fields.first()};
}

// Keeps the least time of the rounds; a failed round fails the whole figure.
void keepBest(std::optional<Timing> &best, bool &failed, const std::optional<Timing> &round)
{
    if (!round)
        failed = true;
    else if (!best || round->seconds < best->seconds)
        best = round;
}

QString cell(const std::optional<Timing> &t)
{
    return t ? QString::number(t->seconds * 1000.0, 'f', 1) : QStringLiteral("-");
}

QString ratio(const std::optional<Timing> &ours, const std::optional<Timing> &other)
{
    if (!ours || !other || other->seconds <= 0.0)
        return QStringLiteral("-");
    return QString::number(ours->seconds / other->seconds, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString python = interpreter(QStringLiteral("python3"));
    const QString lua = interpreter(QStringLiteral("lua5.4"));
    std::printf("least CPU time of %d alternating rounds, milliseconds; ratio = engine time / "
                "other time\n\n",
                rounds);
    std::printf("%-11s %9s %9s %9s %9s %11s %11s %11s %12s  %s\n", "program", "pascal", "basic",
                "python3", "lua5.4", "pascal/lua", "basic/lua", "pascal/py", "basic/pascal",
                "result");
    bool allFaster = true;
    double compileMs = 0.0;
    // script_bench fib floats: only the programs named.
    const QStringList only = app.arguments().mid(1);
    for (const char *name : programs) {
        const QString program = QString::fromLatin1(name);
        if (!only.isEmpty() && !only.contains(program))
            continue;
        const QDir scripts(scriptsFolder());
        std::optional<Timing> pascal, basic, py, lu;
        bool pascalFailed = false, basicFailed = false, pyFailed = false, luFailed = false;
        double compileSeconds = 1e9;
        for (int round = 0; round < rounds; ++round) {
            for (const Dialect dialect : {Dialect::Pascal, Dialect::Basic}) {
                const auto engine = runEngineOnce(program, dialect);
                const auto timing = engine ? std::optional<Timing>(Timing{engine->runSeconds,
                                                                          engine->result})
                                           : std::nullopt;
                if (engine)
                    compileSeconds = std::min(compileSeconds, engine->compileSeconds);
                if (dialect == Dialect::Pascal)
                    keepBest(pascal, pascalFailed, timing);
                else
                    keepBest(basic, basicFailed, timing);
            }
            if (!python.isEmpty())
                keepBest(py, pyFailed,
                         runExternalOnce(python, scripts.filePath(program + QStringLiteral(".py"))));
            if (!lua.isEmpty())
                keepBest(lu, luFailed,
                         runExternalOnce(lua, scripts.filePath(program + QStringLiteral(".lua"))));
        }
        if (pascalFailed)
            pascal.reset();
        if (basicFailed)
            basic.reset();
        if (pyFailed)
            py.reset();
        if (luFailed)
            lu.reset();
        if (compileSeconds < 1e9)
            compileMs = std::max(compileMs, compileSeconds * 1000.0);
        QString result = pascal ? pascal->result : QStringLiteral("failed");
        const bool differs = pascal
                             && ((basic && basic->result != pascal->result)
                                 || (py && py->result != pascal->result)
                                 || (lu && lu->result != pascal->result));
        if (differs)
            result += QStringLiteral(" (differs: %1 / %2 / %3)")
                          .arg(basic ? basic->result : QString(), py ? py->result : QString(),
                               lu ? lu->result : QString());
        std::printf("%-11s %9s %9s %9s %9s %11s %11s %11s %12s  %s\n", name,
                    qPrintable(cell(pascal)), qPrintable(cell(basic)), qPrintable(cell(py)),
                    qPrintable(cell(lu)), qPrintable(ratio(pascal, lu)),
                    qPrintable(ratio(basic, lu)), qPrintable(ratio(pascal, py)),
                    qPrintable(ratio(basic, pascal)), qPrintable(result));
        if (!pascal || !basic || differs || (py && pascal->seconds >= py->seconds)
            || (py && basic->seconds >= py->seconds))
            allFaster = false;
    }
    std::printf("\nthe longest compile of a program: %.3f ms (not in the figures)\n", compileMs);
    std::printf("%s\n", allFaster ? "faster than python3 on every program, in both dialects"
                                    : "NOT faster than python3 on every program in both dialects");
    return allFaster ? 0 : 1;
}
