#pragma once

#include "platform/ide/dialogs/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace quenvaris::platform {

// The engine's questions as the user sees them: file dialogs (QFileDialog) that start in the
// request's folder, propose its file name, add its default extension and ask before
// overwriting; questions and messages in message boxes (QMessageBox).
class WidgetDialogs : public IDEDialogs
{
public:
    explicit WidgetDialogs(QWidget *parent = nullptr)
        : m_parent(parent)
    {}

    QString askFileName(const FileDialogRequest &request) override;
    DialogAnswer ask(const QString &text, const QString &caption,
                     DialogButtons buttons) override;
    void showMessage(const QString &text) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace quenvaris::platform
