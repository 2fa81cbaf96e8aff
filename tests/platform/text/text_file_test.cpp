/*
 * Tests readTextFile, writeTextFile and TextFileBatch in temporary folders. It covers UTF-8 CRLF
 * round trips and 1252 input, FileError carrying the file name and reason, the kMaxTextFileSize
 * limit at and past its edge, refusal of folders and FIFOs, names near the length limit,
 * all-or-nothing batches, and a full file system that keeps the old file whole.
 */
#include "platform/text/TextFile.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using quenvaris::testing::TempDir;

TEST(TextFile, WritesUtf8CrLfAndReadsItBack)
{
    TempDir dir;
    const QString path = dir.file("Unit1.pascal");
    const QString text = QString::fromUtf8("unit Unit1;\n// Größe\nend.\n");
    writeTextFile(path, text);
    // The LF breaks of the text are on disk as CRLF.
    EXPECT_EQ(dir.read("Unit1.pascal"),
              QByteArray("unit Unit1;\r\n// Gr\xC3\xB6\xC3\x9F" "e\r\nend.\r\n"));
    EXPECT_EQ(readTextFile(path), QString::fromUtf8("unit Unit1;\r\n// Größe\r\nend.\r\n"));
}

TEST(TextFile, WriteReplacesLongerFileCompletely)
{
    TempDir dir;
    // A 1000-byte file must leave no tail of old bytes after a 5-byte write.
    const QString path = dir.write("a.form", QByteArray(1000, 'x'));
    writeTextFile(path, "short");
    EXPECT_EQ(dir.read("a.form"), QByteArray("short"));
}

TEST(TextFile, ReadsWindowsFileWrittenIn1252)
{
    TempDir dir;
    // The bytes are not valid UTF-8, so the whole file is read as 1252.
    const QString path = dir.write("old.pascal", "ShowMessage('\x84Gr\xFC\xDF" "e\x93');\r\n");
    EXPECT_EQ(readTextFile(path), QString::fromUtf8("ShowMessage('„Grüße“');\r\n"));
}

TEST(TextFile, MissingFileNamesFileAndReason)
{
    TempDir dir;
    const QString path = dir.file("Unit1.pascal");
    try {
        readTextFile(path);
        FAIL() << "no error";
    } catch (const FileError &e) {
        // The message joins the file name with the system's reason.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot open file \"%1\": No such file or directory").arg(path));
        EXPECT_EQ(e.fileName(), path);
    }
}

TEST(TextFile, FolderIsNotReadAsEmptyText)
{
    TempDir dir;
    EXPECT_THROW(readTextFile(dir.path()), FileError);
}

TEST(TextFile, RefusesFileLargerThanTheLimit)
{
    TempDir dir;
    const QString path = dir.file("huge.pascal");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past the limit, the file must be refused.
    ASSERT_TRUE(file.resize(kMaxTextFileSize + 1)); // sparse, costs no disk
    file.close();
    try {
        readTextFile(path);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("larger than 64 MiB"))) << e.what();
    }
}

TEST(TextFile, ReadsFileOfExactlyTheLimit)
{
    TempDir dir;
    const QString path = dir.file("big.pascal");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(kMaxTextFileSize));
    file.close();
    // A file of zero bytes decodes to one character per byte, so the size equals the limit.
    EXPECT_EQ(readTextFile(path).size(), kMaxTextFileSize);
}

TEST(TextFile, WriteIntoMissingFolderFailsWithFileName)
{
    TempDir dir;
    const QString path = dir.file("no/such/folder/Unit1.pascal");
    try {
        writeTextFile(path, "x");
        FAIL() << "no error";
    } catch (const FileError &e) {
        const QString start = QStringLiteral("Cannot create file \"%1\": ").arg(path);
        EXPECT_TRUE(e.message().startsWith(start)) << e.what();
    }
}

TEST(TextFile, FifoIsRefusedInsteadOfBlocking)
{
    TempDir dir;
    const QString path = dir.file("Unit1.pascal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    try {
        readTextFile(path);
        FAIL() << "no error";
    } catch (const FileError &e) {
        // reason() gives the cause alone, without the file name.
        EXPECT_EQ(e.reason(), QStringLiteral("not a regular file"));
    }
    // Writing to the FIFO is refused too.
    EXPECT_THROW(writeTextFile(path, "x"), FileError);
}

TEST(TextFile, SavesUnderANameAsLongAsTheFolderAllows)
{
    TempDir dir;
    // 249 plus 5 is 254 bytes, which leaves little room for any longer temporary name in the
    // folder.
    const QString name = QString(249, QLatin1Char('u')) + QStringLiteral(".form"); // 254 bytes
    const QString path = dir.write(name, "old");
    writeTextFile(path, "new");
    EXPECT_EQ(dir.read(name), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";
}

TEST(TextFileBatch, NothingIsReplacedWhenOneOfTheFilesCannotBeWritten)
{
    TempDir dir;
    const QString unit = dir.write("Unit2.pascal", "old unit");
    // The form's path is a folder, so adding it throws at once.
    dir.mkdir("Unit2.form"); // a folder where the form file should be
    TextFileBatch batch;
    batch.add(unit, "new unit");
    EXPECT_THROW(batch.add(dir.file("Unit2.form"), "new form"), FileError);
    // The unit keeps its old text because nothing is replaced before commit.
    EXPECT_EQ(dir.read("Unit2.pascal"), QByteArray("old unit"));
}

TEST(TextFileBatch, CommitReplacesAllFiles)
{
    TempDir dir;
    const QString unit = dir.write("Unit2.pascal", "old unit");
    TextFileBatch batch;
    batch.add(unit, "new unit");
    batch.add(dir.file("Unit2.form"), "new form");
    EXPECT_EQ(dir.read("Unit2.pascal"), QByteArray("old unit")) << "nothing replaced before commit";
    batch.commit();
    EXPECT_EQ(dir.read("Unit2.pascal"), QByteArray("new unit"));
    EXPECT_EQ(dir.read("Unit2.form"), QByteArray("new form"));
    // Exactly two files remain, so no temporaries are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

namespace {

// A tiny file system that takes no new files and has no room left: the state of a full disk.
class FullFolder
{
public:
    FullFolder()
    {
        // A 16 KiB tmpfs with three inodes, which the mount root, the unit and the filler use up.
        // ok() stays false where mounting is not allowed.
        m_ok = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                       "size=16k,nr_inodes=3")
               == 0;
    }
    ~FullFolder()
    {
        // The detached unmount runs before m_dir is destroyed, so the temporary folder can then be
        // removed.
        if (m_ok)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace

TEST(TextFile, FullFolderKeepsThePreviousFileWhole)
{
    FullFolder full;
    if (!full.ok())
        GTEST_SKIP() << "cannot mount a small file system here";
    const QString path = full.path() + QStringLiteral("/Unit1.pascal");
    // The old content is small enough to leave room for the filler below.
    const QByteArray old(163, 'o');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Fill the rest of the space and the last inode.
    {
        QFile filler(full.path() + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        // Writes 1 KiB blocks until a write or flush fails, leaving no free space.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // 8000 characters cannot fit, so the write must throw and leave the 163 old bytes as they
    // were.
    EXPECT_THROW(writeTextFile(path, QString(8000, QLatin1Char('n'))), FileError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // A text that fits is written in place.
    writeTextFile(path, QStringLiteral("short"));
    // f stays open, so it rereads from the start to see the new content.
    f.seek(0);
    EXPECT_EQ(f.readAll(), QByteArray("short"));
}
