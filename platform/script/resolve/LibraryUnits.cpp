/*
 * Decides whether a `uses` entry names a library unit. Any name containing a dot counts as one. A
 * plain name counts when it matches an entry of the fixed list below, ignoring case.
 */
#include "LibraryUnits.h"

#include <algorithm>
#include <iterator>

namespace quenvaris::platform::script {

namespace {

// The match ignores case, so "sysutils" and "SYSUTILS" both find "SysUtils". The search runs
// through the whole list, so the order of entries does not matter.
const char *const kLibraryUnits[] = {
    "ActnList", "Buttons",   "CheckLst", "Classes",  "Clipbrd",  "ComCtrls", "Contnrs",
    "Controls", "DateUtils", "DB",       "Dialogs",  "ExtCtrls", "FileCtrl", "Forms",
    "Graphics", "Grids",     "ImgList",  "IniFiles", "Mask",     "Math",     "Menus",
    "Messages", "Printers",  "Registry", "ShellAPI", "Spin",     "StdCtrls", "StrUtils",
    "SyncObjs", "SysUtils",  "System",   "Types",    "TypInfo",  "Variants", "Windows",
};

} // namespace

bool isLibraryUnit(const QString &name)
{
    if (name.contains(QLatin1Char('.')))
        return true;
    return std::any_of(std::begin(kLibraryUnits), std::end(kLibraryUnits), [&](const char *unit) {
        return name.compare(QLatin1StringView(unit), Qt::CaseInsensitive) == 0;
    });
}

} // namespace quenvaris::platform::script
