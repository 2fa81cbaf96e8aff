/*
 * Checks for a newer studio version by fetching a small INI control file, parsing its announced
 * version and download page, and comparing that version with the running one. NewVersionAvailable
 * blocks in a local event loop until the reply ends or the timeout passes. parseUpdateControlFile
 * and isNewerVersion need no network and work on their own. The stored announcement is cleared on
 * each check and filled only when a newer version is found.
 */
#include "UpdateCheck.h"

#include "platform/ini/IniFile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <array>

namespace quenvaris::studio {

namespace {

// "1.2.0.190" or "1.2.0 build 190" as four numbers; false for anything else.
bool versionNumbers(const QString &text, std::array<int, 4> &numbers)
{
    // Three dot-separated numbers, then a dot or the word "build" between spaces, then the fourth;
    // spaces around the whole are allowed. Static, so it is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d+)\\.(\\d+)\\.(\\d+)(?:\\.|\\s+build\\s+)(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // toInt fails on digit runs too long for an int, such as "99999999999", so such versions
        // are rejected instead of wrapping.
        numbers[size_t(i)] = match.captured(i + 1).toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool parseUpdateControlFile(const QByteArray &text, UpdateAnnouncement &announcement)
{
    const platform::IniFile ini = platform::IniFile::fromText(QString::fromUtf8(text));
    const QString version = ini.readString(QStringLiteral("Update"), QStringLiteral("Version"));
    const QUrl page(ini.readString(QStringLiteral("Update"), QStringLiteral("DownloadPage")));
    std::array<int, 4> numbers{};
    // Both keys must hold: a version in either form and an address with the http or https scheme;
    // an address without a scheme, an empty one included, fails.
    if (!versionNumbers(version, numbers) || !page.isValid()
        || (page.scheme() != QLatin1String("https") && page.scheme() != QLatin1String("http")))
        return false;
    announcement.version = QStringLiteral("%1.%2.%3 build %4")
                               .arg(numbers[0])
                               .arg(numbers[1])
                               .arg(numbers[2])
                               .arg(numbers[3]);
    announcement.downloadPage = page.toString();
    return true;
}

bool isNewerVersion(const QString &announced, const QString &running)
{
    std::array<int, 4> a{}, r{};
    if (!versionNumbers(announced, a))
        return false;
    // An unreadable running version counts as older, so any valid announcement is newer.
    if (!versionNumbers(running, r))
        return true;
    return a > r;
}

UpdateCheck::UpdateCheck(QString controlFileAddress, QString runningVersion, int timeoutMs)
    : m_address(std::move(controlFileAddress))
    , m_runningVersion(std::move(runningVersion))
    , m_timeoutMs(timeoutMs)
{}

bool UpdateCheck::NewVersionAvailable()
{
    m_announcement = {};
    const QUrl url(m_address);
    // An empty or malformed address returns before any network use.
    if (m_address.isEmpty() || !url.isValid())
        return false;
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setMaximumRedirectsAllowed(3);
    QNetworkReply *reply = network.get(request);
    QEventLoop wait;
    // The transfer timeout fires only on a stalled transfer, so this timer bounds the whole wait;
    // either it or the finished signal ends the loop, which handles other events but no user input
    // meanwhile.
    QTimer::singleShot(m_timeoutMs, &wait, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Still unfinished means the timer ended the wait.
    if (!reply->isFinished()) {
        reply->abort();
        reply->deleteLater();
        return false;
    }
    // A control file is a few lines; anything large is not one.
    const QByteArray text = reply->error() == QNetworkReply::NoError ? reply->read(64 * 1024)
                                                                     : QByteArray();
    reply->deleteLater();
    UpdateAnnouncement announcement;
    if (!parseUpdateControlFile(text, announcement))
        return false;
    // A valid but not newer announcement is dropped, so NewVersionInfo stays empty.
    if (!isNewerVersion(announcement.version, m_runningVersion))
        return false;
    m_announcement = announcement;
    return true;
}

} // namespace quenvaris::studio
