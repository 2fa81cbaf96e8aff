#pragma once

#include <QString>

#include <stdexcept>

namespace quenvaris::platform {

// A file that cannot be read or written; what() reads
// `Cannot open file "/x/Unit1.pascal": No such file or directory`.
class FileError : public std::runtime_error
{
public:
    FileError(const QString &action, const QString &fileName, const QString &reason);

    QString message() const { return QString::fromUtf8(what()); }
    QString fileName() const { return m_fileName; }
    QString reason() const { return m_reason; }

private:
    QString m_fileName;
    QString m_reason;
};

} // namespace quenvaris::platform
