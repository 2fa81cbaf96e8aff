#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quenvaris::testing {

// A scratch folder removed at the end of the test, with small file helpers.
class TempDir
{
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    QString write(const QString &relative, const QByteArray &content) const;
    QByteArray read(const QString &relative) const;
    QString mkdir(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace quenvaris::testing
