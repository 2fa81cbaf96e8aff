#include "SystemUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QUrl>

#include <unistd.h>

#include <array>

namespace quenvaris::runtime {

bool RunProgram(const QString &program, const QStringList &arguments, qint64 *processId)
{
    return QProcess::startDetached(program, arguments, QString(), processId);
}

bool IsProcessAlive(qint64 processId, const QString &program)
{
    if (processId <= 0)
        return false;
    // The number alone could by now belong to another program: it must still run ours.
    const QFileInfo exe(QStringLiteral("/proc/%1/exe").arg(processId));
    return exe.exists()
           && exe.symLinkTarget() == QFileInfo(program).canonicalFilePath();
}

void OpenInExplorer(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
}

bool HasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen")
           && platform != QLatin1String("minimal");
}

void OpenDocument(const QString &target)
{
    QDesktopServices::openUrl(
        QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile));
}

namespace {

constexpr qsizetype kMaxKernelNameLength = 15;

// Only a to z change, as the program names were compared on Windows.
QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString linkTarget(const QByteArray &linkPath)
{
    std::array<char, 4096> buffer;
    const ssize_t length = ::readlink(linkPath.constData(), buffer.data(), buffer.size());
    if (length <= 0 || size_t(length) >= buffer.size())
        return QString();
    QString target = QString::fromLocal8Bit(buffer.data(), length);
    // The kernel marks a program file replaced or removed since the start.
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names a process is known by: its program file, argv[0] and its kernel name.
QStringList programNamesOf(const QString &procEntry)
{
    QStringList names;
    names.append(linkTarget(QFile::encodeName(procEntry + QStringLiteral("/exe"))));
    const QByteArray commandLine = readProcFile(procEntry + QStringLiteral("/cmdline"));
    names.append(QString::fromLocal8Bit(commandLine.left(commandLine.indexOf('\0'))));
    // The kernel name is cut to 15 bytes: one that long may be the start of another name.
    QByteArray kernelName = readProcFile(procEntry + QStringLiteral("/comm"));
    if (kernelName.endsWith('\n'))
        kernelName.chop(1);
    if (kernelName.size() < kMaxKernelNameLength)
        names.append(QString::fromLocal8Bit(kernelName));
    names.removeAll(QString());
    return names;
}

bool programMatches(const QString &programFile, const QString &upperName)
{
    const QString upperFile = asciiUpper(programFile);
    const QString namePart = upperFile.mid(upperFile.lastIndexOf(u'/') + 1);
    return namePart == upperName || upperFile == upperName;
}

} // namespace

bool IsProcessRunning(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QString upperName = asciiUpper(name);
    bool found = false;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext() && !found) {
        processes.next();
        bool isPid = false;
        processes.fileName().toLongLong(&isPid);
        if (!isPid)
            continue;
        for (const QString &programFile : programNamesOf(processes.filePath())) {
            if (programMatches(programFile, upperName)) {
                found = true;
                break;
            }
        }
    }
    return found;
}

bool matchesFileMask(const QString &fileName, const QString &mask)
{
    // Greedy match with one backtracking point: the last "*" seen.
    qsizetype n = 0, m = 0, starMask = -1, starName = 0;
    while (n < fileName.size()) {
        if (m < mask.size() && mask.at(m) == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size()
                   && (mask.at(m) == u'?'
                       || mask.at(m).toCaseFolded() == fileName.at(n).toCaseFolded())) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask.at(m) == u'*')
        ++m;
    return m == mask.size();
}

static void findFiles(QStringList &list, const QString &folder, const QString &mask,
                      QSet<QString> &visited)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    // By name, so that the same folder gives the same list on every machine: file systems list
    // their entries in no order of their own.
    QStringList subfolders;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (!name.startsWith(u'.'))
                subfolders.append(folder + name + u'/');
        } else if (matchesFileMask(name, mask)) {
            list.append(folder + name);
        }
    }
    for (const QString &subfolder : std::as_const(subfolders))
        findFiles(list, subfolder, mask, visited);
}

void FindFilesRecursive(QStringList &list, const QString &folder, const QString &mask)
{
    // An empty folder would otherwise become "/", the whole file system.
    if (folder.isEmpty())
        return;
    QSet<QString> visited;
    findFiles(list, folder.endsWith(u'/') ? folder : folder + u'/', mask, visited);
}

} // namespace quenvaris::runtime
