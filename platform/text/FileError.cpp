/*
 * Builds a FileError whose what() text names the action, the file and the reason.
 */
#include "FileError.h"

namespace quenvaris::platform {

static std::string composeMessage(const QString &action, const QString &fileName,
                                  const QString &reason)
{
    // The three-argument arg fills all markers in one pass, so a % in a file name stays as
    // written.
    return QStringLiteral("Cannot %1 file \"%2\": %3").arg(action, fileName, reason).toStdString();
}

FileError::FileError(const QString &action, const QString &fileName, const QString &reason)
    : std::runtime_error(composeMessage(action, fileName, reason))
    , m_fileName(fileName)
    , m_reason(reason)
{
}

} // namespace quenvaris::platform
