#pragma once

#include <QString>
#include <QStringList>

namespace quenvaris::platform {

// Files written on Windows are named without regard to letter case: a project may say
// "unit1.PASCAL" for the file Unit1.pascal. A path resolves to the entry that exists as
// written; otherwise, step by step, to the one entry of each folder whose name matches
// ignoring case.
struct FileLookup
{
    QString path;            // the path found, or the path as given when nothing matched
    QStringList ambiguous;   // the entries of one folder that all match; empty when unique
    bool found = false;
};

FileLookup lookUpIgnoringCase(const QString &path);

// The path found, or the path as given; throws FileError ("open") when several entries match.
QString resolveIgnoringCase(const QString &path);

} // namespace quenvaris::platform
