#pragma once

#include <QString>

#include <functional>

namespace quenvaris::platform {

// A file dialog as the engine prepares it. The filter is in "description|patterns" pairs
// joined by "|", as project tools have always written it.
struct FileDialogRequest
{
    bool save = false;
    QString title;
    QString filter;
    QString defaultExt;
    QString initialDir;
    QString fileName;
    // For a save: why the chosen name cannot be taken, or empty when it can. A dialog that
    // knows it says so while the typed name is still there to be mended.
    std::function<QString(const QString &chosen)> refusal;
};

enum class DialogAnswer { Yes, No, Cancel, Ok };
// YesNo defaults to No, which Escape answers too.
enum class DialogButtons { YesNoCancel, OkCancel, YesNo };

// The questions the engine asks the user; the studio shows real dialogs, tests answer them.
class IDEDialogs
{
public:
    virtual ~IDEDialogs() = default;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString askFileName(const FileDialogRequest &request) = 0;
    virtual DialogAnswer ask(const QString &text, const QString &caption, DialogButtons buttons) = 0;
    virtual void showMessage(const QString &text) = 0;
    // A failure, shown as such (the error icon where there is one).
    virtual void showError(const QString &text) { showMessage(text); }
};

// The filter in Qt's form: "desc (*.x);;desc (*.y *.z)". The patterns in brackets are those of
// the pair, whatever the description showed in brackets of its own.
QString toQtFilter(const QString &filter);

} // namespace quenvaris::platform
