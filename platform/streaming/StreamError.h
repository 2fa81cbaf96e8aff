#pragma once

#include <QString>

#include <stdexcept>

namespace quenvaris::platform {

// A form text that cannot be read or a form that cannot be written. The message reads
// "Unit2.form, line 12: Property Foo does not exist"; line 0 means the text as a whole.
class StreamError : public std::runtime_error
{
public:
    StreamError(const QString &fileName, int line, const QString &reason);

    QString fileName() const { return m_fileName; }
    int line() const { return m_line; }
    QString reason() const { return m_reason; }
    QString message() const { return QString::fromUtf8(what()); }

    // The same error told of another file (the parser does not know the file's name).
    StreamError inFile(const QString &fileName) const { return {fileName, m_line, m_reason}; }

private:
    QString m_fileName;
    int m_line;
    QString m_reason;
};

} // namespace quenvaris::platform
