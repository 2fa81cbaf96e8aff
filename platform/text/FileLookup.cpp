/*
 * Resolves a path whose letter case may differ from the entries on disk. A path that exists as
 * written is taken at once. Otherwise it is made absolute and cleaned, then walked from the root
 * one component at a time: a component that exists exactly is kept, else the single entry of that
 * folder matching it ignoring case. The walk gives up on a component with no match, and lists
 * every candidate when several match; resolveIgnoringCase turns that list into a FileError.
 */
#include "FileLookup.h"

#include "FileError.h"

#include <QDir>
#include <QFileInfo>

namespace quenvaris::platform {

namespace {

// The entries of folder whose name equals name ignoring case.
QStringList matchingEntries(const QString &folder, const QString &name)
{
    QStringList matches;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                       | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    }
    return matches;
}

} // namespace

FileLookup lookUpIgnoringCase(const QString &path)
{
    FileLookup result{path, {}, false};
    if (path.isEmpty())
        return result;
    if (QFileInfo::exists(path)) {
        result.found = true;
        return result;
    }
    // A relative path is resolved against the current folder, so the walk below can start at the
    // root.
    const QString absolute = QDir::isAbsolutePath(path) ? path
                                                        : QDir::current().absoluteFilePath(path);
    const QString clean = QDir::cleanPath(absolute);
    const QStringList steps = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (const QString &step : steps) {
        const QString exact = current + step;
        if (QFileInfo::exists(exact)) {
            current = exact + QLatin1Char('/');
            continue;
        }
        const QStringList matches = matchingEntries(current, step);
        if (matches.isEmpty())
            return result;
        // For a folder holding both Unit1.pascal and unit1.PASCAL, both full paths are reported,
        // path stays as given and found stays false.
        if (matches.size() > 1) {
            for (const QString &match : matches)
                result.ambiguous << current + match;
            return result;
        }
        // The entry's spelling on disk replaces the step, so later steps and the result use the
        // real name.
        current += matches.front() + QLatin1Char('/');
    }
    // Drops the slash appended after the last component.
    current.chop(1);
    result.path = current;
    result.found = true;
    return result;
}

QString resolveIgnoringCase(const QString &path)
{
    const FileLookup lookup = lookUpIgnoringCase(path);
    if (!lookup.ambiguous.isEmpty())
        throw FileError(QStringLiteral("open"), path,
                        QStringLiteral("several files match it without letter case: %1")
                            .arg(lookup.ambiguous.join(QStringLiteral(", "))));
    return lookup.path;
}

} // namespace quenvaris::platform
