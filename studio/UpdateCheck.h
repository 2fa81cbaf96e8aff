#pragma once

#include <QString>

namespace quenvaris::studio {

// What an update control file announces.
struct UpdateAnnouncement
{
    QString version;      // "1.2.0 build 190"
    QString downloadPage; // opened in the browser when the user agrees
};

// Reads an update control file: an INI text with the section "Update" and the keys "Version"
// ("major.minor.release.build") and "DownloadPage" (an http or https address). Answers false
// for anything else.
bool parseUpdateControlFile(const QByteArray &text, UpdateAnnouncement &announcement);

// Whether the announced version is newer than the running one ("1.1.0 build 186").
bool isNewerVersion(const QString &announced, const QString &running);

// Asks the configured control file (none configured: no question, no delay) whether a newer
// version is announced; waits at most timeoutMs. Any failure answers false. Nothing is
// downloaded but the control file, and nothing is ever run.
class UpdateCheck
{
public:
    // runningVersion as GetAppVersion gives it ("1.1.0 build 186").
    UpdateCheck(QString controlFileAddress, QString runningVersion, int timeoutMs = 3000);

    bool NewVersionAvailable();
    QString NewVersionInfo() const { return m_announcement.version; }
    QString downloadPage() const { return m_announcement.downloadPage; }

private:
    QString m_address;
    QString m_runningVersion;
    int m_timeoutMs;
    UpdateAnnouncement m_announcement;
};

} // namespace quenvaris::studio
