#include "platform/ide/dialogs/WidgetDialogs.h"

#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::platform;
using quenvaris::testing::TempDir;

namespace {

// Runs check on the next modal dialog as soon as it shows.
void onNextDialog(std::function<void(QDialog *)> check)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        check(dialog);
    });
    timer->start();
}

} // namespace

TEST(WidgetDialogs, TheSaveDialogShowsTheRequestAndAddsTheExtension)
{
    TempDir dir;
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save Project3 as");
    request.filter = QStringLiteral("Quenvaris Studio project (*.IoT)|*.IoT|Any file (*.*)|*.*");
    request.defaultExt = QStringLiteral(".IoT");
    request.initialDir = dir.path();
    request.fileName = QStringLiteral("Project3.IoT");
    QString title;
    QStringList filters;
    QString folder;
    onNextDialog([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        title = files->windowTitle();
        filters = files->nameFilters();
        folder = files->directory().absolutePath();
        files->selectFile(QStringLiteral("Mine"));
        QMetaObject::invokeMethod(files, "accept");
    });
    WidgetDialogs dialogs;
    const QString chosen = dialogs.askFileName(request);
    EXPECT_EQ(title, request.title);
    EXPECT_EQ(filters, (QStringList{"Quenvaris Studio project (*.IoT)", "Any file (*.*)"}));
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(chosen, dir.file(QStringLiteral("Mine.IoT")));
}

TEST(WidgetDialogs, QuestionsAnswerWithTheButtonPressed)
{
    struct Case
    {
        DialogButtons buttons;
        QMessageBox::StandardButton pressed;
        DialogAnswer answer;
    };
    const Case cases[] = {
        {DialogButtons::YesNoCancel, QMessageBox::Yes, DialogAnswer::Yes},
        {DialogButtons::YesNoCancel, QMessageBox::No, DialogAnswer::No},
        {DialogButtons::YesNoCancel, QMessageBox::Cancel, DialogAnswer::Cancel},
        {DialogButtons::OkCancel, QMessageBox::Ok, DialogAnswer::Ok},
        {DialogButtons::OkCancel, QMessageBox::Cancel, DialogAnswer::Cancel},
    };
    WidgetDialogs dialogs;
    for (const Case &c : cases) {
        QString caption;
        onNextDialog([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            box->button(c.pressed)->click();
        });
        EXPECT_EQ(dialogs.ask(QStringLiteral("Save changes to Unit1?"), QStringLiteral("Confirm"),
                              c.buttons),
                  c.answer);
        EXPECT_EQ(caption, QStringLiteral("Confirm"));
    }
}

TEST(WidgetDialogs, MessagesAndErrorsCarryTheirIconAndTheCaptionGiven)
{
    WidgetDialogs dialogs(nullptr, QStringLiteral("Quenvaris Studio"));
    const std::pair<std::function<void()>, QMessageBox::Icon> cases[] = {
        {[&] { dialogs.showMessage(QStringLiteral("Saved.")); }, QMessageBox::Information},
        {[&] { dialogs.showError(QStringLiteral("Unit1(3): Expected ';'")); },
         QMessageBox::Critical},
    };
    for (const auto &[show, icon] : cases) {
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString caption;
        onNextDialog([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            shown = box->icon();
            caption = box->windowTitle();
            box->accept();
        });
        show();
        EXPECT_EQ(shown, icon);
        EXPECT_EQ(caption, QStringLiteral("Quenvaris Studio"));
    }
}

TEST(WidgetDialogs, TheFilterOffersThePatternsOfEachPairWhateverItsDescriptionShows)
{
    EXPECT_EQ(toQtFilter(QStringLiteral("Quenvaris Studio unit (*.pascal;*.basic)|*.pascal;*.basic|"
                                        "Pascal unit|*.pascal|Any file (*.*)|*.*")),
              QStringLiteral("Quenvaris Studio unit (*.pascal *.basic);;Pascal unit (*.pascal);;"
                             "Any file (*.*)"));
}
