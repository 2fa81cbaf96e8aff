/*
 * Makes a TIDEMemo the target of the editing commands. stateChanged is re-emitted when the text,
 * the selection, the clipboard or the focus changes, so command states can be asked for again.
 * Each query and action first checks m_memo, so after the memo is destroyed the queries answer
 * false and the actions do nothing.
 */
#include "MemoEditTarget.h"

#include "platform/ide/memo/IDEMemo.h"

#include <QApplication>
#include <QClipboard>

namespace quenvaris::platform {

MemoEditTarget::MemoEditTarget(TIDEMemo *memo, QObject *parent)
    : EditTarget(parent)
    , m_memo(memo)
{
    connect(memo, &QsciScintilla::textChanged, this, &EditTarget::stateChanged);
    connect(memo, &QsciScintilla::selectionChanged, this, &EditTarget::stateChanged);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditTarget::stateChanged);
    connect(qApp, &QApplication::focusChanged, this, &EditTarget::stateChanged);
}

bool MemoEditTarget::canUndo() const
{
    return m_memo && m_memo->isUndoAvailable();
}

bool MemoEditTarget::canRedo() const
{
    return m_memo && m_memo->isRedoAvailable();
}

bool MemoEditTarget::hasSelection() const
{
    return m_memo && m_memo->hasSelectedText();
}

bool MemoEditTarget::canPaste() const
{
    // Depends only on the clipboard holding text, not on the memo's existence or read-only state.
    return !QApplication::clipboard()->text().isEmpty();
}

bool MemoEditTarget::hasFocus() const
{
    return m_memo && m_memo->hasFocus();
}

void MemoEditTarget::undo()
{
    if (m_memo)
        m_memo->undo();
}

void MemoEditTarget::redo()
{
    if (m_memo)
        m_memo->redo();
}

void MemoEditTarget::cut()
{
    if (m_memo)
        m_memo->cut();
}

void MemoEditTarget::copy()
{
    if (m_memo)
        m_memo->copy();
}

void MemoEditTarget::paste()
{
    if (m_memo)
        m_memo->paste();
}

void MemoEditTarget::selectAll()
{
    if (m_memo)
        m_memo->selectAll();
}

} // namespace quenvaris::platform
