/*
 * Works out the projects folder and its two subfolders from one shared base. A non-empty override
 * replaces the computed base for all three.
 */
#include "ProjectFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace quenvaris::runtime {

namespace {
QString g_override;
}

QString projectsFolder()
{
    if (!g_override.isEmpty())
        return g_override;
    const QString programDir = QCoreApplication::applicationDirPath();
    // For example, a program installed in a folder it cannot write to gets
    // AppDataLocation/projects instead.
    if (QFileInfo(programDir).isWritable())
        return programDir + QStringLiteral("/projects");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/projects");
}

QString myProjectsFolder()
{
    return projectsFolder() + QStringLiteral("/myprojects");
}

QString demoProjectsFolder()
{
    return projectsFolder() + QStringLiteral("/demos");
}

void setProjectsFolderOverride(const QString &folder)
{
    // Setting an empty string clears the override.
    g_override = folder;
}

} // namespace quenvaris::runtime
