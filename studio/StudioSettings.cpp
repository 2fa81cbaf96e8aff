/*
 * Finds the studio's INI file and reads the web pages and the update address from it. Each read
 * loads the file anew and falls back to a built-in default when the file cannot be read, and a set
 * override replaces the location rules entirely.
 */
#include "StudioSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/text/FileError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quenvaris::studio {

namespace {

// Only a FileError is caught, so a missing or unreadable file gives the fallback instead of
// stopping the caller.
QString iniValue(const QString &section, const QString &key, const QString &fallback)
{
    try {
        return platform::IniFile::load(studioIniFileName()).readString(section, key, fallback);
    } catch (const platform::FileError &) {
        return fallback;
    }
}

} // namespace

namespace {
// The function-local static exists on first use; empty means no override.
QString &iniOverride()
{
    static QString fileName;
    return fileName;
}
} // namespace

void setStudioIniFileOverride(const QString &fileName)
{
    iniOverride() = fileName;
}

QString studioIniFileName()
{
    if (!iniOverride().isEmpty())
        return iniOverride();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString beside = program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
                           + QStringLiteral(".ini");
    // The program's own folder is used only when it takes new files; otherwise the per-user
    // configuration folder, created here when missing, holds a file of the same base name.
    if (QFileInfo(program.absolutePath()).isWritable())
        return beside;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
}

QString projectWebPage()
{
    return iniValue(QStringLiteral("Web"), QStringLiteral("ProjectPage"),
                    QStringLiteral("https://quenvaris.org"));
}

QString forumWebPage()
{
    return iniValue(QStringLiteral("Web"), QStringLiteral("ForumPage"),
                    QStringLiteral("https://quenvaris.org/forum"));
}

QString updateControlFileAddress()
{
    // No default address, so without the key the check is skipped.
    return iniValue(QStringLiteral("Update"), QStringLiteral("ControlFile"), QString());
}

} // namespace quenvaris::studio
