/*
 * Formats script errors the way the studio shows them and builds the exceptions that carry them.
 * Each exception keeps a UTF-8 copy of its text so that what() can return a pointer that stays
 * valid, and locate() rebuilds that copy whenever a place is added.
 */
#include "ScriptError.h"

#include <QObject>

namespace quenvaris::platform::script {

QString ScriptError::text() const
{
    // A line of 0 or less means no place is known, so the message is prefixed only by the unit, or
    // by nothing when the unit is empty.
    if (line <= 0)
        return unit.isEmpty() ? message : QStringLiteral("%1: %2").arg(unit, message);
    if (column > 0)
        return QStringLiteral("%1(%2,%3): %4").arg(unit).arg(line).arg(column).arg(message);
    return QStringLiteral("%1(%2): %3").arg(unit).arg(line).arg(message);
}

ScriptException::ScriptException(QString message, QString className)
    : m_className(std::move(className))
{
    m_error.message = std::move(message);
    // An exception made without a place answers what() with the bare message, not text(), until
    // locate() runs.
    m_utf8 = m_error.message.toStdString();
}

ScriptException::ScriptException(ScriptError::Kind kind, QString unit, int line, int column,
                                 QString message)
    : m_className(QStringLiteral("Exception"))
{
    m_error = {kind, std::move(unit), line, column, std::move(message)};
    m_utf8 = m_error.text().toStdString();
}

void ScriptException::locate(const QString &unit, int line, int column)
{
    m_error.unit = unit;
    m_error.line = line;
    m_error.column = column;
    m_utf8 = m_error.text().toStdString();
}

} // namespace quenvaris::platform::script
