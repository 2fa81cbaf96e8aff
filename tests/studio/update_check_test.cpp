/*
 * Tests the update check against its control file: which texts the parser accepts or refuses, how
 * versions are ordered, and whole checks against a loopback web server that answers with a fixed
 * body, never answers, or does not listen at all. Timers around construction and the first query
 * bound how long a check may wait.
 */
#include "studio/UpdateCheck.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace quenvaris::studio;

namespace {

TEST(UpdateControlFile, ReadsVersionAndPageAndRefusesAnythingElse)
{
    // Each case holds a control file text, whether parsing should succeed, and the version text
    // expected then. The cases show that section and key names match in any case and allow spaces
    // around '=', and that a fourth version number becomes a "build" suffix. A two-number version,
    // a page that is not http or https, a missing page and an HTML error page are each refused.
    struct Case
    {
        const char *text;
        bool ok;
        const char *version;
    };
    const Case cases[] = {
        {"[Update]\nVersion=1.2.0.190\nDownloadPage=https://example.org/get", true, "1.2.0 build 190"},
        {"[update]\nversion = 2.0.0 build 3\ndownloadpage=http://h/x", true, "2.0.0 build 3"},
        {"[Update]\nVersion=1.2\nDownloadPage=https://h/x", false, ""},
        {"[Update]\nVersion=1.2.0.190\nDownloadPage=file:///bin/sh", false, ""},
        {"[Update]\nVersion=1.2.0.190", false, ""},
        {"<html>not found</html>", false, ""},
    };
    for (const Case &c : cases) {
        UpdateAnnouncement a;
        EXPECT_EQ(parseUpdateControlFile(c.text, a), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a.version, QString::fromLatin1(c.version));
        }
    }
}

TEST(UpdateControlFile, ComparesAllFourNumbers)
{
    // The numbers compare as numbers, not as text, so 1.10 is newer than 1.9. An equal version is
    // not newer, and an unparseable one never is.
    EXPECT_TRUE(isNewerVersion("1.0.0 build 2", "1.0.0 build 1"));
    EXPECT_TRUE(isNewerVersion("1.10.0 build 0", "1.9.9 build 99"));
    EXPECT_FALSE(isNewerVersion("1.0.0 build 1", "1.0.0 build 1"));
    EXPECT_FALSE(isNewerVersion("0.9.0 build 500", "1.0.0 build 1"));
    EXPECT_FALSE(isNewerVersion("garbage", "1.0.0 build 1"));
}

// A web server on loopback that answers every request with one reply, or never answers.
class ControlFileServer
{
public:
    // Port 0 lets the system pick a free port, which address() reads back. Replies are sent from
    // Qt signals on this thread, so they only go out while the check under test processes events
    // during its wait.
    explicit ControlFileServer(QByteArray body, bool silent = false)
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, body, silent] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body, silent] {
                // The request is drained unread, so every request gets the same reply. Connection:
                // close and disconnectFromHost end the exchange after one answer.
                socket->readAll();
                if (silent)
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                              + body);
                socket->disconnectFromHost();
            });
        });
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/update.ini").arg(server.serverPort());
    }
    QTcpServer server;
};

TEST(UpdateCheck, FindsANewerVersionOnTheConfiguredServerOnly)
{
    ControlFileServer server("[Update]\r\nVersion=9.0.0.1\r\nDownloadPage=https://example.org/\r\n");
    UpdateCheck check(server.address(), QStringLiteral("1.0.0 build 1"));
    EXPECT_TRUE(check.NewVersionAvailable());
    EXPECT_EQ(check.NewVersionInfo(), "9.0.0 build 1");
    EXPECT_EQ(check.downloadPage(), "https://example.org/");

    // Running the same version as the server's is not newer.
    UpdateCheck current(server.address(), QStringLiteral("9.0.0 build 1"));
    EXPECT_FALSE(current.NewVersionAvailable());

    QElapsedTimer timer;
    timer.start();
    // With an empty address no request is made, so the answer comes well inside the default
    // time-out.
    UpdateCheck none(QString(), QStringLiteral("1.0.0 build 1"));
    EXPECT_FALSE(none.NewVersionAvailable());
    EXPECT_LT(timer.elapsed(), 1000) << "no address, no waiting for the 3 s time-out";
}

TEST(UpdateCheck, ASilentOrClosedServerAnswersNoWithinTheTimeOut)
{
    ControlFileServer silent("", true);
    QElapsedTimer timer;
    timer.start();
    // The third argument is the time-out in milliseconds. The 5 s bound leaves room for a slow
    // machine.
    UpdateCheck check(silent.address(), QStringLiteral("1.0.0 build 1"), 300);
    EXPECT_FALSE(check.NewVersionAvailable());
    EXPECT_LT(timer.elapsed(), 5000);

    // Listening on port 0 and then closing leaves a port where nothing listens, so the connection
    // is refused rather than left waiting.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    UpdateCheck refused(QStringLiteral("http://127.0.0.1:%1/u").arg(port),
                        QStringLiteral("1.0.0 build 1"), 300);
    EXPECT_FALSE(refused.NewVersionAvailable());
}

} // namespace
