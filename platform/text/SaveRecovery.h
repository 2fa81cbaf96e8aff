#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quenvaris::platform {

// What recovery may look at and change: the folders a project's files lie in, and those files
// (units and forms, whether they exist or not). Temporary files left by saves are removed only
// within root (the project's folder), when it is given: a unit listed from elsewhere does not
// open other folders to clean-up.
struct RecoveryScope
{
    QStringList folders;
    QStringList files;
    QString root;
};

// The saves of a project that were cut short (the program killed, the power gone), found from
// the records they left: in the user's private journal folder, or beside the files when that
// folder could not be used. Each is finished, or taken back when it had failed half-way.
//
// Making a recovery changes nothing: it says what it would do, and carryOut() does it. Records
// beside the files name only plain file names of their own folder; their texts are temporary
// files of that folder and their targets files of the scope. Records, temporaries and targets
// that are not regular files (of the user, for records and temporaries), that are too large,
// or that name anything else are left alone and reported. A step is repeated only where its
// file holds what the save left there.
class SaveRecovery
{
public:
    static constexpr qint64 kMaxRecordSize = 1024 * 1024;

    explicit SaveRecovery(const RecoveryScope &scope);
    ~SaveRecovery();
    SaveRecovery(const SaveRecovery &) = delete;
    SaveRecovery &operator=(const SaveRecovery &) = delete;

    bool hasChanges() const;
    // What would change, as the user is asked.
    QString question() const;
    // Records left alone and why, for the user.
    QStringList notices() const;
    // Checks every file again and does what question() said; answers a line for each save.
    QStringList carryOut();

private:
    struct Plan;
    std::unique_ptr<Plan> m_plan;
};

// Recovers what is in scope when ask (given the question) answers true. Answers what the user
// is told afterwards: what was done, and every record left alone.
QStringList recoverInterruptedSaves(const RecoveryScope &scope,
                                    const std::function<bool(const QString &)> &ask);

} // namespace quenvaris::platform
