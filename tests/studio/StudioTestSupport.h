#pragma once

#include "RunForm.h"

#include "support/Waiting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QTest>
#include <QToolBar>

namespace quenvaris::testing {

// Copies every file below one folder to the same place below another.
inline void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

// The command's tool button in the window, clicked as the user does, or else its menu entry;
// false when the command stays disabled.
inline bool clickCommand(QWidget *window, QAction *action)
{
    if (!waitUntil([&] { return action->isEnabled(); }))
        return false;
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (QWidget *button = bar->widgetForAction(action); button && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    action->trigger(); // a menu entry
    return true;
}

} // namespace quenvaris::testing
