#pragma once

#include "platform/ide/project/ProjectFile.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace quenvaris::platform {

class Component;
struct ProjectIni;

// A project, unit or form file that cannot be opened or saved; the message names the file.
class ProjectError : public std::runtime_error
{
public:
    explicit ProjectError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The extensions a project's files carry; each system names its own.
struct ProjectFileKinds
{
    QString project;
    QString pascalUnit;
    QString basicUnit;
    QString form;

    QString unitExtension(TScriptLanguage language) const
    {
        return language == slBasic ? basicUnit : pascalUnit;
    }
    TScriptLanguage languageOf(const QFileInfo &unitFile) const;
};

// A project read from disk, not yet taken over by an engine.
struct LoadedProject
{
    TIDEProjectFiles files; // FilePath holds each unit's absolute folder
    QString basePath;       // with a trailing "/"
    QString name;
    TIDEProjectFile *mainUnit = nullptr;
    QStringList missing; // one "Cannot open file" line per unit not found
    QStringList recovered; // what was done about saves found interrupted, for the user

    // What the user is told when units were not found.
    QString missingReport() const;
};

// Reads and writes a project's files: the project file, each unit and its form.
class ProjectStorage
{
public:
    using FormFactory = std::function<Component *()>;
    // Asks the user whether the saves found cut short may be finished, showing what would
    // change; true: yes.
    using RecoveryQuestion = std::function<bool(const QString &question)>;

    ProjectStorage(ProjectFileKinds kinds, FormFactory createDesignForm);

    const ProjectFileKinds &kinds() const { return m_kinds; }
    // Forms are read as text only (FormText), checked to be well-formed, and no design form is
    // made: for a program that runs projects and designs nothing.
    void setFormsAsText(bool value) { m_formsAsText = value; }

    // Throws ProjectError; nothing of the project read so far survives a failure. Saves of the
    // project's files found cut short are finished first when the user agrees; nothing else is
    // changed.
    LoadedProject readProject(const QFileInfo &projectFile, const RecoveryQuestion &ask) const;
    // Reads a unit and its form alone, as readProject reads a project: saves of the two found
    // cut short are finished first when the user agrees, and *recovered says what the user is
    // told, even when reading fails; throws ProjectError.
    void loadUnitAlone(TIDEProjectFile *file, const QString &unitPath,
                       const RecoveryQuestion &ask, QStringList *recovered) const;
    // Reads the unit's text and, when a form file lies beside it, its form; throws ProjectError.
    void loadUnit(TIDEProjectFile *file, const QString &unitPath) const;
    // Writes the unit and its form as one change; throws ProjectError.
    void saveUnit(const TIDEProjectFile *file, const QString &unitPath,
                  const QString &formPath) const;
    // The entry of a file once the project moved to another folder and FilePath follows it:
    // empty (written anew from the name) but for a unit not found, whose name stays as read.
    static QString storedNameInNewFolder(const TIDEProjectFile *file);
    // Empty when a unit, or the project file, can be saved under this path, else why not, for
    // the user.
    static QString unitPathProblem(const QString &path);
    static QString projectPathProblem(const QString &path);
    // Writes the project file listing the saved files; throws ProjectError.
    void writeProject(const TIDEProjectFiles &files, const TIDEProjectFile *mainUnit,
                      const QString &projectPath) const;

private:
    // Reads the units and forms ini lists into loaded; throws ProjectError.
    void readFiles(const ProjectIni &ini, LoadedProject *loaded) const;

    ProjectFileKinds m_kinds;
    FormFactory m_createDesignForm;
    bool m_formsAsText = false;
};

} // namespace quenvaris::platform
