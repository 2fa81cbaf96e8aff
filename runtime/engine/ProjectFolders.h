#pragma once

#include <QString>

namespace quenvaris::runtime {

// The "projects" folder beside the program, or under the user's data folder when the
// program's folder cannot be written. No trailing "/".
QString projectsFolder();
QString myProjectsFolder();
QString demoProjectsFolder();
// Points the folders somewhere else (tests).
void setProjectsFolderOverride(const QString &folder);

} // namespace quenvaris::runtime
