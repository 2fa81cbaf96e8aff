#include "WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace quenvaris::platform {

namespace {

// A file dialog that refuses a name the request cannot take, and stays open with it.
class CheckedFileDialog : public QFileDialog
{
public:
    CheckedFileDialog(QWidget *parent,
                      const QString &title,
                      std::function<QString(const QString &)> refusal)
        : QFileDialog(parent, title)
        , m_refusal(std::move(refusal))
    {}

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_refusal && !chosen.isEmpty()) {
            if (const QString why = m_refusal(chosen.constFirst()); !why.isEmpty()) {
                QMessageBox::warning(this, windowTitle(), why);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::function<QString(const QString &)> m_refusal;
};

// Qt's own file dialog (where the desktop offers none) opens too small for the columns of its
// detail view, which then cut the names, sizes, types and dates. It opens wide enough, and
// once a folder is read every column but the name takes the width of what it shows; the name
// takes the rest.
void fitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!view || !model)
        return;
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry()
                                         : QRect(0, 0, 1024, 768);
    dialog.resize(std::min(900, screen.width() * 9 / 10), std::min(560, screen.height() * 9 / 10));
    QHeaderView *header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace

QString WidgetDialogs::askFileName(const FileDialogRequest &request)
{
    CheckedFileDialog dialog(m_parent, request.title, request.save ? request.refusal : nullptr);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(toQtFilter(request.filter).split(QStringLiteral(";;")));
    QString ext = request.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    // A folder that does not exist (yet) leaves the dialog where it would start anyway.
    if (!request.initialDir.isEmpty() && QDir(request.initialDir).exists())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    fitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

DialogAnswer WidgetDialogs::ask(const QString &text, const QString &caption,
                                DialogButtons buttons)
{
    if (buttons == DialogButtons::OkCancel) {
        const auto answer = QMessageBox::question(m_parent, caption, text,
                                                  QMessageBox::Ok | QMessageBox::Cancel,
                                                  QMessageBox::Ok);
        return answer == QMessageBox::Ok ? DialogAnswer::Ok : DialogAnswer::Cancel;
    }
    if (buttons == DialogButtons::YesNo) {
        const auto answer = QMessageBox::question(m_parent, caption, text,
                                                  QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::No);
        return answer == QMessageBox::Yes ? DialogAnswer::Yes : DialogAnswer::No;
    }
    const auto answer = QMessageBox::question(
        m_parent, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    switch (answer) {
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    default:
        return DialogAnswer::Cancel;
    }
}

QString WidgetDialogs::caption() const
{
    return m_caption.isEmpty() ? QApplication::applicationDisplayName() : m_caption;
}

void WidgetDialogs::showMessage(const QString &text)
{
    QMessageBox::information(m_parent, caption(), text);
}

void WidgetDialogs::showError(const QString &text)
{
    QMessageBox::critical(m_parent, caption(), text);
}

} // namespace quenvaris::platform
