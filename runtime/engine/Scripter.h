#pragma once

#include "platform/script/ScriptEngine.h"

#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

class QMessageBox;

namespace quenvaris::platform {
class Component;
class TIDEProjectFile;
} // namespace quenvaris::platform

namespace quenvaris::runtime {

class TMyIDEEngine;
class TMyApplication;
class TZELScriptForm;

// A compile or run-time error of a project's scripts, as "Unit1(3,5): message".
class ScriptRunError : public std::runtime_error
{
public:
    explicit ScriptRunError(const platform::script::ScriptError &error);
    const platform::script::ScriptError &error() const { return m_error; }

private:
    platform::script::ScriptError m_error;
};

// MessageDlg and MsgBox as a Qt message box, not yet shown: the message's icon, its title
// (the request's, or the kind's: Warning, Error, Information, Confirm) and its buttons.
QMessageBox *createScriptMessageBox(const platform::script::HostBridge::MessageRequest &request);
// The modal result (mrOk, mrYes, ...) of a button of such a box.
int scriptModalResult(int standardButton);

// The engine's scripter: runs the project's units, creates the project's forms for the
// scripts (TForm2.Create(MyApplication)) from their form text, and connects the script
// routines named in form files, and those that scripts assign, to the components' events.
class TZELScripter
{
public:
    explicit TZELScripter(TMyIDEEngine *engine);

    platform::script::ScriptEngine &scripts() { return m_scripts; }

    // Starts the main unit of a run; throws ScriptRunError when it fails to compile or fails
    // before it returns.
    void runMainUnit(TMyApplication *application);

    // Where run-time errors of event handlers go, and handlers that cannot be connected, with
    // their unit and line (default: the standard error output).
    std::function<void(const platform::script::ScriptError &error)> OnError;
    // Where ShowMessage goes (default: a message box, or the standard output without a display).
    std::function<void(const QString &text)> OnShowMessage;
    // Where WriteLn/Print go (default: the standard output).
    std::function<void(const QString &text)> OnOutput;

    // Creates a project form of the run: its components from the form's text, then the
    // SaveProps entries applied and its script handlers connected.
    TZELScriptForm *createForm(const QString &className, QObject *owner);

private:
    void loadUnits();
    void registerFormClasses();
    QString formText(const QString &unit, const QString &formFile, QString *fileName) const;
    void connectFormHandlers(TZELScriptForm *form, const QString &unit);
    bool bindEvent(QObject *object, const QString &eventName,
                   const platform::script::ScriptCallable &handler);

    TMyIDEEngine *m_engine;
    platform::script::ScriptEngine m_scripts;
};

} // namespace quenvaris::runtime
