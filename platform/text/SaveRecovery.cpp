/*
 * Finds the journals of interrupted saves in the private journal folder and in the project's
 * folders, checks each against the files on disk, and, once the user agrees, completes or takes
 * back those saves and removes stray temporaries. The constructor builds a Plan: scan lists
 * journal files, and consider accepts a record only when it is readable and unlocked, names only
 * project files and save temporaries, and has no step that checks Changed. collectLeftovers then
 * gathers the temporaries that no record keeps. question and notices describe the plan, and
 * carryOut checks each record again under an exclusive lock before it repeats the steps and
 * deletes the record and its texts.
 */
#include "SaveRecovery.h"

#include "FileSteps.h"
#include "JournalStep.h"
#include "OwnFile.h"
#include "SaveJournal.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace quenvaris::platform {

using namespace filesteps;

namespace {

// A folder holding more than this is not searched further: the open stays quick.
constexpr int kMaxEntriesPerFolder = 512;
// Both patterns share the ".~qv" prefix that isSaveTemporary requires.
const QString kJournalPattern = QStringLiteral(".~qv*.journal");
const QString kTemporaryPattern = QStringLiteral(".~qv*.tmp");

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString canonicalFolder(const QString &folder)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing folder yields an
    // empty string, which callers skip.
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

// The file a path names once its folders are resolved; a link stands for what it leads to.
QString canonicalFile(const QString &path)
{
    const QFileInfo info(path);
    // A resolvable link is replaced by where it leads, so a project file opened through a link
    // matches a record naming the real file. A broken link keeps its own name.
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        return info.canonicalFilePath();
    const QString folder = canonicalFolder(info.absolutePath());
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

// The same with only its folders resolved: a link stays itself.
QString canonicalPlace(const QString &path)
{
    const QFileInfo info(path);
    // Used for kept texts: collectLeftovers compares them with paths built from canonical folders,
    // and a link there is its own entry.
    const QString folder = canonicalFolder(info.absolutePath());
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

bool isPlainName(const QString &name)
{
    // A name in a record beside the files must be a single entry of that folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".")
           && name != QStringLiteral("..");
}

bool isWithin(const QString &path, const QString &folder)
{
    // The added slash keeps "/a/bc" from counting as inside "/a/b".
    return path == folder
           || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder
                                                                : folder + QLatin1Char('/'));
}

bool isCleanAbsolute(const QString &path)
{
    // Private records must hold absolute paths without ".", ".." or doubled slashes, because
    // cleanPath would change any of these.
    return path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path;
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

QStringList entriesOf(const QString &folder, const QString &pattern)
{
    // Hidden is needed because the names begin with a dot. Sorting by name fixes which entries
    // survive the cap.
    QStringList names = QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::Hidden
                                                              | QDir::System
                                                              | QDir::NoDotAndDotDot,
                                               QDir::Name);
    // Beyond 512 names, the rest of the folder is not looked at during this run.
    if (names.size() > kMaxEntriesPerFolder)
        names.resize(kMaxEntriesPerFolder);
    return names;
}

timespec modified(const struct stat &st)
{
    return st.st_mtim;
}

} // namespace

struct SaveRecovery::Plan
{
    struct Record
    {
        QString path;
        QByteArray bytes;
        ParsedJournal journal; // paths made absolute
        timespec time{};
    };

    QString privateFolder; // empty when it is missing or not private
    // The canonical project folders that are searched; the private folder is never among them.
    QSet<QString> folders;
    QSet<QString> files;
    std::vector<Record> records;
    // Temporaries that carryOut deletes.
    QStringList leftovers;
    QStringList notices;
    // Temporaries a record left alone may still need.
    QSet<QString> kept;
    // Folders whose temporaries all stay, because a record there was left alone, could not be
    // read, or is still locked.
    QSet<QString> foldersKeptWhole;

    void scan(const QString &folder, bool isPrivate);
    void consider(const QString &path, bool isPrivate);
    bool resolve(Record &record, bool isPrivate, const QString &folder);
    void keepTextsOf(const ParsedJournal &journal);
    // A record left alone: every temporary beside its files stays, whatever it may hold.
    void keepFoldersOf(const ParsedJournal &journal);
    void leaveAlone(const QString &path, const QString &why);
    void collectLeftovers(const QString &folder, bool isPrivate);
};

void SaveRecovery::Plan::leaveAlone(const QString &path, const QString &why)
{
    // Only records a notice; callers mark the folders that must be kept themselves.
    notices << QStringLiteral("A record of an interrupted save, %1, is left alone: %2.")
                   .arg(quoted(path), why);
}

void SaveRecovery::Plan::keepTextsOf(const ParsedJournal &journal)
{
    for (const JournalAction &action : journal.actions) {
        for (const QString &text : {action.source, action.beforeCopy}) {
            // canonicalPlace keeps a link as itself, matching how collectLeftovers builds its
            // paths.
            if (!text.isEmpty())
                kept.insert(canonicalPlace(text));
        }
    }
}

void SaveRecovery::Plan::keepFoldersOf(const ParsedJournal &journal)
{
    keepTextsOf(journal);
    // Keyed by the canonical folder of each target, which is the form collectLeftovers receives.
    for (const JournalAction &action : journal.actions)
        foldersKeptWhole.insert(canonicalFolder(folderOf(action.target)));
}

bool SaveRecovery::Plan::resolve(Record &record, bool isPrivate, const QString &folder)
{
    for (JournalAction &action : record.journal.actions) {
        for (QString *path : {&action.source, &action.target, &action.beforeCopy}) {
            if (path->isEmpty())
                continue;
            // Private records hold clean absolute paths. Records beside the files hold bare names,
            // which are made absolute here by joining them to the record's folder.
            if (isPrivate ? !isCleanAbsolute(*path) : !isPlainName(*path))
                return false;
            if (!isPrivate)
                *path = folder + QLatin1Char('/') + *path;
        }
        const bool needsSource = action.kind != JournalAction::Remove;
        // Each action needs a target, and it needs a source exactly when it is not a removal, so a
        // removal that carries a source is refused.
        if (action.target.isEmpty() || needsSource == action.source.isEmpty())
            return false;
    }
    return true;
}

void SaveRecovery::Plan::consider(const QString &path, bool isPrivate)
{
    const QString folder = folderOf(path);
    // A journal that is a link, belongs to another user or exceeds kMaxRecordSize is reported, and
    // its folder's temporaries are kept.
    OwnFile file = openOwnFile(path, kMaxRecordSize);
    if (!file.problem.isEmpty()) {
        leaveAlone(path, file.problem);
        foldersKeptWhole.insert(folder);
        return;
    }
    // A save that still holds the journal locked makes the non-blocking shared lock fail. The
    // record is then skipped without a notice, and its folder's temporaries are left for that
    // save.
    if (::flock(file.fd.get(), LOCK_SH | LOCK_NB) != 0) {
        foldersKeptWhole.insert(folder); // its save is still running
        return;
    }
    Record record;
    record.path = path;
    // The journal's modification time is the cut-off that unstamped steps compare targets against.
    record.time = modified(file.status);
    QString problem;
    record.bytes = readOpened(file, &problem);
    record.journal = parseJournal(record.bytes);
    if (!problem.isEmpty() || !record.journal.valid) {
        leaveAlone(path, problem.isEmpty() ? QStringLiteral("it cannot be read") : problem);
        foldersKeptWhole.insert(folder);
        return;
    }
    if (!resolve(record, isPrivate, folder)) {
        leaveAlone(path, isPrivate ? QStringLiteral("it names a file by a path that is not plain")
                                   : QStringLiteral("it names files outside its folder"));
        foldersKeptWhole.insert(folder);
        return;
    }
    int ours = 0;
    QString stranger;
    for (const JournalAction &action : record.journal.actions) {
        if (files.contains(canonicalFile(action.target)))
            ++ours;
        else
            stranger = action.target;
    }
    // A private record that names no project file belongs to another project and stays silently;
    // only its texts are protected from the private folder's cleanup.
    if (ours == 0 && isPrivate) {
        // Another project's, unless its texts lie in this project's folders: then the folder
        // was moved since, and the save cannot be finished where it was recorded.
        keepTextsOf(record.journal);
        // When a searched folder holds a file named like one of the record's temporary sources,
        // the project was probably moved. The user is told, and that folder keeps its temporaries.
        for (const JournalAction &action : record.journal.actions) {
            const QString name = QFileInfo(action.source).fileName();
            if (!isSaveTemporary(name))
                continue;
            for (const QString &searched : folders) {
                if (lookAtOwnFile(searched + QLatin1Char('/') + name, kMaxTextFileSize).exists) {
                    notices << QStringLiteral("An interrupted save of %1 was not finished: its "
                                              "files are no longer where it saved them (was "
                                              "the folder moved?). Its new text is kept in %2.")
                                   .arg(quoted(action.target),
                                        quoted(searched + QLatin1Char('/') + name));
                    foldersKeptWhole.insert(searched);
                }
            }
        }
        return;
    }
    // A record that mixes project files with other files is not carried out, and the folders of
    // all its targets keep their temporaries.
    if (!stranger.isEmpty()) {
        leaveAlone(path, QStringLiteral("it names %1, which is not a file of this project")
                             .arg(quoted(stranger)));
        foldersKeptWhole.insert(folder);
        keepFoldersOf(record.journal);
        return;
    }
    for (const JournalAction &action : record.journal.actions) {
        for (const QString &text : {action.source, action.beforeCopy}) {
            if (text.isEmpty())
                continue;
            const QString textFolder = canonicalFolder(folderOf(text));
            // A text must lie in the record's folder, in the private folder or in its target's
            // folder, and must have a temporary's name, because carryOut deletes texts once the
            // save is finished.
            const bool placed = !textFolder.isEmpty()
                                && (textFolder == folder || textFolder == privateFolder
                                    || textFolder == canonicalFolder(folderOf(action.target)));
            if (!placed || !isSaveTemporary(QFileInfo(text).fileName())) {
                leaveAlone(path, QStringLiteral("it names %1, which is not a temporary file of a "
                                                "save")
                                     .arg(quoted(text)));
                foldersKeptWhole.insert(folder);
                keepFoldersOf(record.journal);
                return;
            }
        }
    }
    // Every step is checked before the record is accepted. One Changed step leaves the whole
    // record alone, and the notice names the texts still on disk so the user can find them.
    for (const JournalAction &action : record.journal.actions) {
        const StepCheck check = checkStep(action, record.journal.stamped, record.time);
        if (check.state == StepCheck::Changed) {
            QStringList texts;
            for (const QString &text : {action.source, action.beforeCopy}) {
                if (!text.isEmpty() && lookAtOwnFile(text, kMaxTextFileSize).exists)
                    texts << quoted(text);
            }
            notices << QStringLiteral("An interrupted save of %1 was not finished: %2. Nothing "
                                      "was changed; its record is kept in %3%4.")
                           .arg(quoted(action.target), check.why, quoted(path),
                                texts.isEmpty() ? QString()
                                                : QStringLiteral(" and its texts in ")
                                                      + texts.join(QStringLiteral(", ")));
            foldersKeptWhole.insert(folder);
            keepFoldersOf(record.journal);
            return;
        }
    }
    // The texts of an accepted record are kept out of the leftovers, and carryOut removes them
    // after the steps have run.
    keepTextsOf(record.journal);
    records.push_back(std::move(record));
}

void SaveRecovery::Plan::scan(const QString &folder, bool isPrivate)
{
    for (const QString &name : entriesOf(folder, kJournalPattern))
        consider(folder + QLatin1Char('/') + name, isPrivate);
}

void SaveRecovery::Plan::collectLeftovers(const QString &folder, bool isPrivate)
{
    if (foldersKeptWhole.contains(folder))
        return;
    for (const QString &name : entriesOf(folder, kTemporaryPattern)) {
        const QString path = folder + QLatin1Char('/') + name;
        // Both sides are built from canonical folders, so a path in kept matches here.
        if (kept.contains(path))
            continue;
        const OwnFile file = lookAtOwnFile(path, kMaxTextFileSize);
        if (!file.problem.isEmpty()) {
            // Problem files in the private folder are skipped without a notice.
            if (!isPrivate)
                notices << QStringLiteral("A file named like a temporary file of a save, %1, is "
                                          "left alone: %2.")
                               .arg(quoted(path), file.problem);
            continue;
        }
        // A temporary that lockedElsewhere reports is not listed.
        if (file.exists && !lockedElsewhere(path))
            leftovers << path;
    }
}

SaveRecovery::SaveRecovery(const RecoveryScope &scope)
    : m_plan(std::make_unique<Plan>())
{
    Plan &plan = *m_plan;
    const QString journals = canonicalFolder(saveJournalFolder());
    // The private folder is examined with lstat after it was resolved. It counts as private only
    // when it is a directory owned by this user with no group or other permission bits: mode 0700
    // passes and 0750 fails.
    const OwnFile journalFolder = lookAtOwnFile(journals, 0, Owner::Me);
    const bool isPrivate = journalFolder.exists && S_ISDIR(journalFolder.status.st_mode)
                           && journalFolder.status.st_uid == ::geteuid()
                           && (journalFolder.status.st_mode & 077) == 0;
    if (isPrivate)
        plan.privateFolder = journals;
    else if (journalFolder.exists)
        plan.notices << QStringLiteral("The folder of interrupted saves %1 is not private to you; "
                                       "its records are left alone.")
                            .arg(quoted(journals));
    for (const QString &folder : scope.folders) {
        const QString canonical = canonicalFolder(folder);
        // The private folder is not also searched as a project folder, where its absolute paths
        // would be refused as names that are not plain.
        if (!canonical.isEmpty() && canonical != plan.privateFolder)
            plan.folders.insert(canonical);
    }
    for (const QString &file : scope.files) {
        const QString canonical = canonicalFile(file);
        if (!canonical.isEmpty())
            plan.files.insert(canonical);
    }
    if (!plan.privateFolder.isEmpty())
        plan.scan(plan.privateFolder, true);
    QStringList folders(plan.folders.cbegin(), plan.folders.cend());
    folders.sort();
    for (const QString &folder : folders)
        plan.scan(folder, false);
    // Leftovers are gathered only after every folder has been scanned, so kept and
    // foldersKeptWhole hold everything the records need.
    if (!plan.privateFolder.isEmpty())
        plan.collectLeftovers(plan.privateFolder, true);
    const QString root = canonicalFolder(scope.root);
    for (const QString &folder : folders) {
        // An empty root cleans every searched folder. With a root, only folders within its
        // canonical path are cleaned, and none are when the root cannot be resolved.
        if (scope.root.isEmpty() || (!root.isEmpty() && isWithin(folder, root)))
            plan.collectLeftovers(folder, false);
    }
}

SaveRecovery::~SaveRecovery() = default;

bool SaveRecovery::hasChanges() const
{
    return !m_plan->records.empty() || !m_plan->leftovers.isEmpty();
}

namespace {

QString targetsOf(const ParsedJournal &journal)
{
    QStringList names;
    for (const JournalAction &action : journal.actions) {
        // A target named by several steps is listed once.
        if (!names.contains(quoted(action.target)))
            names << quoted(action.target);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

QString SaveRecovery::question() const
{
    QStringList lines{QStringLiteral("Saves of these files were cut short (the program ended while "
                                     "it saved). Before they are read:")};
    for (const Plan::Record &record : m_plan->records) {
        const QString files = targetsOf(record.journal);
        QString line = record.journal.undo
                           ? QStringLiteral("- %1 get back their text from before the save")
                                 .arg(files)
                           : QStringLiteral("- %1 get the text the save wrote").arg(files);
        // Unstamped records repeat no in-place write and replace only files not modified since the
        // record was written.
        if (!record.journal.stamped)
            line += QStringLiteral(" (an older record: only files unchanged since are replaced)");
        lines << line;
    }
    if (!m_plan->leftovers.isEmpty()) {
        QStringList names;
        for (const QString &path : m_plan->leftovers)
            names << quoted(path);
        lines << QStringLiteral("- temporary files left by saves that changed nothing are "
                                "removed: %1")
                     .arg(names.join(QStringLiteral(", ")));
    }
    lines << QStringLiteral("Do this now? No reads the files as they are and keeps the records "
                            "for a later open.");
    return lines.join(QLatin1Char('\n'));
}

QStringList SaveRecovery::notices() const
{
    return m_plan->notices;
}

QStringList SaveRecovery::carryOut()
{
    QStringList report;
    for (const Plan::Record &record : m_plan->records) {
        const QString files = targetsOf(record.journal);
        // The record is opened again and locked exclusively without waiting, and its bytes must
        // equal the bytes read during planning; a save that started or rewrote it in between stops
        // this record.
        OwnFile file = openOwnFile(record.path, kMaxRecordSize);
        QString problem = file.problem;
        if (problem.isEmpty() && ::flock(file.fd.get(), LOCK_EX | LOCK_NB) != 0)
            problem = QStringLiteral("another program is saving");
        // A read error keeps its own text; only a clean read with different bytes is reported as a
        // changed record.
        if (problem.isEmpty() && readOpened(file, &problem) != record.bytes && problem.isEmpty())
            problem = QStringLiteral("its record changed meanwhile");
        std::vector<const JournalAction *> toDo;
        // Every step is checked again before any step runs, so a record stopped by a Changed step
        // changes nothing. Steps that are already Done are skipped.
        for (const JournalAction &action : record.journal.actions) {
            if (!problem.isEmpty())
                break;
            const StepCheck check = checkStep(action, record.journal.stamped, record.time);
            if (check.state == StepCheck::Changed)
                problem = check.why;
            else if (check.state == StepCheck::ToDo)
                toDo.push_back(&action);
        }
        QSet<QString> touched;
        // Steps run in record order and stop at the first error. The record then stays, and the
        // next open checks its steps again.
        for (const JournalAction *action : toDo) {
            if (!problem.isEmpty())
                break;
            if (int error = repeatStep(*action))
                problem = errnoText(error);
            touched.insert(folderOf(action->target));
        }
        if (!problem.isEmpty()) {
            report << QStringLiteral("An interrupted save of %1 could not be finished (%2); it is "
                                     "tried again at the next open. Its record is kept in %3.")
                          .arg(files, problem, quoted(record.path));
            continue;
        }
        // Target folders are synced before the record is removed.
        for (const QString &folder : touched)
            syncFolder(folder);
        removeFile(record.path);
        syncFolder(folderOf(record.path));
        for (const JournalAction &action : record.journal.actions) {
            for (const QString &text : {action.source, action.beforeCopy}) {
                // A text is removed only when lookAtOwnFile finds no problem with it, so a link or
                // another user's file put in its place stays.
                if (!text.isEmpty() && lookAtOwnFile(text, kMaxTextFileSize).problem.isEmpty())
                    removeFile(text);
            }
        }
        report << (record.journal.undo
                       ? QStringLiteral("An interrupted save of %1 was taken back: the files hold "
                                        "their previous text.")
                             .arg(files)
                       : QStringLiteral("An interrupted save of %1 was completed.").arg(files));
    }
    for (const QString &path : m_plan->leftovers) {
        // Each leftover is checked again, because the files may have changed since planning.
        if (lookAtOwnFile(path, kMaxTextFileSize).problem.isEmpty() && !lockedElsewhere(path))
            ::unlink(encoded(path).constData());
    }
    // With both lists cleared, hasChanges turns false and a second carryOut does nothing.
    m_plan->records.clear();
    m_plan->leftovers.clear();
    return report;
}

QStringList recoverInterruptedSaves(const RecoveryScope &scope,
                                    const std::function<bool(const QString &)> &ask)
{
    SaveRecovery recovery(scope);
    QStringList report = recovery.notices();
    // ask is called only when there is something to do. The report of what was done comes before
    // the planning notices, and declining keeps only the notices.
    if (recovery.hasChanges() && ask(recovery.question()))
        report = recovery.carryOut() + report;
    return report;
}

} // namespace quenvaris::platform
