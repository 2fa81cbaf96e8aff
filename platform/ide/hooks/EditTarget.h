#pragma once

#include <QObject>
#include <QString>

namespace quenvaris::platform {

// What the editing commands (undo, redo, cut, copy, paste, select all) act on: the view in
// front, whichever it is. Its state changes are announced, so the commands follow them
// instead of asking again and again.
class EditTarget : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    // The name of the step that would be undone or redone; empty when steps have no names.
    virtual QString undoText() const { return {}; }
    virtual QString redoText() const { return {}; }
    // Something is selected that copy and cut would take.
    virtual bool hasSelection() const = 0;
    // The clipboard holds what paste would take.
    virtual bool canPaste() const = 0;
    // The keyboard focus is in the view (else the editing commands serve the focused field).
    virtual bool hasFocus() const = 0;

    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;

signals:
    // Any of the answers above may be different now.
    void stateChanged();
    // An edit was not done; the text says why.
    void refused(const QString &why);
};

} // namespace quenvaris::platform
