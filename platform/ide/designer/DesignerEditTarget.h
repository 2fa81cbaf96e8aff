#pragma once

#include "platform/ide/hooks/EditTarget.h"

#include <QPointer>

namespace quenvaris::platform {

class TIDEFormDesigner;

// A form's designer as the editing commands' target; its focus is that of the design surface
// showing it.
class DesignerEditTarget : public EditTarget
{
    Q_OBJECT
public:
    DesignerEditTarget(TIDEFormDesigner *designer, QWidget *surface, QObject *parent = nullptr);

    bool canUndo() const override;
    bool canRedo() const override;
    QString undoText() const override;
    QString redoText() const override;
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
    QPointer<TIDEFormDesigner> m_designer;
    QPointer<QWidget> m_surface;
};

} // namespace quenvaris::platform
