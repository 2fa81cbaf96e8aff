#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quenvaris::platform {

// What a file held at one moment: enough to tell whether it still holds it.
struct TextStamp
{
    bool present = false; // false: there was no file
    qint64 size = 0;
    QByteArray sha256;

    static TextStamp of(const QByteArray &bytes);
    static TextStamp absent() { return {}; }
    bool matches(const QByteArray &bytes) const;
    bool operator==(const TextStamp &other) const = default;
};

// One step of a save that recovery can repeat: each does nothing when it was already done.
struct JournalAction
{
    enum Kind : char {
        Rename = 'R',    // rename source to target while source exists
        Overwrite = 'W', // write target in place with the text of the file source
        Remove = 'D',    // remove target
    };
    Kind kind;
    QString source;
    QString target;
    TextStamp before; // the target before the step
    TextStamp after;  // the target once the step is done
    // An in-place write: the copy that holds the target's whole text before the step, which
    // tells a file the step was writing when it was cut short from one changed by hand.
    QString beforeCopy;
};

struct ParsedJournal
{
    bool valid = false;
    bool undo = false;
    // Records written before saves kept stamps carry none: what their files hold cannot be
    // checked.
    bool stamped = false;
    std::vector<JournalAction> actions;
};

QByteArray serializeJournal(const std::vector<JournalAction> &actions, bool undo);
// Never throws; anything but a whole record reads as not valid.
ParsedJournal parseJournal(const QByteArray &bytes);

} // namespace quenvaris::platform
