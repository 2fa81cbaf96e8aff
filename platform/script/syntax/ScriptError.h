#pragma once

#include <QString>

#include <exception>
#include <memory>

class QObject;

namespace quenvaris::platform::script {

// What a failed compile or run reports to the embedder. A line of 0 means no place is known
// (for example a unit that does not exist).
struct ScriptError
{
    enum class Kind { Syntax, Compile, Runtime };

    Kind kind = Kind::Runtime;
    QString unit;
    int line = 0;
    int column = 0;
    QString message;

    // "Unit1(3,5): Expected ';' but found 'end'", the form the studio's messages show.
    QString text() const;
};

// A script-level exception on its way up the C++ stack. Run-time library and bridge code
// throws it without a place; the statement that was running adds unit and line.
class ScriptException : public std::exception
{
public:
    explicit ScriptException(QString message, QString className = QStringLiteral("Exception"));
    ScriptException(ScriptError::Kind kind, QString unit, int line, int column, QString message);

    const char *what() const noexcept override { return m_utf8.c_str(); }

    const QString &message() const { return m_error.message; }
    const QString &className() const { return m_className; }
    const ScriptError &error() const { return m_error; }
    bool isLocated() const { return m_error.line > 0; }
    void locate(const QString &unit, int line, int column);

    // The exception object a script raised, kept alive while the exception travels.
    std::shared_ptr<QObject> raisedObject() const { return m_object; }
    void setRaisedObject(std::shared_ptr<QObject> object) { m_object = std::move(object); }

private:
    ScriptError m_error;
    QString m_className;
    std::string m_utf8;
    std::shared_ptr<QObject> m_object;
};

} // namespace quenvaris::platform::script
