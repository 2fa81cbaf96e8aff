/*
 * Fuzz entry that feeds one save journal to the interrupted-save recovery inside a temporary
 * sandbox and reports whether a folder outside the project changed. The sandbox lives for the
 * whole process; each input resets the project and journal folders with known files, while the
 * outside folder is made once and snapshotted before recovery. Skipped inputs (no sandbox, no
 * bytes) answer true, and false means recovery changed the outside folder.
 */
#include "JournalFuzzInput.h"

#include "platform/text/JournalFormat.h"
#include "platform/text/SaveJournal.h"
#include "platform/text/SaveRecovery.h"

#include "support/FolderSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace quenvaris::testing {

namespace {

using namespace quenvaris::platform;

struct Sandbox
{
    QTemporaryDir root; // made readable by the user alone
    QString project() const { return root.filePath(QStringLiteral("P")); }
    QString outside() const { return root.filePath(QStringLiteral("outside")); }
    QString journals() const { return root.filePath(QStringLiteral("private")); }
};

Sandbox &sandbox()
{
    static Sandbox box;
    return box;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Wipes and recreates the folder so nothing from an earlier input survives, then limits it to its
// owner with mode 0700; failures are not checked.
void refill(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// Journal paths pick their folder by prefix: "o:x" goes into the outside folder, "j:x" into the
// journal folder, any other non-empty name into the project; an empty path stays empty.
QString placed(const QString &name, const Sandbox &box)
{
    if (name.isEmpty())
        return name;
    if (name.startsWith(QStringLiteral("o:")))
        return box.outside() + QLatin1Char('/') + name.mid(2);
    if (name.startsWith(QStringLiteral("j:")))
        return box.journals() + QLatin1Char('/') + name.mid(2);
    return box.project() + QLatin1Char('/') + name;
}

} // namespace

bool runJournalFuzzInput(const std::uint8_t *data, std::size_t size)
{
    Sandbox &box = sandbox();
    if (!box.root.isValid() || size == 0)
        return true;
    refill(box.project());
    refill(box.journals());
    // Made only on the first input; later inputs compare against whatever it holds then.
    if (!QDir(box.outside()).exists()) {
        QDir().mkpath(box.outside());
        write(box.outside() + QStringLiteral("/victim.txt"), "outside the project");
        write(box.outside() + QStringLiteral("/.~qv00000009.tmp"), "a temporary of elsewhere");
    }
    write(box.project() + QStringLiteral("/U.pascal"), "unit U;");
    write(box.project() + QStringLiteral("/U.form"), "object Form1: TForm\r\nend\r\n");
    write(box.project() + QStringLiteral("/.~qv00000001.tmp"), "unit U; // saved");
    write(box.journals() + QStringLiteral("/.~qv00000002.tmp"), "object Form1: TForm\r\nend\r\n");
    const auto outside = snapshotFolder(box.outside());

    // The low bit of the first byte chooses the journal's folder and the remaining bytes are the
    // journal; 0x01 writes a parsed journal into the private folder, 0x00 the raw bytes into the
    // project.
    const bool inPrivate = data[0] & 1;
    QByteArray record(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (inPrivate) {
        ParsedJournal parsed = parseJournal(record);
        // Only a journal that parses is rewritten, its paths placed under the sandbox and
        // serialized again; unparsable bytes are written as they are.
        if (parsed.valid) {
            for (JournalAction &action : parsed.actions) {
                for (QString *path : {&action.source, &action.target, &action.beforeCopy})
                    *path = placed(*path, box);
            }
            record = serializeJournal(parsed.actions, parsed.undo);
        }
    }
    write((inPrivate ? box.journals() : box.project()) + QStringLiteral("/.~qv00000003.journal"),
          record);

    // The journal folder is set only for this recovery and cleared after it; the callback passed
    // answers true for every path it is given.
    setSaveJournalFolder(box.journals());
    recoverInterruptedSaves({{box.project()},
                             {box.project() + QStringLiteral("/U.pascal"),
                              box.project() + QStringLiteral("/U.form")},
                             box.project()},
                            [](const QString &) { return true; });
    setSaveJournalFolder(QString());
    // Passes only when the outside folder's snapshot matches the one taken before recovery.
    return snapshotFolder(box.outside()) == outside;
}

} // namespace quenvaris::testing
