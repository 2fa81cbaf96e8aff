/*
 * Tests GetFileVersionText, which searches a file's bytes for the marker prefix followed by a
 * four-part dotted version ended by a null or by the end of the file. It turns that version into
 * "major.minor.release build N" and returns empty text when no valid marker is found. The
 * parametrised cases vary the marker's content and its offset; the offsets sit around multiples of
 * one MiB, where the test name says reads are split into chunks. The last test reads the test
 * program itself, which is why the prefix is assembled at run time.
 */
#include "runtime/component/Version.h"

#include "VersionNumbers.h"

#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::testing::TempDir;

namespace {

// Put together at run time: a whole marker in this program's own data would be found when
// the test reads the version of its own file.
QByteArray prefix()
{
    return QByteArray("QUENVARIS-FILE-") + QByteArray("VERSION:");
}

QByteArray marker(const char *version)
{
    // A full marker is the prefix, the version text and a terminating null byte.
    return prefix() + version + QByteArray(1, '\0');
}

struct ContentCase
{
    const char *what;
    QByteArray content;
    const char *expected;
};

// Lets gtest name a case by its description instead of printing its raw bytes.
void PrintTo(const ContentCase &c, std::ostream *os)
{
    *os << c.what;
}

class VersionOfFile : public ::testing::TestWithParam<ContentCase>
{};

TEST_P(VersionOfFile, IsReadFromTheMarker)
{
    TempDir dir;
    const QString path = dir.write("program", GetParam().content);
    EXPECT_EQ(GetFileVersionText(path), QString::fromLatin1(GetParam().expected));
}

// The length is given so that the embedded null bytes are kept. The text includes a look-alike of
// the prefix that must not count as a marker.
const QByteArray binaryNoise("\x7F"
                             "ELF\x02\x01\x01\0\0\0QUENVARIS\0VERSION:9.9.9.9\0",
                             32);

// The expected results define a valid version: exactly four parts, each at most 65535 and not too
// long in digits, after a case-sensitive prefix. An invalid candidate, such as an empty version or
// "x", is skipped, and the search goes on to a later marker.
INSTANTIATE_TEST_SUITE_P(
    Markers,
    VersionOfFile,
    ::testing::Values(
        ContentCase{"marker in binary data",
                    binaryNoise + marker("1.1.0.186") + binaryNoise,
                    "1.1.0 build 186"},
        ContentCase{"no marker", binaryNoise, ""},
        ContentCase{"empty file", QByteArray(), ""},
        ContentCase{"bare prefix before the marker",
                    marker("") + marker("x") + marker("2.0.1.7"),
                    "2.0.1 build 7"},
        ContentCase{"marker at the very end",
                    QByteArray("xx") + prefix() + "3.4.5.6",
                    "3.4.5 build 6"},
        ContentCase{"three parts only", marker("1.2.3"), ""},
        ContentCase{"part beyond 16 bits", marker("65536.0.0.1"), ""},
        ContentCase{"largest parts",
                    marker("65535.65535.65535.65535"),
                    "65535.65535.65535 build 65535"},
        ContentCase{"too many digits", marker("1.2.3.1234567"), ""},
        ContentCase{"prefix in other case", QByteArray("quenvaris-file-version:1.2.3.4"), ""}));

class VersionAtOffset : public ::testing::TestWithParam<qsizetype>
{};

TEST_P(VersionAtOffset, IsFoundAcrossReadChunks)
{
    // The full marker here is 33 bytes: a 23-byte prefix, 9 version characters and a null. At an
    // offset of MiB - 33 it ends exactly at MiB, while at MiB - 24 and MiB - 10 the prefix itself
    // crosses the boundary.
    QByteArray content(GetParam(), 'Q');
    content += marker("1.1.0.186");
    content += QByteArray(100, 'Z');
    TempDir dir;
    EXPECT_EQ(GetFileVersionText(dir.write("big", content)), QStringLiteral("1.1.0 build 186"));
}

constexpr qsizetype MiB = 1024 * 1024;
INSTANTIATE_TEST_SUITE_P(
    Boundaries,
    VersionAtOffset,
    ::testing::Values(
        MiB - 40, MiB - 33, MiB - 24, MiB - 10, MiB - 1, MiB, MiB + 1, 2 * MiB - 17, 3 * MiB - 5));

TEST(Version, MissingFileFolderAndDeviceGiveEmptyText)
{
    TempDir dir;
    EXPECT_EQ(GetFileVersionText(dir.file("missing")), QString());
    EXPECT_EQ(GetFileVersionText(dir.path()), QString());
    // A missing file, a folder and an endless device all give empty text.
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/dev/zero")), QString());
}

TEST(Version, ProgramCarriesItsBuildVersion)
{
    const QString expected = QStringLiteral("%1.%2.%3 build %4")
                                 .arg(QUENVARIS_VERSION_MAJOR)
                                 .arg(QUENVARIS_VERSION_MINOR)
                                 .arg(QUENVARIS_VERSION_RELEASE)
                                 .arg(QUENVARIS_VERSION_BUILD);
    // applicationFilePath is this test program, so its own data must hold exactly one whole
    // marker, the one for the build version.
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), expected);
    EXPECT_EQ(GetAppVersion(), expected);
}

} // namespace
