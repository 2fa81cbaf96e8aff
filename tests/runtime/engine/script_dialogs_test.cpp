/*
 * Checks that a message box built for a script request takes its icon, title, text and buttons
 * from the request, and that each standard button maps back to the number the script compares
 * with. Kind 3 gives a Question box titled "Confirm", and kind 1 gives a Critical box.
 */
#include "runtime/engine/Scripter.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

using namespace quenvaris::runtime;
using quenvaris::platform::script::HostBridge;

// MessageDlg('Save?', mtConfirmation, [mbYes, mbNo, mbCancel], 0): a question with exactly
// those buttons, whose answers are the modal results the script compares with mrYes.
TEST(ScriptDialogs, MessageDlgShowsTheKindAndTheButtonsAsked)
{
    HostBridge::MessageRequest request;
    request.text = QStringLiteral("Save the changes?");
    request.type = 3;
    request.buttons = {6, 7, 2};
    // The box is created but never shown, and the unique_ptr owns it, so no event loop or exec
    // call is needed.
    std::unique_ptr<QMessageBox> box(createScriptMessageBox(request));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm"));
    EXPECT_EQ(box->text(), request.text);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(scriptModalResult(QMessageBox::Yes), 6);
    EXPECT_EQ(scriptModalResult(QMessageBox::No), 7);
    EXPECT_EQ(scriptModalResult(QMessageBox::Cancel), 2);
    // adjustSize lays the box out so that grab renders a non-empty pixmap. The image saved to the
    // temp folder is only for a person to look at, and nothing checks it.
    box->adjustSize();
    EXPECT_FALSE(box->grab().isNull());
    box->grab().save(QDir::temp().filePath(QStringLiteral("quenvaris_script_message_box.png")));

    // No buttons are asked for, so the box falls back to Ok alone, and the title that is set
    // replaces the default title of the kind.
    HostBridge::MessageRequest plain;
    plain.title = QStringLiteral("Title");
    plain.text = QStringLiteral("x");
    plain.type = 1;
    std::unique_ptr<QMessageBox> error(createScriptMessageBox(plain));
    EXPECT_EQ(error->icon(), QMessageBox::Critical);
    EXPECT_EQ(error->windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(error->standardButtons(), QMessageBox::Ok);
}
