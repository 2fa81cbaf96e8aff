/*
 * Builds the what() text of a StreamError from file name, line and reason, leaving out whatever is
 * empty or zero.
 */
#include "StreamError.h"

namespace quenvaris::platform {

namespace {

QString composeMessage(const QString &fileName, int line, const QString &reason)
{
    if (line <= 0)
        return fileName.isEmpty() ? reason : fileName + QStringLiteral(": ") + reason;
    if (fileName.isEmpty())
        return QStringLiteral("Line %1: %2").arg(line).arg(reason);
    return QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(reason);
}

} // namespace

StreamError::StreamError(const QString &fileName, int line, const QString &reason)
    : std::runtime_error(composeMessage(fileName, line, reason).toStdString())
    , m_fileName(fileName)
    , m_line(line)
    , m_reason(reason)
{}

} // namespace quenvaris::platform
