/*
 * Adapts one form designer to the generic editing commands. Undo, redo, clipboard and selection
 * queries and actions go to the designer or its undo stack; once the designer is destroyed,
 * queries answer false or empty and actions do nothing. hasFocus instead checks whether keyboard
 * focus is on the design surface. The constructor relays every change that can alter these answers
 * as stateChanged. A cut or paste the designer declines is reported through refused with the
 * designer's last error.
 */
#include "DesignerEditTarget.h"

#include "platform/ide/designer/FormDesigner.h"

#include <QApplication>
#include <QClipboard>
#include <QUndoStack>

namespace quenvaris::platform {

DesignerEditTarget::DesignerEditTarget(TIDEFormDesigner *designer, QWidget *surface, QObject *parent)
    : EditTarget(parent)
    , m_designer(designer)
    , m_surface(surface)
{
    QUndoStack *steps = designer->undoStack();
    // Both index and clean changes are relayed, so the undo and redo texts and enabled states are
    // read again after any push, undo or redo.
    connect(steps, &QUndoStack::indexChanged, this, &EditTarget::stateChanged);
    connect(steps, &QUndoStack::cleanChanged, this, &EditTarget::stateChanged);
    connect(designer, &TIDEFormDesigner::selectionChanged, this, &EditTarget::stateChanged);
    connect(designer, &TIDEFormDesigner::formChanged, this, &EditTarget::stateChanged);
    // Clipboard changes matter to canPaste, and focus changes matter to hasFocus.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditTarget::stateChanged);
    connect(qApp, &QApplication::focusChanged, this, &EditTarget::stateChanged);
}

bool DesignerEditTarget::canUndo() const
{
    return m_designer && m_designer->undoStack()->canUndo();
}

bool DesignerEditTarget::canRedo() const
{
    return m_designer && m_designer->undoStack()->canRedo();
}

QString DesignerEditTarget::undoText() const
{
    return canUndo() ? m_designer->undoStack()->undoText() : QString();
}

QString DesignerEditTarget::redoText() const
{
    return canRedo() ? m_designer->undoStack()->redoText() : QString();
}

bool DesignerEditTarget::hasSelection() const
{
    // With nothing selected the designer answers the form itself, which is not copied.
    if (!m_designer)
        return false;
    const QList<Component *> selected = m_designer->selection();
    // A selection of the form alone counts as none, but the form inside a larger selection still
    // counts as a selection.
    return !selected.isEmpty() && !(selected.size() == 1 && selected.front() == m_designer->form());
}

bool DesignerEditTarget::canPaste() const
{
    return m_designer && m_designer->canPaste();
}

bool DesignerEditTarget::hasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    // Focus on the surface itself or on any widget inside it counts; once the surface is gone the
    // answer is false.
    return m_surface && focus && (focus == m_surface || m_surface->isAncestorOf(focus));
}

void DesignerEditTarget::undo()
{
    if (m_designer)
        m_designer->undoStack()->undo();
}

void DesignerEditTarget::redo()
{
    if (m_designer)
        m_designer->undoStack()->redo();
}

void DesignerEditTarget::cut()
{
    // Copy reports nothing, while cut and paste emit refused with the designer's message when the
    // designer answers false.
    if (m_designer && !m_designer->cut())
        emit refused(m_designer->lastError());
}

void DesignerEditTarget::copy()
{
    if (m_designer)
        m_designer->copy();
}

void DesignerEditTarget::paste()
{
    if (m_designer && !m_designer->pasteFromClipboard())
        emit refused(m_designer->lastError());
}

void DesignerEditTarget::selectAll()
{
    if (m_designer)
        m_designer->selectAll();
}

} // namespace quenvaris::platform
