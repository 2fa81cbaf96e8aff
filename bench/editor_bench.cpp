// Typing in a 50,000-line unit: the script memo showing a project's unit against a bare
// QScintilla editor with the same text and the Pascal lexer. Rounds of the two alternate; each
// figure is the least CPU time per typed character: the key press alone, and the key press with
// the repaint it causes. Aim: at most 1.5x the bare editor.
#include "BenchMeasure.h"

#include "platform/ide/memo/IDEMemo.h"
#include "platform/ide/project/ProjectFile.h"

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>

namespace platform = quenvaris::platform;

namespace {

constexpr int lines = 50'000;
constexpr int rounds = 5;
constexpr int charactersPerRound = 200;
constexpr double aim = 1.5;

QString longUnit()
{
    QString text = QStringLiteral("unit Long;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n");
    for (int i = 0; text.count(u'\n') < lines - 2; ++i) {
        text += QStringLiteral("procedure Step%1(A: Integer);\r\nvar\r\n  X: Integer;\r\nbegin\r\n"
                               "  X := A * %1 + 1;\r\n  if X > 10 then\r\n    WriteLn(X);\r\n"
                               "end;\r\n\r\n")
                    .arg(i);
    }
    return text + QStringLiteral("end.\r\n");
}

// Types a run of characters in the middle of the text, each followed by its repaint or not.
double typeRound(QsciScintilla *editor, bool repaint)
{
    editor->setCursorPosition(lines / 2, 2);
    QApplication::processEvents();
    const double start = bench::threadCpuSeconds();
    for (int i = 0; i < charactersPerRound; ++i) {
        const QChar c = QLatin1Char(char('a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor->viewport(), &press);
        if (repaint)
            QApplication::processEvents();
    }
    const double seconds = bench::threadCpuSeconds() - start;
    QApplication::processEvents();
    return seconds / charactersPerRound;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString text = longUnit();

    platform::TIDEProjectFile unit;
    unit.UnitName = QStringLiteral("Long");
    unit.Script = text;
    platform::TIDEMemo memo;
    memo.resize(900, 700);
    memo.showFile(&unit);
    memo.show();

    QsciScintilla bare;
    bare.setUtf8(true);
    bare.setLexer(new QsciLexerPascal(&bare));
    bare.resize(900, 700);
    bare.setText(text);
    bare.show();
    QApplication::processEvents();

    std::printf("typing in a %d-line unit, least CPU time per character of %d rounds\n\n", lines,
                rounds);
    std::printf("| typing | script memo ms | bare QScintilla ms | ratio |\n");
    bool withinAim = true;
    for (const bool repaint : {false, true}) {
        double ours = 1e9, theirs = 1e9;
        for (int round = 0; round < rounds; ++round) {
            ours = std::min(ours, typeRound(&memo, repaint));
            theirs = std::min(theirs, typeRound(&bare, repaint));
        }
        const double ratio = ours / theirs;
        std::printf("| %s | %.3f | %.3f | %.2f |\n",
                    repaint ? "key and repaint" : "key alone", ours * 1e3, theirs * 1e3, ratio);
        withinAim = withinAim && ratio <= aim;
    }
    const bool inStep = unit.Script == memo.text();
    std::printf("\naim %.1f: %s; the unit %s the editor's text\n", aim,
                withinAim ? "within" : "NOT within", inStep ? "holds" : "DOES NOT hold");
    return withinAim && inStep ? 0 : 1;
}
