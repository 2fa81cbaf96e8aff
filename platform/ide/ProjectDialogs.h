#pragma once

#include "platform/ide/dialogs/Dialogs.h"

#include <functional>
#include <memory>

namespace quenvaris::platform {

class TIDEEngine;
class TIDEProjectFile;

// The project operations that ask the user first: where to save a file or the project, which
// file to open, whether to save the changes before the project is replaced or closed. Every
// path that replaces or closes a project asks that last question once; Cancel anywhere leaves
// the project as it was.
class ProjectDialogs
{
public:
    explicit ProjectDialogs(TIDEEngine &engine)
        : m_engine(engine)
    {}

    void setDialogs(std::shared_ptr<IDEDialogs> dialogs) { m_dialogs = std::move(dialogs); }
    IDEDialogs *dialogs() const { return m_dialogs.get(); }
    // Called before each save dialog is shown (the system points it at the project's folder).
    std::function<void(FileDialogRequest &)> OnSaveDialog;
    // Before the question about the project's changes: changes kept elsewhere are counted.
    std::function<void()> OnCountChanges;
    // The project is about to be closed or replaced: the user did not cancel.
    std::function<void()> OnLeavingProject;

    // "Save changes to <project>?" when anything is unsaved; Yes saves every changed or
    // never-saved file and then the project. False when the user cancels (a question or a
    // save dialog). Nothing is discarded here: the caller replaces or closes the project.
    bool saveChangesFirst();
    // The project is empty afterwards, unless the user cancelled.
    bool newProject();
    // Closes every file; changes the user declined to save are dropped with them.
    bool closeAll();
    bool openProject(); // throws ProjectError when the chosen file does not open
    bool saveFile(TIDEProjectFile *file);
    bool saveActiveFile();
    bool saveProject();
    bool saveAll();
    TIDEProjectFile *openFile();
    bool removeFile(TIDEProjectFile *file);

    FileDialogRequest openProjectRequest() const;
    FileDialogRequest saveProjectRequest() const;
    FileDialogRequest saveUnitRequest(const TIDEProjectFile *file) const;
    FileDialogRequest openUnitRequest() const;

    DialogAnswer ask(const QString &text, DialogButtons buttons) const;
    void showMessage(const QString &text) const;

private:
    // "Save changes to <project>?", and on Yes the saves; false when the user cancels.
    bool askAndSaveChanges();
    QString askSaveName(FileDialogRequest request);
    // The project's folder, or while it has none the folder of a unit already saved; empty
    // when nothing of the project is on disk yet.
    QString savedFolder() const;

    TIDEEngine &m_engine;
    std::shared_ptr<IDEDialogs> m_dialogs;
};

} // namespace quenvaris::platform
