#include "TextFile.h"

#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenvaris::platform {

namespace {

QString tooLargeReason()
{
    return QStringLiteral("the file is larger than %1 MiB").arg(kMaxTextFileSize / (1024 * 1024));
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Writes all bytes at offset 0; answers 0 or the errno of the failure.
int writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                                   off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// A name short enough for any folder: the file's own name may already use the whole limit.
QString temporaryName(const QString &folder)
{
    return folder + QStringLiteral("/.~qv%1.tmp")
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

struct TextFileBatch::Entry
{
    QString path;
    QByteArray bytes;
    // Replaced through a temporary file beside it...
    QString temporary;
    QString backup; // a second name of the old file while the batch commits
    // ...or overwritten in place, with its old content kept.
    bool inPlace = false;
    QByteArray oldBytes;
    QString aside;
    bool existed = false;
    bool committed = false;
};

QString readTextFile(const QString &path)
{
    const QFileInfo info(path);
    // QFile opens folders on Linux; say what is wrong instead of reading nothing.
    if (info.isDir())
        throw FileError(QStringLiteral("open"), path, QStringLiteral("Is a directory"));
    if (info.exists() && !info.isFile())
        throw FileError(QStringLiteral("open"), path, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("open"), path, file.errorString());
    if (file.size() > kMaxTextFileSize)
        throw FileError(QStringLiteral("read"), path, tooLargeReason());
    // Files that report no size (/proc) are read up to the same limit.
    const QByteArray bytes = file.read(kMaxTextFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("read"), path, file.errorString());
    if (bytes.size() > kMaxTextFileSize)
        throw FileError(QStringLiteral("read"), path, tooLargeReason());
    return decodeText(bytes);
}

void writeTextFile(const QString &path, const QString &text)
{
    TextFileBatch batch;
    batch.add(path, text);
    batch.commit();
}

TextFileBatch::TextFileBatch() = default;

TextFileBatch::~TextFileBatch()
{
    for (const auto &entry : m_entries) {
        if (!entry->temporary.isEmpty())
            ::unlink(encodedPath(entry->temporary).constData());
        if (!entry->backup.isEmpty())
            ::unlink(encodedPath(entry->backup).constData());
        if (!entry->aside.isEmpty())
            QFile::remove(entry->aside);
    }
}

void TextFileBatch::add(const QString &path, const QString &text)
{
    auto entry = std::make_unique<Entry>();
    entry->path = path;
    entry->bytes = encodeText(text);
    const QByteArray target = encodedPath(path);
    struct stat st{};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("write"), path, QStringLiteral("not a regular file"));
    if (exists && ::access(target.constData(), W_OK) != 0)
        throw FileError(QStringLiteral("write"), path, errnoText(errno));

    entry->existed = exists;
    const QString folder = QFileInfo(path).absolutePath();
    const QString temporary = temporaryName(folder);
    Fd fd(::open(encodedPath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                 exists ? (st.st_mode & 07777) : 0666));
    if (fd.get() >= 0) {
        entry->temporary = temporary;
        m_entries.push_back(std::move(entry));
        Entry &e = *m_entries.back();
        if (exists)
            ::fchmod(fd.get(), st.st_mode & 07777);
        int error = writeAll(fd.get(), e.bytes);
        if (!error && ::fsync(fd.get()) != 0)
            error = errno;
        if (error)
            throw FileError(QStringLiteral("write"), path, errnoText(error));
        return;
    }
    const int createError = errno;
    if (!exists)
        throw FileError(QStringLiteral("create"), path, errnoText(createError));

    // The folder takes no new files, the file itself is writable: keep its old text.
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly) || old.size() > kMaxTextFileSize)
        throw FileError(QStringLiteral("write"), path,
                        QStringLiteral("no temporary file can be made beside it (%1) and its "
                                       "previous content cannot be kept")
                            .arg(errnoText(createError)));
    entry->oldBytes = old.readAll();
    const QString aside = temporaryName(QDir::tempPath());
    QFile copy(aside);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || copy.write(entry->oldBytes) != entry->oldBytes.size() || !copy.flush()) {
        copy.remove();
        throw FileError(QStringLiteral("write"), path,
                        QStringLiteral("no temporary file can be made beside it (%1) and no "
                                       "copy of it can be put aside")
                            .arg(errnoText(createError)));
    }
    entry->aside = aside;
    entry->inPlace = true;
    m_entries.push_back(std::move(entry));
}

namespace {

// Overwrites without truncating first: until the new text is complete the old one's blocks
// stay allocated, so writing it back cannot run out of space.
int overwrite(const QString &path, const QByteArray &bytes)
{
    Fd fd(::open(encodedPath(path).constData(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    if (int error = writeAll(fd.get(), bytes))
        return error;
    if (::ftruncate(fd.get(), off_t(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
        return errno;
    return 0;
}

} // namespace

void TextFileBatch::commit()
{
    // A second name for each old file, so that a later failure can put it back.
    for (const auto &entry : m_entries) {
        if (entry->inPlace)
            continue;
        const QString backup = temporaryName(QFileInfo(entry->path).absolutePath());
        if (::link(encodedPath(entry->path).constData(), encodedPath(backup).constData()) == 0)
            entry->backup = backup;
    }
    auto rollBack = [this] {
        for (const auto &entry : m_entries) {
            if (!entry->committed)
                continue;
            if (entry->inPlace)
                overwrite(entry->path, entry->oldBytes);
            else if (!entry->existed)
                ::unlink(encodedPath(entry->path).constData());
            else if (!entry->backup.isEmpty()
                     && ::rename(encodedPath(entry->backup).constData(),
                                 encodedPath(entry->path).constData())
                            == 0)
                entry->backup.clear();
        }
    };
    for (const auto &entry : m_entries) {
        int error = 0;
        if (entry->inPlace) {
            error = overwrite(entry->path, entry->bytes);
            if (error && overwrite(entry->path, entry->oldBytes) != 0) {
                // The copy put aside is now the only whole old text: keep it and name it.
                const QString aside = entry->aside;
                entry->aside.clear();
                rollBack();
                throw FileError(QStringLiteral("write"), entry->path,
                                QStringLiteral("%1; its previous content is kept in \"%2\"")
                                    .arg(errnoText(error), aside));
            }
        } else if (::rename(encodedPath(entry->temporary).constData(),
                            encodedPath(entry->path).constData())
                   != 0) {
            error = errno;
        } else {
            entry->temporary.clear();
        }
        if (error) {
            rollBack();
            throw FileError(QStringLiteral("write"), entry->path, errnoText(error));
        }
        entry->committed = true;
    }
    for (const auto &entry : m_entries) {
        if (!entry->backup.isEmpty())
            ::unlink(encodedPath(entry->backup).constData());
        entry->backup.clear();
        if (!entry->aside.isEmpty())
            QFile::remove(entry->aside);
        entry->aside.clear();
    }
}

} // namespace quenvaris::platform
