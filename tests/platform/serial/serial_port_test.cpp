/*
 * Tests SerialPort against a PtyPair from the test support. The port opens the pair's host path,
 * while the fixture holds the board path open with plain POSIX calls, so bytes written at one end
 * can be read at the other. The fixture gathers every message from the port's error handler.
 * boardReceives polls the board end for up to two seconds, boardSends writes and then waits until
 * the bytes are queued at the host end, and readAll drains the port through readByte.
 */
#include "platform/serial/SerialPort.h"

#include "support/BoardSimulator.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using quenvaris::platform::SerialPort;
namespace qtest = quenvaris::testing;

namespace {

class SerialLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pair must be running before its paths are handed to the port or opened.
        ASSERT_TRUE(pair.start());
        port.setErrorHandler([this](const QString &message) { errors << message; });
        port.setPort(pair.hostPath());
        // O_NOCTTY keeps the board device from becoming the test process's controlling terminal.
        board = ::open(pair.boardPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(board, 0);
    }
    void TearDown() override
    {
        // board is -1 when a test has already closed it itself.
        if (board >= 0)
            ::close(board);
    }
    // What the board end receives within a short while.
    QByteArray boardReceives(int expected)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        ::fcntl(board, F_SETFL, O_NONBLOCK);
        // After 2000 ms it returns what it has, possibly fewer bytes than expected; the caller's
        // comparison shows the gap.
        while (got.size() < expected && clock.elapsed() < 2000) {
            char buffer[64];
            const ssize_t n = ::read(board, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, n);
            else
                QThread::msleep(2);
        }
        return got;
    }
    // How many bytes have reached the host end and wait there to be read.
    int waitingAtHost()
    {
        // A fresh non-blocking descriptor for each query, so opening never waits; if opening
        // fails, count stays 0.
        const int fd = ::open(pair.hostPath().toLocal8Bit().constData(),
                              O_RDONLY | O_NOCTTY | O_NONBLOCK);
        int count = 0;
        if (fd >= 0) {
            ::ioctl(fd, FIONREAD, &count);
            ::close(fd);
        }
        return count;
    }
    // Returns once the bytes wait at the host end: the pair's relay hands them on in its own
    // time.
    void boardSends(const QByteArray &bytes)
    {
        // Counting from what already waits means earlier unread bytes cannot satisfy the wait:
        // with 12 waiting, sending 2 waits for 14.
        const int before = waitingAtHost();
        ASSERT_EQ(::write(board, bytes.constData(), size_t(bytes.size())), bytes.size());
        ASSERT_TRUE(qtest::waitUntil(
            [&] { return waitingAtHost() == before + bytes.size(); }, 2000));
    }
    QString readAll()
    {
        QString text;
        char byte;
        // readByte returns nonzero for each byte it delivers. Going through uchar turns 0xC8 into
        // U+00C8 rather than a negative value.
        while (port.readByte(byte))
            text += QChar(char16_t(uchar(byte)));
        return text;
    }

    qtest::TempDir temp;
    // Members are built in declaration order, so temp exists before pair takes its path.
    qtest::PtyPair pair{temp.path()};
    SerialPort port;
    QStringList errors;
    // Stays -1 until SetUp opens the board end.
    int board = -1;
};

TEST(SerialPortName, ANameWithoutALeadingSlashIsADeviceUnderDev)
{
    // Only a leading slash marks a full path; any other name gets "/dev/" in front.
    EXPECT_EQ(SerialPort::devicePath(QStringLiteral("COM3")), QStringLiteral("/dev/COM3"));
    EXPECT_EQ(SerialPort::devicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialPort::devicePath(QStringLiteral("/tmp/board")), QStringLiteral("/tmp/board"));
}

TEST(SerialPortName, ANewPortIsClosedAndNamedCOM1At9600Baud)
{
    SerialPort port;
    EXPECT_FALSE(port.connected());
    EXPECT_EQ(port.port(), QStringLiteral("COM1"));
    EXPECT_EQ(port.settings().baudRate, 9600);
}

TEST(SerialPortName, APortThatCannotBeOpenedReportsAndRaisesNothing)
{
    qtest::TempDir temp;
    const QString file = temp.write(QStringLiteral("notes.txt"), "keep me");
    // A name that does not exist and an ordinary file must both fail to open with exactly one
    // error report, and reading or writing afterwards must give 0.
    for (const QString &name : {QStringLiteral("no-such-port-here"), file}) {
        SerialPort port;
        QStringList errors;
        port.setErrorHandler([&](const QString &message) { errors << message; });
        port.setPort(name);
        EXPECT_FALSE(port.open()) << name.toStdString();
        EXPECT_FALSE(port.connected());
        ASSERT_EQ(errors.size(), 1);
        char byte;
        EXPECT_EQ(port.readByte(byte), 0);
        EXPECT_EQ(port.write("x\r"), 0);
    }
    // An ordinary file named as a port is never written to.
    EXPECT_EQ(temp.read(QStringLiteral("notes.txt")), QByteArray("keep me"));
}

TEST_F(SerialLine, OpeningTwiceOpensOnceAndClosingAClosedPortDoesNothing)
{
    // Closing before any open must not report either; the error check at the end covers all three
    // closes.
    port.close();
    EXPECT_TRUE(port.open());
    EXPECT_TRUE(port.open());
    EXPECT_TRUE(port.connected());
    port.close();
    EXPECT_FALSE(port.connected());
    port.close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SerialLine, BytesGoOutAsGivenAndComeInOneAtATime)
{
    ASSERT_TRUE(port.open());
    EXPECT_EQ(port.write(QByteArray("temp\r")), 5);
    EXPECT_EQ(boardReceives(5), QByteArray("temp\r"));
    // The explicit length 4 keeps the NUL byte, and the literal is split so that '2' is not read
    // as part of the \xC8 escape.
    boardSends(QByteArray("\xC8" "2\x00\n", 4));
    // Each byte comes back as one QChar of the same value, NUL and line feed included.
    EXPECT_EQ(readAll(), QString::fromUtf16(u"\u00C8" "2") + QChar(0) + QChar(10));
}

TEST_F(SerialLine, AOneByteReadGivesUpAfterATenthOfASecond)
{
    ASSERT_TRUE(port.open());
    char byte;
    QElapsedTimer clock;
    clock.start();
    // Nothing is sent, so the read has to time out, taking at least 90 ms and well under a second,
    // and without reporting an error.
    EXPECT_EQ(port.readByte(byte), 0);
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SerialLine, ClearingTheBuffersDropsBytesThatArrivedBefore)
{
    ASSERT_TRUE(port.open());
    const QByteArray stray = "stray line\r\n";
    // boardSends returns only once the stray bytes wait at the host, so clearBuffers really has
    // something to drop.
    boardSends(stray);
    port.clearBuffers();
    boardSends("7\n");
    EXPECT_EQ(readAll(), QStringLiteral("7\n"));
}

TEST_F(SerialLine, RenamingAnOpenPortMovesTheConnectionAndAClosedOneStaysClosed)
{
    qtest::TempDir otherFolder;
    qtest::PtyPair other(otherFolder.path());
    ASSERT_TRUE(other.start());
    const int otherBoard = ::open(other.boardPath().toLocal8Bit().constData(),
                                  O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(otherBoard, 0);

    // Renaming a closed port does not open it.
    port.setPort(other.hostPath());
    EXPECT_FALSE(port.connected());
    port.setPort(pair.hostPath());
    ASSERT_TRUE(port.open());
    // Renaming an open port keeps it connected, and later writes reach the other pair's board end.
    port.setPort(other.hostPath());
    EXPECT_TRUE(port.connected());
    EXPECT_EQ(port.write("moved\r"), 6);
    QByteArray got;
    // Up to 200 tries at 5 ms each, about one second.
    for (int i = 0; i < 200 && got.size() < 6; ++i) {
        char buffer[16];
        const ssize_t n = ::read(otherBoard, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, n);
        QThread::msleep(5);
    }
    EXPECT_EQ(got, QByteArray("moved\r"));
    ::close(otherBoard);
}

TEST_F(SerialLine, ACutLineGivesNoBytesAndAReportInsteadOfHanging)
{
    ASSERT_TRUE(port.open());
    ::close(board);
    // Set to -1 so TearDown does not close the descriptor a second time.
    board = -1;
    pair.stop();
    char byte;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(port.readByte(byte), 0);
    EXPECT_LT(clock.elapsed(), 1000);
    // The read returns quickly with nothing and marks the line as hung up; writing and closing
    // afterwards must go through as well.
    EXPECT_TRUE(port.hungUp());
    EXPECT_FALSE(errors.isEmpty());
    port.write("x\r");
    port.close();
    EXPECT_FALSE(port.connected());
}

} // namespace
