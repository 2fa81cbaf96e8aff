#pragma once

#include "support/Waiting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace quenvaris::testing {

// What a user does with the mouse and the keys in the editors, offscreen.

// Runs the action on the modal dialog once it is shown (the editors show theirs with exec).
inline void onModal(std::function<void(QWidget *)> action)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start(10);
}

inline QPoint centreOfRow(QTreeView *tree, const QModelIndex &index)
{
    tree->scrollTo(index);
    return tree->visualRect(index).center();
}

inline void clickRow(QTreeView *tree, const QModelIndex &index)
{
    EXPECT_TRUE(index.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centreOfRow(tree, index));
}

inline void doubleClickCell(QTreeView *tree, const QModelIndex &index)
{
    EXPECT_TRUE(index.isValid());
    const QPoint at = centreOfRow(tree, index);
    // A double-click is a click and then the double-click event, as the window system sends it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks the tool-bar button of the action; answers whether it was there and enabled.
inline bool clickToolButton(QAction *action)
{
    for (QObject *shown : action->associatedObjects()) {
        auto *button = qobject_cast<QToolButton *>(shown);
        if (!button || !button->isVisible())
            continue;
        if (!button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    return false;
}

// Opens the box's list with the mouse and picks the entry with the keys.
inline void chooseEntry(QComboBox *box, const QString &text)
{
    const int wanted = box->findText(text);
    ASSERT_GE(wanted, 0) << text.toStdString();
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *list = box->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    for (int steps = 0; list->currentIndex().row() != wanted && steps < 200; ++steps)
        QTest::keyClick(list, list->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !list->isVisible(); }));
}

inline void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

#ifdef QUENVARIS_SCREENSHOT_DIR
// The window as it is drawn now, into build/screenshots/<name>.png, to be looked at.
inline void saveShot(QWidget *window, const char *name)
{
    // Layouts asked for by the last changes (a longer caption) are done first, as on screen.
    QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/%1.png").arg(name);
    EXPECT_TRUE(window->grab().save(path)) << qPrintable(path);
}
#endif

} // namespace quenvaris::testing
