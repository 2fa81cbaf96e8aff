#pragma once

#include "platform/ide/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace quenvaris::studio {

// The engine's questions as the studio asks them: file dialogs and message boxes over its
// window.
class StudioDialogs : public platform::IDEDialogs
{
public:
    explicit StudioDialogs(QWidget *parent) : m_parent(parent) {}

    QString askFileName(const platform::FileDialogRequest &request) override;
    platform::DialogAnswer ask(const QString &text, const QString &caption,
                               platform::DialogButtons buttons) override;
    void showMessage(const QString &text) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace quenvaris::studio
