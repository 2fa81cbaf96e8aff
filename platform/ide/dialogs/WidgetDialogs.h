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
    // Messages are titled with the caption (none: the program's display name).
    explicit WidgetDialogs(QWidget *parent = nullptr, QString caption = {})
        : m_parent(parent)
        , m_caption(std::move(caption))
    {}

    QString askFileName(const FileDialogRequest &request) override;
    DialogAnswer ask(const QString &text, const QString &caption,
                     DialogButtons buttons) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;

private:
    QString caption() const;

    QPointer<QWidget> m_parent;
    QString m_caption;
};

} // namespace quenvaris::platform
