// Runs the same small programs in the script engine (a Pascal version with typed variables and
// a Basic version with untyped ones), in python3 and in lua5.4, and prints the times and their
// ratios. The other interpreters time their own work (start-up excluded); the engine's time
// includes compiling the program.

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

std::optional<Timing> runEngine(const QString &name, Dialect dialect)
{
    const QString text = readText(QDir(scriptsFolder())
                                      .filePath(name
                                                + (dialect == Dialect::Pascal
                                                       ? QStringLiteral(".pascal")
                                                       : QStringLiteral(".basic"))));
    std::optional<Timing> best;
    for (int round = 0; round < rounds; ++round) {
        ScriptEngine engine;
        BenchTarget target;
        QString output;
        engine.host().setOutput([&](const QString &line) { output = line; });
        engine.host().addObject(QStringLiteral("Target"), &target);
        engine.setUnit(name, dialect, text);
        QElapsedTimer timer;
        timer.start();
        const auto error = engine.run(name);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error->text()));
            return std::nullopt;
        }
        if (!best || seconds < best->seconds)
            best = Timing{seconds, output};
    }
    return best;
}

QString interpreter(const QString &name)
{
    // The Debian packages' interpreters, as installed by scripts/install-deps.sh.
    const QString system = QStringLiteral("/usr/bin/") + name;
    if (QFileInfo(system).isExecutable())
        return system;
    return QStandardPaths::findExecutable(name);
}

std::optional<Timing> runExternal(const QString &program, const QString &script)
{
    if (program.isEmpty())
        return std::nullopt;
    std::optional<Timing> best;
    for (int round = 0; round < rounds; ++round) {
        QProcess process;
        process.start(program, {script});
        if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
            std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(script),
                         process.readAllStandardError().constData());
            return std::nullopt;
        }
        // The script prints its result and the seconds it took.
        const QStringList fields
            = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
        if (fields.size() < 2)
            return std::nullopt;
        const double seconds = fields.last().toDouble();
        if (!best || seconds < best->seconds)
            best = Timing{seconds, fields.first()};
    }
    return best;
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
    std::printf("best of %d rounds, milliseconds; ratio = engine time / other time\n\n", rounds);
    std::printf("%-11s %9s %9s %9s %9s %11s %11s %11s %12s  %s\n", "program", "pascal", "basic",
                "python3", "lua5.4", "pascal/lua", "basic/lua", "pascal/py", "basic/pascal",
                "result");
    bool allFaster = true;
    // script_bench fib floats: only the programs named.
    const QStringList only = app.arguments().mid(1);
    for (const char *name : programs) {
        const QString program = QString::fromLatin1(name);
        if (!only.isEmpty() && !only.contains(program))
            continue;
        const auto pascal = runEngine(program, Dialect::Pascal);
        const auto basic = runEngine(program, Dialect::Basic);
        const QDir scripts(scriptsFolder());
        const auto py = runExternal(python, scripts.filePath(program + QStringLiteral(".py")));
        const auto lu = runExternal(lua, scripts.filePath(program + QStringLiteral(".lua")));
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
    std::printf("\n%s\n", allFaster ? "faster than python3 on every program, in both dialects"
                                    : "NOT faster than python3 on every program in both dialects");
    return allFaster ? 0 : 1;
}
