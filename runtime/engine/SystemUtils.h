#pragma once

#include <QString>
#include <QStringList>

namespace quenvaris::runtime {

// Starts the program (best an absolute path) with the arguments, detached, in the current
// folder and without a shell, so no argument is ever interpreted. Answers whether it started,
// and gives the new process's number where asked.
bool RunProgram(const QString &program, const QStringList &arguments,
                qint64 *processId = nullptr);

// Whether the process of that number still runs the program (an absolute path).
bool IsProcessAlive(qint64 processId, const QString &program);

// Opens the desktop's file manager on the folder.
void OpenInExplorer(const QString &folder);

// Opens a file with its associated program, or a web address ("https://...") in the browser.
// A relative file name is taken from the current folder. Failures are not reported.
void OpenDocument(const QString &target);

// Whether the program runs on a display a person can see (not the offscreen or minimal
// platform), so that a message box can be answered.
bool HasDisplay();

// Whether a running process has the program file `name`: the file name alone or the whole
// path, compared with only the letters a to z ignoring case. Each process is known by the
// program it runs, the first word of its command line and its kernel name (cut to 15
// characters there, which is why the first two are needed as well).
bool IsProcessRunning(const QString &name);

// Appends the path of every file below the folder whose name matches the mask: the folder's
// own files first, by name ignoring case, then each subfolder by name, depth first.
// Hidden files are included; subfolders whose name begins with "." are skipped, and a folder
// reached a second time through a link is not searched again. Adds nothing for an empty or
// missing folder. Paths are the folder (given with or without a trailing "/") + "/" + name.
void FindFilesRecursive(QStringList &list, const QString &folder, const QString &mask);

// "*" stands for any run of characters, "?" for one; letters match regardless of case.
bool matchesFileMask(const QString &fileName, const QString &mask);

} // namespace quenvaris::runtime
