// Code completion (the names in scope, what Ctrl+Space offers) on a 50,000-line unit and in a
// unit that uses 200 others: requests on unchanged texts, and a request right after a
// character or a new line was typed in the unit (at its end, in a routine, in a declaration
// between routines). Each figure is the least CPU time per request. Aim: under 50 ms a request.
#include "BenchMeasure.h"

#include "platform/script/ScriptEngine.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quenvaris::platform::script;

namespace {

constexpr int requests = 10;
constexpr double aimMs = 50.0;

QString routines(int count, const QString &prefix)
{
    QString text;
    for (int i = 1; i <= count; ++i) {
        text += QStringLiteral("var %1G%2: Integer;\n\n"
                               "function %1F%2(A: Integer): Integer;\nvar\n  X, Y: Integer;\n"
                               "begin\n  X := A + %1G%2;\n  Y := 0;\n  while X > 0 do\n"
                               "    X := X - 1;\n  if X > 10 then\n    Y := X * 2\n  else\n"
                               "    Y := X + 1;\n  Result := Y;\nend;\n\n")
                    .arg(prefix)
                    .arg(i);
    }
    return text;
}

// 18 lines a routine: 2,777 routines make 50,000 lines.
QString longUnit()
{
    return QStringLiteral("unit Long;\n\n") + routines(2777, QStringLiteral("L"))
           + QStringLiteral("begin\nend.\n");
}

// Least CPU time of the requests, each at another line inside a routine; `edit` runs before
// each request, untimed.
template<class Edit>
double perRequest(ScriptEngine &engine, const QString &unit, int lines, Edit &&edit)
{
    bench::BestTime best;
    for (int i = 0; i < requests; ++i) {
        edit(i);
        const int line = 9 + (i * 7919 % (lines / 18)) * 18;
        best.measure([&] {
            if (engine.namesInScope(unit, line, 3).isEmpty())
                std::fprintf(stderr, "no names at line %d\n", line);
        });
    }
    return best.seconds() * 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool withinAim = true;
    auto report = [&](const char *what, double ms) {
        std::printf("| %s | %.1f | %.2f |\n", what, ms, ms / aimMs);
        withinAim = withinAim && ms <= aimMs;
    };
    std::printf("code completion, least CPU time of %d requests\n\n", requests);
    std::printf("| request | ms | of the %.0f ms aim |\n", aimMs);

    const QString text = longUnit();
    const int lines = int(text.count(u'\n'));
    ScriptEngine single;
    single.setUnit(QStringLiteral("Long"), Dialect::Pascal, text);
    single.namesInScope(QStringLiteral("Long"), 9, 3); // the first request reads the unit
    report("50,000-line unit, unchanged", perRequest(single, QStringLiteral("Long"), lines,
                                                     [](int) {}));
    report("50,000-line unit, after typing a character",
           perRequest(single, QStringLiteral("Long"), lines, [&](int i) {
               QString edited = text;
               edited.insert(edited.size() - 6, QString(QChar(u'a' + i)));
               single.setUnit(QStringLiteral("Long"), Dialect::Pascal, edited);
           }));

    // Halfway through the unit, inside a routine's body.
    const qsizetype inRoutine = text.indexOf(QStringLiteral("  Y := 0;\n"), text.size() / 2) + 2;
    report("50,000-line unit, after typing a character in a routine",
           perRequest(single, QStringLiteral("Long"), lines, [&](int i) {
               QString edited = text;
               edited.insert(inRoutine, QString(QChar(u'a' + i)));
               single.setUnit(QStringLiteral("Long"), Dialect::Pascal, edited);
           }));
    report("50,000-line unit, after a new line in a routine",
           perRequest(single, QStringLiteral("Long"), lines, [&](int i) {
               QString edited = text;
               edited.insert(inRoutine, QString(i + 1, u'\n'));
               single.setUnit(QStringLiteral("Long"), Dialect::Pascal, edited);
           }));
    const qsizetype inDeclaration
        = text.indexOf(QStringLiteral(": Integer;\n\nfunction"), text.size() / 2);
    report("50,000-line unit, after typing in a unit variable's name",
           perRequest(single, QStringLiteral("Long"), lines, [&](int i) {
               QString edited = text;
               edited.insert(inDeclaration, QString(QChar(u'a' + i)));
               single.setUnit(QStringLiteral("Long"), Dialect::Pascal, edited);
           }));

    ScriptEngine project;
    QString uses = QStringLiteral("unit Main;\n\nuses ");
    for (int u = 1; u <= 200; ++u) {
        const QString name = QStringLiteral("Unit%1").arg(u);
        project.setUnit(name, Dialect::Pascal,
                        QStringLiteral("unit %1;\n\n").arg(name)
                            + routines(14, QStringLiteral("U%1_").arg(u))
                            + QStringLiteral("begin\nend.\n"));
        uses += name + (u < 200 ? QStringLiteral(", ") : QStringLiteral(";\n\n"));
    }
    const QString main = uses + routines(50, QStringLiteral("M")) + QStringLiteral("begin\nend.\n");
    project.setUnit(QStringLiteral("Main"), Dialect::Pascal, main);
    project.namesInScope(QStringLiteral("Main"), 12, 3);
    report("a unit using 200 units, after typing a character in it",
           perRequest(project, QStringLiteral("Main"), 50 * 18, [&](int i) {
               QString edited = main;
               edited.insert(edited.size() - 6, QString(QChar(u'a' + i)));
               project.setUnit(QStringLiteral("Main"), Dialect::Pascal, edited);
           }));

    std::printf("\n%s\n", withinAim ? "every request within the aim"
                                    : "NOT every request within the aim");
    return withinAim ? 0 : 1;
}
