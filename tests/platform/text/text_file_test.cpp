#include "platform/text/TextFile.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using quenvaris::testing::TempDir;

TEST(TextFile, WritesUtf8CrLfAndReadsItBack)
{
    TempDir dir;
    const QString path = dir.file("Unit1.pascal");
    const QString text = QString::fromUtf8("unit Unit1;\n// Größe\nend.\n");
    writeTextFile(path, text);
    EXPECT_EQ(dir.read("Unit1.pascal"),
              QByteArray("unit Unit1;\r\n// Gr\xC3\xB6\xC3\x9F" "e\r\nend.\r\n"));
    EXPECT_EQ(readTextFile(path), QString::fromUtf8("unit Unit1;\r\n// Größe\r\nend.\r\n"));
}

TEST(TextFile, WriteReplacesLongerFileCompletely)
{
    TempDir dir;
    const QString path = dir.write("a.form", QByteArray(1000, 'x'));
    writeTextFile(path, "short");
    EXPECT_EQ(dir.read("a.form"), QByteArray("short"));
}

TEST(TextFile, ReadsWindowsFileWrittenIn1252)
{
    TempDir dir;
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
