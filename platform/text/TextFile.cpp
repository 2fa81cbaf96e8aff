#include "TextFile.h"

#include "FileSteps.h"
#include "OwnFile.h"
#include "SaveJournal.h"
#include "TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenvaris::platform {

using namespace filesteps;

namespace {

QString tooLargeReason()
{
    return QStringLiteral("the file is larger than %1 MiB").arg(kMaxTextFileSize / (1024 * 1024));
}

// The file a path writes to: the path itself, or the final target of the symbolic links it is.
QString writtenFile(const QString &path)
{
    const QByteArray name = encoded(path);
    struct stat st{};
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(name.constData(), resolved))
        return QFile::decodeName(resolved);
    const int error = errno;
    throw FileError(QStringLiteral("write"), path,
                    error == ENOENT ? QStringLiteral("it is a link to a file that does not exist")
                                    : QStringLiteral("it is a link that cannot be followed (%1)")
                                          .arg(errnoText(error)));
}

} // namespace

struct TextFileBatch::Entry
{
    QString path;   // as asked
    QString target; // the file written
    QByteArray bytes;
    bool existed = false;
    // Replaced through a temporary file beside it...
    QString temporary;
    Fd temporaryFd;
    QString backup; // a second name of the old file while the batch commits
    Fd backupFd;
    // ...or overwritten in place, from copies kept in the journal folder.
    bool inPlace = false;
    QByteArray oldBytes;
    QString oldCopy;
    QString newCopy;
    Fd oldCopyFd;
    Fd newCopyFd;
    bool touched = false; // the file itself may have changed
};

QString readTextFile(const QString &path)
{
    // O_NONBLOCK: a FIFO in a file's place must not hold the program until someone writes.
    Fd fd(::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw FileError(QStringLiteral("open"), path, errnoText(errno));
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0)
        throw FileError(QStringLiteral("open"), path, errnoText(errno));
    if (S_ISDIR(st.st_mode))
        throw FileError(QStringLiteral("open"), path, QStringLiteral("Is a directory"));
    if (!S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("open"), path, QStringLiteral("not a regular file"));
    if (st.st_size > kMaxTextFileSize)
        throw FileError(QStringLiteral("read"), path, tooLargeReason());
    // Read by the size; files that report none (/proc) in pieces, up to the same limit.
    QByteArray bytes(st.st_size > 0 ? qsizetype(st.st_size) : 4096, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (st.st_size > 0 || done > kMaxTextFileSize)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxTextFileSize + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(QStringLiteral("read"), path, errnoText(errno));
        if (n == 0)
            break;
        done += n;
    }
    if (done > kMaxTextFileSize)
        throw FileError(QStringLiteral("read"), path, tooLargeReason());
    bytes.truncate(done);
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
        for (const QString *left : {&entry->temporary, &entry->backup, &entry->oldCopy,
                                    &entry->newCopy}) {
            if (!left->isEmpty())
                ::unlink(encoded(*left).constData());
        }
    }
}

void TextFileBatch::add(const QString &path, const QString &text)
{
    auto entry = std::make_unique<Entry>();
    entry->path = path;
    entry->target = writtenFile(path);
    entry->bytes = encodeText(text);
    const QByteArray target = encoded(entry->target);
    struct stat st{};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("write"), path, QStringLiteral("not a regular file"));
    if (exists && ::access(target.constData(), W_OK) != 0)
        throw FileError(QStringLiteral("write"), path, errnoText(errno));
    entry->existed = exists;
    if (exists) {
        // What the file held, so that recovery can tell it still holds it.
        QString problem;
        entry->oldBytes = readOwnFile(entry->target, kMaxTextFileSize, &problem, Owner::Anyone);
        if (!problem.isEmpty())
            throw FileError(QStringLiteral("write"), path,
                            QStringLiteral("its previous content cannot be read to be kept (%1)")
                                .arg(problem));
    }
    Entry &e = *entry;
    m_entries.push_back(std::move(entry));

    // A file with other names must stay one file: only writing into it keeps them all.
    int createError = 0;
    if (!exists || st.st_nlink == 1) {
        const QString temporary = temporaryName(QFileInfo(e.target).absolutePath());
        createError = createLocked(e.temporaryFd, temporary, exists ? (st.st_mode & 07777) : 0666);
        if (!createError) {
            e.temporary = temporary;
            const int fd = e.temporaryFd.get();
            // The replacement keeps the file's owner; where it cannot, the file is written in
            // place instead.
            bool keeps = !exists || ::fchmod(fd, st.st_mode & 07777) == 0;
            if (keeps && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
                keeps = ::fchown(fd, st.st_uid, st.st_gid) == 0;
            if (keeps) {
                int error = writeAll(fd, e.bytes);
                if (!error)
                    error = syncFile(fd);
                if (error)
                    throw FileError(QStringLiteral("write"), path, errnoText(error));
                return;
            }
            ::unlink(encoded(temporary).constData());
            e.temporary.clear();
            e.temporaryFd.reset();
        } else if (!exists) {
            throw FileError(QStringLiteral("create"), path, errnoText(createError));
        }
    }

    const QString folder = saveJournalFolder();
    const QString oldCopy = temporaryName(folder);
    const QString newCopy = temporaryName(folder);
    int error = makeSaveJournalFolder();
    if (!error)
        error = createWhole(e.oldCopyFd, oldCopy, e.oldBytes, 0600);
    if (!error)
        e.oldCopy = oldCopy;
    if (!error && !(error = createWhole(e.newCopyFd, newCopy, e.bytes, 0600)))
        e.newCopy = newCopy;
    if (error) {
        const QString why = createError ? QStringLiteral("no temporary file can be made beside "
                                                         "it (%1) and ")
                                              .arg(errnoText(createError))
                                        : QString();
        throw FileError(QStringLiteral("write"), path,
                        why + QStringLiteral("no copy of it can be put aside in \"%1\" (%2)")
                                  .arg(folder, errnoText(error)));
    }
    e.inPlace = true;
}

QStringList TextFileBatch::rollBack(SaveJournal &journal)
{
    std::vector<JournalAction> undo;
    for (const auto &entry : m_entries) {
        if (!entry->touched)
            continue;
        const TextStamp written = TextStamp::of(entry->bytes);
        const TextStamp old = TextStamp::of(entry->oldBytes);
        if (entry->inPlace)
            undo.push_back({JournalAction::Overwrite, entry->oldCopy, entry->target, written, old,
                            entry->newCopy});
        else if (!entry->existed)
            undo.push_back({JournalAction::Remove, QString(), entry->target, written,
                            TextStamp::absent(), QString()});
        else if (!entry->backup.isEmpty())
            undo.push_back(
                {JournalAction::Rename, entry->backup, entry->target, written, old, QString()});
    }
    // Recorded first, so that an interruption now still ends with the old texts.
    if (journal.active())
        journal.write(undo, true);
    QStringList kept;
    for (const auto &entry : m_entries) {
        if (!entry->touched)
            continue;
        if (entry->inPlace) {
            if (overwrite(entry->target, entry->oldBytes) != 0) {
                kept << entry->oldCopy; // now the only whole old text
                entry->oldCopy.clear();
            }
        } else if (!entry->existed) {
            removeFile(entry->target);
        } else if (!entry->backup.isEmpty() && renameFile(entry->backup, entry->target) == 0) {
            entry->backup.clear();
        }
    }
    // What could not be put back is tried again from the record at the next open.
    if (kept.isEmpty())
        journal.remove();
    return kept;
}

void TextFileBatch::commit()
{
    // A second name for each old file, so that a failure half-way can put it back.
    for (const auto &entry : m_entries) {
        if (entry->inPlace || !entry->existed)
            continue;
        const QString backup = temporaryName(QFileInfo(entry->target).absolutePath());
        if (linkFile(entry->target, backup) == 0) {
            entry->backup = backup;
            entry->backupFd.reset(::open(encoded(backup).constData(), O_RDONLY | O_CLOEXEC));
            if (entry->backupFd.get() >= 0)
                ::flock(entry->backupFd.get(), LOCK_EX | LOCK_NB);
        }
    }

    SaveJournal journal;
    bool anyInPlace = false;
    std::vector<JournalAction> forward;
    for (const auto &entry : m_entries) {
        anyInPlace = anyInPlace || entry->inPlace;
        const TextStamp before = entry->existed ? TextStamp::of(entry->oldBytes)
                                                : TextStamp::absent();
        if (entry->inPlace)
            forward.push_back({JournalAction::Overwrite, entry->newCopy, entry->target, before,
                               TextStamp::of(entry->bytes), entry->oldCopy});
        else
            forward.push_back({JournalAction::Rename, entry->temporary, entry->target, before,
                               TextStamp::of(entry->bytes), QString()});
    }
    // One file replaced by a rename is changed at once; anything else needs the record.
    if (m_entries.size() > 1 || anyInPlace) {
        // Files replaced by renames keep their record beside them when it cannot be kept
        // privately; files written in place have their copies in the journal folder anyway.
        const QString besideFiles = anyInPlace
                                        ? QString()
                                        : QFileInfo(m_entries.front()->target).absolutePath();
        if (int error = journal.write(forward, false, besideFiles))
            throw FileError(QStringLiteral("write"), m_entries.front()->path,
                            QStringLiteral("the save cannot be recorded in \"%1\" (%2)")
                                .arg(saveJournalFolder(), errnoText(error)));
    }

    QSet<QString> folders;
    for (const auto &entry : m_entries) {
        entry->touched = true;
        int error = 0;
        if (entry->inPlace) {
            error = overwrite(entry->target, entry->bytes);
        } else if (!(error = renameFile(entry->temporary, entry->target))) {
            entry->temporary.clear();
        }
        if (error) {
            if (!entry->inPlace)
                entry->touched = false; // the rename did not happen
            QString reason = errnoText(error);
            const QStringList kept = rollBack(journal);
            if (!kept.isEmpty())
                reason += QStringLiteral("; its previous content is kept in \"%1\"")
                              .arg(kept.join(QStringLiteral("\", \"")));
            throw FileError(QStringLiteral("write"), entry->path, reason);
        }
        folders.insert(QFileInfo(entry->target).absolutePath());
    }
    // The new names are on disk before the record of the change goes.
    for (const QString &folder : folders)
        syncFolder(folder);
    journal.remove();
    for (const auto &entry : m_entries) {
        for (QString *done : {&entry->backup, &entry->oldCopy, &entry->newCopy}) {
            if (!done->isEmpty())
                removeFile(*done);
            done->clear();
        }
    }
}

} // namespace quenvaris::platform
