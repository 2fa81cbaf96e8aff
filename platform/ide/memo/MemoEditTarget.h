/*
 * Declares the editing-command target that wraps a TIDEMemo. The memo is held through a QPointer,
 * which turns null when the memo is destroyed.
 */
#pragma once

#include "platform/ide/hooks/EditTarget.h"

#include <QPointer>

namespace quenvaris::platform {

class TIDEMemo;

// The script memo as the editing commands' target.
class MemoEditTarget : public EditTarget
{
    Q_OBJECT
public:
    explicit MemoEditTarget(TIDEMemo *memo, QObject *parent = nullptr);

    bool canUndo() const override;
    bool canRedo() const override;
    bool hasSelection() const override;
    bool canPaste() const override;
    bool hasFocus() const override;

    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;

private:
    QPointer<TIDEMemo> m_memo;
};

} // namespace quenvaris::platform
