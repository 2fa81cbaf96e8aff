/*
 * Keeps secrets under keys of the form "mqtt-" plus a lowercase UUID, in the desktop credential
 * store through QtKeychain when it can, else in files of a private folder. Every public call
 * checks the key's shape first, so only keys made by newSecretKey or secretKeyFor reach either
 * store. The keychain is asked only when no test folder is set and a session bus address exists.
 * Each keychain job runs in a local event loop with a three-second limit, and a failed or late job
 * falls back to the files. A write that reaches the keychain removes any file copy, and removal
 * clears both stores.
 */
#include "SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quenvaris::runtime {

namespace {

const QString kService = QStringLiteral("Quenvaris");
// Milliseconds a keychain job may take before the call gives up on it and uses the files.
constexpr int kKeychainWaitMs = 3000;

// Empty means the standard location; a folder set by the tests also turns the keychain off,
// through desktopStoreAvailable.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

// The desktop's store answers over the session bus; without one it is not asked.
bool desktopStoreAvailable()
{
    return folderOverride().isEmpty() && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// Runs a keychain job (made with new) and answers whether it succeeded. A job that does not
// answer in time is left to free itself when it ends.
template<class Job, class Use>
bool runJob(Job *job, Use use)
{
    // Auto-delete is off so the job stays alive after its finished signal and its result can still
    // be read; it is deleted below, or given back to auto-delete on timeout.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeychainWaitMs, &loop, &QEventLoop::quit);
    job->start();
    // The loop is entered only if the job did not already finish while start() ran.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        // The lambda refers to finished and loop, which end with this call, so a late finished
        // signal must no longer reach it.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        return false;
    }
    const bool ok = job->error() == QKeychain::NoError;
    // use runs only on success and before the delete, so it may read the job's results.
    if (ok)
        use(*job);
    delete job;
    return ok;
}

// Callers check the key's shape first, so the name holds only "mqtt-", hex digits and dashes and
// stays inside the folder.
QString fileOf(const QString &key)
{
    return secretFolder() + QLatin1Char('/') + key;
}

void ensureFolder()
{
    const QString folder = secretFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Cannot create the folder for secrets");
    // The mode is set to owner-only on every write, so a folder that already existed with wider
    // rights is narrowed too.
    if (::chmod(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
        throw std::runtime_error("Cannot make the folder for secrets private");
}

void writeFile(const QString &key, const QString &secret)
{
    ensureFolder();
    // The secret is written to "<key>.new" and then renamed over the target, so a reader sees
    // either the whole old file or the whole new one.
    const QByteArray target = QFile::encodeName(fileOf(key));
    const QByteArray temporary = target + ".new";
    // Created readable by the user alone, and only then filled.
    ::unlink(temporary.constData());
    // A leftover from an earlier failed write is unlinked first, because O_EXCL refuses a name
    // that already exists; the mode is 0600 from the start.
    const int fd = ::open(temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::runtime_error(std::string("Cannot keep the secret: ") + std::strerror(errno));
    const QByteArray bytes = secret.toUtf8();
    qsizetype written = 0;
    // Short writes are continued: if 40 of 100 bytes went out, the next call starts at offset 40
    // with 60 left. EINTR retries, and zero or an error removes the temporary file and throws.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temporary.constData());
            throw std::runtime_error("Cannot keep the secret: write failed");
        }
        written += n;
    }
    ::fsync(fd);
    ::close(fd);
    // Rename replaces the target in one step within the same folder.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        throw std::runtime_error("Cannot keep the secret: rename failed");
    }
}

QString readFile(const QString &key)
{
    QFile file(fileOf(key));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read. A missing or unreadable file reads as empty, the same as nothing
    // kept.
    return QString::fromUtf8(file.read(64 * 1024));
}

} // namespace

QString secretFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Quenvaris/secrets");
}

void setSecretFolderForTests(const QString &folder)
{
    folderOverride() = folder;
}

// A random UUID, which Qt writes in lowercase without braces, so it matches isSecretKey.
QString newSecretKey()
{
    return QStringLiteral("mqtt-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A name-based version 5 UUID in a fixed namespace, so the same seed always gives the same key.
QString secretKeyFor(const QString &seed)
{
    static const QUuid space(QStringLiteral("{6f1d2c8e-3b9a-4e57-9c1a-2f64b8d0e713}"));
    return QStringLiteral("mqtt-")
           + QUuid::createUuidV5(space, seed).toString(QUuid::WithoutBraces);
}

bool isSecretKey(const QString &key)
{
    // Only lowercase hex in the 8-4-4-4-12 grouping passes; a braced or uppercase UUID is refused.
    static const QRegularExpression shape(
        QStringLiteral("^mqtt-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return shape.match(key).hasMatch();
}

QString readSecret(const QString &key)
{
    if (!isSecretKey(key))
        return {};
    // A keychain error or timeout falls through to the file, which still holds secrets written
    // while no keychain was reachable.
    if (desktopStoreAvailable()) {
        auto *job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(key);
        QString secret;
        if (runJob(job, [&](QKeychain::ReadPasswordJob &done) { secret = done.textData(); }))
            return secret;
    }
    return readFile(key);
}

void writeSecret(const QString &key, const QString &secret)
{
    if (!isSecretKey(key))
        throw std::runtime_error("Not a key of a kept secret");
    if (desktopStoreAvailable()) {
        auto *job = new QKeychain::WritePasswordJob(kService);
        job->setKey(key);
        job->setTextData(secret);
        // After a keychain write succeeds, the file copy is unlinked so an older value cannot be
        // read from it later. A failure or timeout writes the file instead.
        if (runJob(job, [](QKeychain::WritePasswordJob &) {})) {
            ::unlink(QFile::encodeName(fileOf(key)).constData());
            return;
        }
    }
    writeFile(key, secret);
}

void removeSecret(const QString &key)
{
    if (!isSecretKey(key))
        return;
    if (desktopStoreAvailable()) {
        auto *job = new QKeychain::DeletePasswordJob(kService);
        job->setKey(key);
        // The outcome is not checked. The file is unlinked either way.
        runJob(job, [](QKeychain::DeletePasswordJob &) {});
    }
    ::unlink(QFile::encodeName(fileOf(key)).constData());
}

} // namespace quenvaris::runtime
