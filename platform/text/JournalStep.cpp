#include "JournalStep.h"

#include "FileSteps.h"
#include "OwnFile.h"
#include "TextFile.h"

#include <cerrno>

namespace quenvaris::platform {

using namespace filesteps;

namespace {

struct Read
{
    bool exists = false;
    QByteArray bytes;
    QString problem;
    struct stat status{};
};

// Bytes are read only when openOwnFile found no problem, so a missing file gives exists false,
// empty bytes and an empty problem.
Read readAt(const QString &path, Owner owner)
{
    Read read;
    const OwnFile file = openOwnFile(path, kMaxTextFileSize, owner);
    read.exists = file.exists;
    read.problem = file.problem;
    read.status = file.status;
    if (file.problem.isEmpty())
        read.bytes = readOpened(file, &read.problem);
    return read;
}

// An in-place write cut short leaves at each place the byte of the old text or of the new one.
bool isHalfWritten(const QByteArray &text, const QByteArray &from, const QByteArray &to)
{
    // The text's length must lie between the two lengths: from 10 bytes to 4 bytes allows 4 to 10
    // bytes.
    const qsizetype shorter = std::min(from.size(), to.size());
    const qsizetype longer = std::max(from.size(), to.size());
    if (text.size() < shorter || text.size() > longer)
        return false;
    // Each byte must equal the byte at that place in either text, and past the end of one text
    // only the other can match. From "abc" to "xyz", the text "xbc" passes and "xqc" fails at
    // index 1.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool fromFits = i < from.size() && text.at(i) == from.at(i);
        const bool toFits = i < to.size() && text.at(i) == to.at(i);
        if (!fromFits && !toFits)
            return false;
    }
    return true;
}

bool newerThan(const struct stat &st, const timespec &time)
{
    // Seconds are compared first, then nanoseconds, and only a strictly later time counts, so a
    // file modified at the record's exact time counts as untouched.
    return st.st_mtim.tv_sec > time.tv_sec
           || (st.st_mtim.tv_sec == time.tv_sec && st.st_mtim.tv_nsec > time.tv_nsec);
}

StepCheck changed(const QString &why)
{
    return {StepCheck::Changed, why};
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

StepCheck checkUnstamped(const JournalAction &action, const Read &target,
                         const timespec &recordTime)
{
    // A missing target has not been touched since the record was written.
    const bool touchedSince = target.exists && newerThan(target.status, recordTime);
    switch (action.kind) {
    case JournalAction::Rename: {
        const OwnFile source = lookAtOwnFile(action.source, kMaxTextFileSize);
        // With the source gone, the rename counts as done only when the target exists. When both
        // are gone, the saved text is lost.
        if (!source.exists)
            return target.exists ? StepCheck{StepCheck::Done, {}}
                                 : changed(QStringLiteral("the saved text %1 is gone")
                                               .arg(quoted(action.source)));
        if (!source.problem.isEmpty())
            return changed(QStringLiteral("the saved text %1 is left alone: %2")
                               .arg(quoted(action.source), source.problem));
        if (touchedSince)
            return changed(QStringLiteral("%1 was changed after the save was cut short")
                               .arg(quoted(action.target)));
        return {StepCheck::ToDo, {}};
    }
    case JournalAction::Remove:
        if (!target.exists)
            return {StepCheck::Done, {}};
        return touchedSince ? changed(QStringLiteral("%1 was changed after the save was cut short")
                                          .arg(quoted(action.target)))
                            : StepCheck{StepCheck::ToDo, {}};
    case JournalAction::Overwrite:
        break;
    }
    // Overwrite breaks out of the switch to reach this point. Without stamps, nothing tells an
    // in-place write that was cut short from a hand edit.
    return changed(QStringLiteral("the record is of an older kind that cannot tell whether %1 "
                                  "still holds what the save left")
                       .arg(quoted(action.target)));
}

} // namespace

StepCheck checkStep(const JournalAction &action, bool stamped, const timespec &recordTime)
{
    const Read target = readAt(action.target, Owner::Anyone);
    if (target.exists && !target.problem.isEmpty())
        return changed(QStringLiteral("%1 is left alone: %2")
                           .arg(quoted(action.target), target.problem));
    if (!stamped)
        return checkUnstamped(action, target, recordTime);

    // The after stamp is checked first, so a finished step is Done whatever it started from. An
    // absent after stamp makes a missing target count as done.
    const bool isAfter = target.exists ? action.after.matches(target.bytes) : !action.after.present;
    if (isAfter)
        return {StepCheck::Done, {}};
    const bool isBefore = target.exists ? action.before.matches(target.bytes)
                                        : !action.before.present;
    if (action.kind == JournalAction::Remove) {
        return isBefore ? StepCheck{StepCheck::ToDo, {}}
                        : changed(QStringLiteral("%1 was changed after the save was cut short")
                                      .arg(quoted(action.target)));
    }
    // Rename and Overwrite both need a source owned by this user that holds exactly the after
    // text; otherwise repeating the step would put other text in the target.
    const Read source = readAt(action.source, Owner::Me);
    if (!source.exists || !source.problem.isEmpty() || !action.after.matches(source.bytes))
        return changed(QStringLiteral("the saved text %1 is missing or not the one recorded%2")
                           .arg(quoted(action.source),
                                source.problem.isEmpty() ? QString()
                                                         : QStringLiteral(" (%1)")
                                                               .arg(source.problem)));
    if (isBefore)
        return {StepCheck::ToDo, {}};
    if (action.kind == JournalAction::Overwrite && target.exists && !action.beforeCopy.isEmpty()) {
        const Read copy = readAt(action.beforeCopy, Owner::Me);
        if (copy.problem.isEmpty() && action.before.matches(copy.bytes)
            && isHalfWritten(target.bytes, copy.bytes, source.bytes))
            return {StepCheck::ToDo, {}};
    }
    return changed(QStringLiteral("%1 was changed after the save was cut short")
                       .arg(quoted(action.target)));
}

int repeatStep(const JournalAction &action)
{
    switch (action.kind) {
    case JournalAction::Rename:
        return renameFile(action.source, action.target);
    case JournalAction::Overwrite: {
        QString problem;
        const QByteArray text = readOwnFile(action.source, kMaxTextFileSize, &problem);
        // The source is read again under the size limit, and a failed read gives EIO.
        return problem.isEmpty() ? overwrite(action.target, text) : EIO;
    }
    case JournalAction::Remove:
        return removeFile(action.target);
    }
    return EINVAL;
}

} // namespace quenvaris::platform
