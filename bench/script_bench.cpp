// Runs the same small programs in the script engine, in python3 and in lua5.4 and prints the
// times and their ratios. The other interpreters time their own work (start-up excluded);
// the engine's time includes compiling the program.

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

const char *const programs[] = {"fib", "loop", "strings", "properties"};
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

std::optional<Timing> runEngine(const QString &name)
{
    const QString text
        = readText(QDir(scriptsFolder()).filePath(name + QStringLiteral(".pascal")));
    std::optional<Timing> best;
    for (int round = 0; round < rounds; ++round) {
        ScriptEngine engine;
        BenchTarget target;
        QString output;
        engine.host().setOutput([&](const QString &line) { output = line; });
        engine.host().addObject(QStringLiteral("Target"), &target);
        engine.setUnit(name, Dialect::Pascal, text);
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
    std::printf("%-12s %10s %10s %10s %14s %14s  %s\n", "program", "engine", "python3", "lua5.4",
                "vs python3", "vs lua5.4", "result");
    bool allFaster = true;
    for (const char *name : programs) {
        const QString program = QString::fromLatin1(name);
        const auto ours = runEngine(program);
        const QDir scripts(scriptsFolder());
        const auto py = runExternal(python, scripts.filePath(program + QStringLiteral(".py")));
        const auto lu = runExternal(lua, scripts.filePath(program + QStringLiteral(".lua")));
        QString result = ours ? ours->result : QStringLiteral("failed");
        if (ours && ((py && py->result != ours->result) || (lu && lu->result != ours->result)))
            result += QStringLiteral(" (differs: %1 / %2)")
                          .arg(py ? py->result : QString(), lu ? lu->result : QString());
        std::printf("%-12s %10s %10s %10s %14s %14s  %s\n", name, qPrintable(cell(ours)),
                    qPrintable(cell(py)), qPrintable(cell(lu)), qPrintable(ratio(ours, py)),
                    qPrintable(ratio(ours, lu)), qPrintable(result));
        if (!ours || (py && ours->seconds >= py->seconds))
            allFaster = false;
    }
    std::printf("\n%s\n", allFaster ? "faster than python3 on every program"
                                    : "NOT faster than python3 on every program");
    return allFaster ? 0 : 1;
}
