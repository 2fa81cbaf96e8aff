#pragma once

#include "runtime/engine/ScriptForm.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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

// The shown form of a project running in this process, or none.
inline runtime::TZELScriptForm *runForm()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<runtime::TZELScriptForm *>(w); form && form->isVisible())
            return form;
    }
    return nullptr;
}

} // namespace quenvaris::testing
