#include "Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace quenvaris::runtime {

// The cursor belongs to the GUI thread; a call from elsewhere is handed over to it.
template<class Function>
static void onGuiThread(Function function)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        function();
    else
        QMetaObject::invokeMethod(app, function, Qt::QueuedConnection);
}

void SetHourglassCursor()
{
    onGuiThread([] {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    });
}

void SetDefaultCursor()
{
    onGuiThread([] {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    });
}

} // namespace quenvaris::runtime
