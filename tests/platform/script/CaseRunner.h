#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// Runs the case programs under cases/: each file states what it must print in comments
// ("// expect: 55" in Pascal, "' expect: 55" in Basic) or the error it must stop with
// ("// expect error: line 3: Division by zero", optionally "Unit2 line 3" or
// "line 3, column 7"). A line "//== unit Unit2" ("'== unit Unit2") starts a further unit of
// the same dialect; the first unit is named after the file. Every unit's form directive
// gets a form class (TTestForm with Label1, Button1 and Edit1); scripts also reach
// MyApplication and a test object named Host.
namespace quenvaris::platform::script::testhost {

struct ExpectedError
{
    QString unit; // empty: any
    int line = 0;
    int column = 0;  // 0: any
    QString message; // a part of the message
};

struct ScriptCase
{
    QString path;
    QString name;
    bool basic = false;
    QList<QPair<QString, QString>> units; // name, text
    QStringList output;
    std::optional<ExpectedError> error;
};

ScriptCase loadCase(const QString &path);

// Empty when the case passed, else what went wrong.
QString runCase(const ScriptCase &scriptCase);

// Every case file under the folder and its subfolders, sorted.
QStringList caseFiles(const QString &folder);
// The case files of the cases folder, relative to it: the parameters of a test per file.
std::vector<std::string> caseFileParameters();
QString caseFilePath(const std::string &parameter);
// A test's name made of a case file's relative path.
std::string caseTestName(const std::string &parameter);

} // namespace quenvaris::platform::script::testhost
