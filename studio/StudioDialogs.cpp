/*
 * Carries out the engine's dialog requests with Qt's static file dialogs and message boxes over
 * the studio window, translating the platform's request, button sets and answers to and from Qt's.
 */
#include "StudioDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quenvaris::studio {

QString StudioDialogs::askFileName(const platform::FileDialogRequest &request)
{
    // A given file name is joined to the initial folder so the dialog opens with it filled in; for
    // example folder "/p" and name "U.pascal" start at "/p/U.pascal".
    const QString start = request.fileName.isEmpty()
                              ? request.initialDir
                              : request.initialDir + QLatin1Char('/') + request.fileName;
    const QString filter = platform::toQtFilter(request.filter);
    QString chosen = request.save
                         ? QFileDialog::getSaveFileName(m_parent, request.title, start, filter)
                         : QFileDialog::getOpenFileName(m_parent, request.title, start, filter);
    // Only a save dialog gets the default extension, and only when the chosen name has none; a
    // cancelled dialog's empty answer stays empty, and "Unit1" with extension "pascal" becomes
    // "Unit1.pascal".
    if (request.save && !chosen.isEmpty() && !request.defaultExt.isEmpty()
        && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + request.defaultExt;
    return chosen;
}

platform::DialogAnswer StudioDialogs::ask(const QString &text, const QString &caption,
                                          platform::DialogButtons buttons)
{
    // Anything but Ok, including closing the box, answers Cancel.
    if (buttons == platform::DialogButtons::OkCancel) {
        return QMessageBox::question(m_parent, caption, text,
                                     QMessageBox::Ok | QMessageBox::Cancel)
                       == QMessageBox::Ok
                   ? platform::DialogAnswer::Ok
                   : platform::DialogAnswer::Cancel;
    }
    // Every other button set is asked as Yes, No and Cancel.
    switch (QMessageBox::question(m_parent, caption, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return platform::DialogAnswer::Yes;
    case QMessageBox::No:
        return platform::DialogAnswer::No;
    // Any other result, such as closing the box, answers Cancel.
    default:
        return platform::DialogAnswer::Cancel;
    }
}

void StudioDialogs::showMessage(const QString &text)
{
    QMessageBox::information(m_parent, QStringLiteral("Quenvaris Studio"), text);
}

} // namespace quenvaris::studio
