/*
 * Reads script case files into ScriptCase values and runs them on a fresh ScriptEngine with the
 * test host's objects. It compares what the scripts print and the error they stop with against the
 * expectations written in the files' comments. loadCase splits a file into units and collects its
 * expectations. runCase needs at least one unit and one expectation; it runs the first unit, frees
 * what the run created and returns the differences, which are empty on success. The remaining
 * functions turn the cases folder into parameters and names for one test per file.
 */
#include "CaseRunner.h"

#include "TestHost.h"

#include "platform/script/ScriptEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cctype>

namespace quenvaris::platform::script::testhost {

ScriptCase loadCase(const QString &path)
{
    ScriptCase result;
    result.path = path;
    // completeBaseName drops only the last suffix: "dir/loops.v2.pascal" gives "loops.v2", which
    // becomes the first unit's name.
    result.name = QFileInfo(path).completeBaseName();
    // Any file not ending in ".basic" is read as Pascal.
    result.basic = path.endsWith(QLatin1String(".basic"));
    QFile file(path);
    // An unreadable file returns with no units, which runCase reports as a case stating no
    // expectation.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QString text = QString::fromUtf8(file.readAll());
    const QString comment = result.basic ? QStringLiteral("'") : QStringLiteral("//");
    // The marker must start the line and may have trailing blanks: "//== unit Unit2" captures
    // "Unit2".
    const QRegularExpression unitMarker(u'^' + QRegularExpression::escape(comment)
                                        + QStringLiteral("== unit (\\w+)\\s*$"));
    // Not anchored at the start, so an expectation may follow code on the same line, and the space
    // after the colon is optional: "x := 5; // expect: 55" captures "55".
    const QRegularExpression expect(QRegularExpression::escape(comment)
                                    + QStringLiteral(" expect: ?(.*)$"));
    const QRegularExpression expectError(
        QRegularExpression::escape(comment)
        + QStringLiteral(" expect error: (?:(\\w+) )?line (\\d+)(?:, column (\\d+))?: (.*)$"));

    QString unitName = result.name;
    QStringList unitLines;
    const QStringList lines = text.split(u'\n');
    for (const QString &rawLine : lines) {
        // Lines from CRLF files lose their trailing CR before matching, so "$" still matches at
        // the line's end.
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        if (const auto m = unitMarker.match(line); m.hasMatch()) {
            // A marker ends the unit gathered so far, even an empty one before the first marker,
            // and the marker line itself belongs to no unit.
            result.units.append({unitName, unitLines.join(u'\n')});
            unitName = m.captured(1);
            unitLines.clear();
            continue;
        }
        // Expectation lines stay in the unit's text as comments, so the script's line numbers
        // match the file's.
        unitLines << line;
        // A later "expect error" line replaces an earlier one; "expect" lines add to the output in
        // file order.
        if (const auto m = expectError.match(line); m.hasMatch()) {
            result.error = ExpectedError{m.captured(1),
                                         m.captured(2).toInt(),
                                         m.captured(3).toInt(),
                                         m.captured(4).trimmed()};
        } else if (const auto m = expect.match(line); m.hasMatch()) {
            result.output << m.captured(1);
        }
    }
    // The last unit is always appended, so a readable file yields at least one unit.
    result.units.append({unitName, unitLines.join(u'\n')});
    return result;
}

QString runCase(const ScriptCase &scriptCase)
{
    if (scriptCase.units.isEmpty() || (scriptCase.output.isEmpty() && !scriptCase.error))
        return QStringLiteral("the case states no expectation");
    ScriptEngine engine;
    const Dialect dialect = scriptCase.basic ? Dialect::Basic : Dialect::Pascal;
    // Every unit is set before the run, so the first unit can use the others.
    for (const auto &[name, text] : scriptCase.units)
        engine.setUnit(name, dialect, text);

    QStringList output;
    HostBridge &host = engine.host();
    host.setOutput([&](const QString &text) { output << text; });
    host.setShowMessage(
        [&](const QString &text) { output << QStringLiteral("[ShowMessage] ") + text; });
    // Errors reported through the sink join the output as "[error] ..." lines, so the case must
    // expect them as output too.
    host.setErrorSink(
        [&](const ScriptError &error) { output << QStringLiteral("[error] ") + error.text(); });
    // Only TTestControl objects accept event bindings; any other object makes the binding fail.
    host.setEventBinder([](QObject *object, const QString &event, const ScriptCallable &handler) {
        auto *control = qobject_cast<TTestControl *>(object);
        return control && control->bindEvent(event, handler);
    });

    TComponent application;
    application.setName(QStringLiteral("MyApplication"));
    TTestControl hostObject;
    hostObject.setName(QStringLiteral("Host"));
    hostObject.m_caption = QStringLiteral("host");
    host.addObject(QStringLiteral("MyApplication"), &application);
    host.addObject(QStringLiteral("Host"), &hostObject);
    // Each unit with a form directive registers its form class, and each such class makes
    // TTestForm objects.
    for (const auto &[name, text] : scriptCase.units) {
        if (auto form = engine.formDirective(name))
            host.addClass(form->className, &TTestForm::staticMetaObject, &TTestForm::create);
    }

    // The run starts at the first unit, the one named after the file.
    const std::optional<ScriptError> error = engine.run(scriptCase.units.front().first);
    // Forms created during the run are owned by the application object.
    engine.reset();
    // The loop ends only because free() takes each component out of the application's list,
    // freeing from the back.
    while (application.componentCount() > 0)
        application.components().back()->free();

    QStringList problems;
    // The whole lists are compared, so the order and number of lines matter as well as their
    // texts.
    if (output != scriptCase.output) {
        problems << QStringLiteral("output\n    expected: %1\n    actual:   %2")
                        .arg(scriptCase.output.join(QStringLiteral(" | ")),
                             output.join(QStringLiteral(" | ")));
    }
    if (scriptCase.error) {
        const ExpectedError &want = *scriptCase.error;
        if (!error) {
            problems << QStringLiteral("expected error at line %1: %2, but the run succeeded")
                            .arg(want.line)
                            .arg(want.message);
        } else if (error->line != want.line || (want.column && error->column != want.column)
                   || (!want.unit.isEmpty() && error->unit != want.unit)
                   || !error->message.contains(want.message)) {
            problems << QStringLiteral("expected error %1 line %2, column %3: %4\n    actual: %5")
                            .arg(want.unit)
                            .arg(want.line)
                            .arg(want.column)
                            .arg(want.message, error->text());
        }
    } else if (error) {
        problems << QStringLiteral("unexpected error: ") + error->text();
    }
    return problems.join(u'\n');
}

QStringList caseFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder,
                    {QStringLiteral("*.pascal"), QStringLiteral("*.basic")},
                    QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorted so the tests come in the same order on every run and platform.
    files.sort();
    return files;
}

std::vector<std::string> caseFileParameters()
{
    std::vector<std::string> names;
    const QDir root(QStringLiteral(SCRIPT_CASES_DIR));
    for (const QString &file : caseFiles(root.path()))
        names.push_back(root.relativeFilePath(file).toStdString());
    return names;
}

QString caseFilePath(const std::string &parameter)
{
    return QDir(QStringLiteral(SCRIPT_CASES_DIR)).filePath(QString::fromStdString(parameter));
}

std::string caseTestName(const std::string &parameter)
{
    std::string name = parameter;
    for (char &c : name) {
        // "loops/fib.pascal" becomes "loops_fib_pascal"; the cast to unsigned char keeps isalnum
        // defined for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

} // namespace quenvaris::platform::script::testhost
