/*
 * Tests the widget-based dialog service and the engine's save flow built on it. Requests carry a
 * title, a pipe-separated filter, a folder and a default extension, and the tests read them back
 * from the file dialog shown. Other tests check that question boxes answer with the pressed button
 * and that messages and errors carry their icon and the service's caption. Because each dialog is
 * modal and blocks inside the call under test, every test arms onNextDialog before that call. Its
 * check then runs from the dialog's own event loop and must close the dialog, or the call never
 * returns.
 */
#include "platform/ide/IDEEngine.h"
#include "platform/ide/dialogs/WidgetDialogs.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>

using namespace quenvaris::platform;
using quenvaris::testing::TempDir;

namespace {

// Runs check on the next modal dialog (of the type given) as soon as it shows.
template<typename Dialog = QDialog>
void onNextDialog(std::type_identity_t<std::function<void(Dialog *)>> check)
{
    // The timer has no parent; it polls every 10 ms until a dialog of the wanted type is the
    // active modal widget, then deletes itself with deleteLater.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        // The cast is null both when no modal widget is active and when the active one is of
        // another type, so the timer keeps waiting in either case.
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before check runs, because check may spin event loops (key clicks, a nested
        // modal box) and must not be entered a second time for the same dialog.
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
        // A name without extension, so the result shows whether defaultExt is added.
        files->selectFile(QStringLiteral("Mine"));
        // Accepting through the meta-object confirms the dialog as the user's OK would, so the
        // selected name goes through the same completion.
        QMetaObject::invokeMethod(files, "accept");
    });
    WidgetDialogs dialogs;
    const QString chosen = dialogs.askFileName(request);
    EXPECT_EQ(title, request.title);
    EXPECT_EQ(filters, (QStringList{"Quenvaris Studio project (*.IoT)", "Any file (*.*)"}));
    EXPECT_EQ(folder, dir.path());
    // The typed "Mine" plus the default extension ".IoT", in the initial folder, gives
    // dir/Mine.IoT.
    EXPECT_EQ(chosen, dir.file(QStringLiteral("Mine.IoT")));
}

TEST(WidgetDialogs, TheOpenDialogShowsEveryColumnWhole)
{
    TempDir dir;
    // A long file name gives the detail view a row wide enough to be cut short.
    dir.write(QStringLiteral("Greenhouse irrigation controller.IoT"), "[Files]\r\nFileCount=0\r\n");
    FileDialogRequest request;
    request.title = QStringLiteral("Open project");
    request.filter = QStringLiteral("Quenvaris Studio project (*.IoT)|*.IoT");
    request.initialDir = dir.path();
    QStringList cut;
    bool shown = false;
    onNextDialog<QFileDialog>([&](QFileDialog *files) {
        auto *view = files->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view && view->isVisible()) {
            // The file model fills its rows asynchronously, so the sizes are measured only after
            // the project appears.
            shown = quenvaris::testing::waitUntil(
                [&] { return view->model()->rowCount(view->rootIndex()) > 0; });
            // Lets pending resizes and layouts settle before the column sizes are read.
            QApplication::processEvents();
            QHeaderView *header = view->header();
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                // Public on the item view, protected on the tree view.
                const QAbstractItemView *items = view;
                // A column needs the wider of its contents and its header title; a section
                // narrower than that is reported by its header text.
                const int needed = std::max(items->sizeHintForColumn(column),
                                            header->sectionSizeHint(column));
                if (header->sectionSize(column) < needed) {
                    cut << view->model()->headerData(column, Qt::Horizontal).toString();
                }
            }
            // A header longer than the viewport means the last columns lie beyond the visible
            // width.
            if (header->length() > view->viewport()->width())
                cut << QStringLiteral("past the right edge");
        }
        files->reject();
    });
    WidgetDialogs dialogs;
    EXPECT_EQ(dialogs.askFileName(request), QString());
    EXPECT_TRUE(shown) << "the folder's project is listed in the detail view";
    EXPECT_TRUE(cut.isEmpty()) << "cut: " << qPrintable(cut.join(QStringLiteral(", ")));
}

TEST(WidgetDialogs, QuestionsAnswerWithTheButtonPressed)
{
    struct Case
    {
        DialogButtons buttons;
        QMessageBox::StandardButton pressed;
        DialogAnswer answer;
    };
    // Each kind of button set is paired with each button it offers, and the answer expected for
    // that button.
    const Case cases[] = {
        {DialogButtons::YesNoCancel, QMessageBox::Yes, DialogAnswer::Yes},
        {DialogButtons::YesNoCancel, QMessageBox::No, DialogAnswer::No},
        {DialogButtons::YesNoCancel, QMessageBox::Cancel, DialogAnswer::Cancel},
        {DialogButtons::OkCancel, QMessageBox::Ok, DialogAnswer::Ok},
        {DialogButtons::OkCancel, QMessageBox::Cancel, DialogAnswer::Cancel},
        {DialogButtons::YesNo, QMessageBox::Yes, DialogAnswer::Yes},
        {DialogButtons::YesNo, QMessageBox::No, DialogAnswer::No},
    };
    WidgetDialogs dialogs;
    for (const Case &c : cases) {
        QString caption;
        // Armed anew for every case, since each timer handles one dialog and then deletes itself.
        onNextDialog([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            // Clicking the standard button closes the box; ask must map it to the matching
            // DialogAnswer.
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
    // The caption given here is expected on every message and error box, as neither call passes
    // one.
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
    // The patterns after each "|" decide what is offered: "(*.pascal;*.basic)" becomes "(*.pascal
    // *.basic)", and "Pascal unit", which shows none, gets "(*.pascal)" appended; pairs are joined
    // with ";;".
    EXPECT_EQ(toQtFilter(QStringLiteral("Quenvaris Studio unit (*.pascal;*.basic)|*.pascal;*.basic|"
                                        "Pascal unit|*.pascal|Any file (*.*)|*.*")),
              QStringLiteral("Quenvaris Studio unit (*.pascal *.basic);;Pascal unit (*.pascal);;"
                             "Any file (*.*)"));
}

// A name pasted with a line break is refused in the save dialog itself, which stays open with the
// name typed; the name mended, the project is saved under it and nothing under the other.
TEST(WidgetDialogs, AProjectNameWithALineBreakIsRefusedWhileTheDialogShowsIt)
{
    TempDir dir;
    auto *engine = createComponent<TIDEEngine>(nullptr);
    engine->setDialogs(std::make_shared<WidgetDialogs>());
    // The hook runs before the save dialog shows and points it at the temporary folder.
    engine->projectDialogs().OnSaveDialog = [&](FileDialogRequest &request) {
        request.initialDir = dir.path();
    };
    struct Seen
    {
        QString refusal;
        bool stayedOpen = false;
        QString keptName;
    } seen;
    onNextDialog<QFileDialog>([&](QFileDialog *files) {
        // "fileNameEdit" is the name line of Qt's widget file dialog.
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // A line break cannot be typed into a line edit, only pasted, so the name goes through the
        // clipboard.
        QApplication::clipboard()->setText(QStringLiteral("Plant\nHall"));
        name->setFocus();
        // Ctrl+A selects the current name so that the paste replaces it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        // Armed before Return, since the refusal box is modal and the key click returns only after
        // the box is answered.
        onNextDialog<QMessageBox>([&](QMessageBox *box) {
            seen.refusal = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(name, Qt::Key_Return);
        // Read after the refusal box has closed: the dialog must still be showing, with the pasted
        // name untouched.
        seen.stayedOpen = files->isVisible();
        seen.keptName = name->text();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("Plant"));
        // The mended name is confirmed, which closes the dialog and lets DlgSaveProject finish.
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(engine->DlgSaveProject());
    EXPECT_TRUE(seen.refusal.contains(QStringLiteral("line break"))) << qPrintable(seen.refusal);
    EXPECT_TRUE(seen.stayedOpen);
    EXPECT_EQ(seen.keptName, QStringLiteral("Plant\nHall"));
    EXPECT_EQ(engine->ProjectName(), QStringLiteral("Plant"));
    // Exactly one file is written, under the mended name with the project extension, and none
    // under the refused name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Plant.ssproj"});
    engine->free();
}
