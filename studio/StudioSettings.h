#pragma once

#include <QString>

namespace quenvaris::studio {

// Where the studio keeps what it remembers: the INI file named like the program, beside it
// (QuenvarisStudio.ini), or under the user's configuration folder when the program's folder
// takes no new files.
QString studioIniFileName();
// Points the INI file somewhere else (tests).
void setStudioIniFileOverride(const QString &fileName);

// The web pages of the Help menu and the about box.
QString projectWebPage();
QString forumWebPage();

// The address of the update control file, from the "Update" section of the studio's INI file
// (key "ControlFile"); empty, the default, means the studio looks for no update.
QString updateControlFileAddress();

} // namespace quenvaris::studio
