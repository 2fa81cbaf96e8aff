// Code completion (the names in scope, what Ctrl+Space offers) on a 50,000-line unit and in a
// unit that uses 200 others: requests on unchanged texts, and a request right after a
// character or a new line was typed in the unit (at its end, in a routine, in a declaration
// between routines). Each figure is the least CPU time per request. Then the studio's own path
// on a 50,000-line form unit in each dialect: a user typing statements key by key in its memo
// and pressing Ctrl+Space after each key, the statement unfinished until its last key, in a
// routine halfway through, then in another routine, then in the declarations before the first
// routine; those figures are the greatest CPU time of a Ctrl+Space up to the list shown.
// Aim: under 50 ms a request.
#include "BenchMeasure.h"

#include "runtime/engine/Memo.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ProjectFolders.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/script/ScriptEngine.h"

#include "support/ScriptedDialogs.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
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

namespace runtime = quenvaris::runtime;
namespace ide = quenvaris::platform;

// The form unit of a new project with 2,777 routines of 18 lines between its uses and its
// main block.
QString longFormUnit(ide::TScriptLanguage language, const QString &newUnit)
{
    QString body;
    for (int i = 1; i <= 2777; ++i) {
        QString routine = language == ide::slPascal
                              ? QStringLiteral(
                                  "var G%1: Integer;\r\n\r\n"
                                  "function F%1(A: Integer): Integer;\r\nvar\r\n"
                                  "  X, Y: Integer;\r\nbegin\r\n  X := A + G%1;\r\n"
                                  "  Y := 0;\r\n  while X > 0 do\r\n    X := X - 1;\r\n"
                                  "  if X > 10 then\r\n    Y := X * 2\r\n  else\r\n"
                                  "    Y := X + 1;\r\n  Result := Y;\r\nend;\r\n\r\n")
                              : QStringLiteral("DIM G%1 AS Integer\r\n\r\n"
                                               "FUNCTION F%1(A AS Integer) AS Integer\r\n"
                                               "  DIM X AS Integer\r\n  DIM Y AS Integer\r\n"
                                               "  X = A + G%1\r\n  Y = 0\r\n  WHILE X > 0\r\n"
                                               "    X = X - 1\r\n  WEND\r\n  IF X > 10 THEN\r\n"
                                               "    Y = X * 2\r\n  ELSE\r\n    Y = X + 1\r\n"
                                               "  END IF\r\n  F%1 = Y\r\nEND FUNCTION\r\n\r\n");
        body += routine.replace(QStringLiteral("%1"), QString::number(i));
    }
    if (language == ide::slBasic)
        return newUnit + QStringLiteral("\r\n") + body;
    const qsizetype main = newUnit.lastIndexOf(QStringLiteral("begin"));
    return newUnit.left(main) + body + newUnit.mid(main);
}

void sendKey(QWidget *memo, int key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(memo, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(memo, &release);
}

// Types `keys` at the end of the line holding `anchor` (a new line first), with a Ctrl+Space
// after each key; answers the greatest CPU time of a Ctrl+Space.
double typeWithCompletion(runtime::TMemo &memo, const QString &anchor, const QString &keys)
{
    const QString text = memo.text();
    const qsizetype at = text.indexOf(anchor);
    const int line = int(QStringView(text).left(at).count(u'\n'));
    QString lineText = memo.text(line);
    while (lineText.endsWith(u'\n') || lineText.endsWith(u'\r'))
        lineText.chop(1);
    memo.setCursorPosition(line, int(lineText.size()));
    sendKey(&memo, Qt::Key_Return, QStringLiteral("\r"));
    double slowest = 0.0;
    for (const QChar c : keys) {
        sendKey(&memo, c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode()), QString(c));
        memo.hideCompletion();
        QApplication::processEvents();
        const double start = bench::threadCpuSeconds();
        sendKey(&memo, Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier);
        QApplication::processEvents(); // the list laid out and painted
        slowest = std::max(slowest, bench::threadCpuSeconds() - start);
        if (memo.lastCompletion().isEmpty() && c.isLetter())
            std::fprintf(stderr, "nothing offered after '%c'\n", c.toLatin1());
    }
    memo.hideCompletion();
    return slowest * 1000.0;
}

struct Typing
{
    const char *what;
    const char *anchor;
    const char *keys;
};

template<class Report>
void typeInTheMemo(ide::TScriptLanguage language, Report &&report)
{
    QTemporaryDir projects;
    runtime::setProjectsFolderOverride(projects.filePath(QStringLiteral("projects")));
    QDir().mkpath(runtime::myProjectsFolder());
    auto *engine = ide::createComponent<runtime::TMyIDEEngine>(nullptr);
    engine->setDialogs(std::make_shared<quenvaris::testing::ScriptedDialogs>());
    runtime::RegisterPaletteComponents(engine);
    if (!engine->MyNewProject(language)) {
        std::fprintf(stderr, "no new project\n");
        return;
    }
    ide::TIDEProjectFile *unit = engine->Files().Items(1);
    unit->Script = longFormUnit(language, unit->Script);
    runtime::TMemo memo;
    memo.resize(800, 600);
    memo.show();
    engine->SetMemo(&memo);
    engine->SetActiveFile(unit);
    memo.reloadFile();
    memo.setCursorPosition(memo.lines() / 2, 0);
    memo.showCompletion(); // the first request reads the unit
    const bool pascal = language == ide::slPascal;
    const Typing typings[] = {
        {"an unfinished statement in a routine",
         pascal ? "X := A + G1400;" : "X = A + G1400",
         pascal ? "Y := X + F13;" : "Y = X + F13"},
        {"then in another routine",
         pascal ? "X := A + G700;" : "X = A + G700",
         pascal ? "Y := G70 + X;" : "Y = G70 + X"},
        {"then before the first routine",
         pascal ? "Dialogs;" : "Dialogs",
         pascal ? "var Extra: Intege" : "DIM Extra AS Intege"},
    };
    for (const Typing &typing : typings) {
        const QByteArray what = QStringLiteral("%1 memo, %2")
                                    .arg(pascal ? QStringLiteral("Pascal") : QStringLiteral("Basic"),
                                         QLatin1String(typing.what))
                                    .toUtf8();
        report(what.constData(),
               typeWithCompletion(memo, QLatin1String(typing.anchor), QLatin1String(typing.keys)));
    }
    engine->SetMemo(nullptr);
    engine->free();
    runtime::setProjectsFolderOverride(QString());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

    typeInTheMemo(ide::slPascal, report);
    typeInTheMemo(ide::slBasic, report);

    std::printf("\n%s\n", withinAim ? "every request within the aim"
                                    : "NOT every request within the aim");
    return withinAim ? 0 : 1;
}
