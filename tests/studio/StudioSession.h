#pragma once

#include "studio/FileTabs.h"
#include "studio/MainForm.h"
#include "studio/StudioSettings.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/EventTable.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectFolders.h"

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include "PictureOracle.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <memory>

namespace quenvaris::testing {

// The studio's main window on a scratch projects folder and settings file, its engine's
// dialogs answered by the test.
class StudioSession
{
public:
    // The studio under the sanitizers on a busy machine takes its time.
    static constexpr int patience = 20000;

    StudioSession()
    {
        projects = dir.file(QStringLiteral("projects"));
        runtime::setProjectsFolderOverride(projects);
        studio::setStudioIniFileOverride(dir.file(QStringLiteral("QuenvarisStudio.ini")));
        QDir().mkpath(projects + QStringLiteral("/demos"));
        runtime::registerDesignEditors();
        // As the studio's start does: the inspector's event rows come from this table.
        runtime::registerEventTable();
    }
    ~StudioSession()
    {
        delete window;
        runtime::setProjectsFolderOverride(QString());
        studio::setStudioIniFileOverride(QString());
    }

    // Shows the window with its new project; answers whether it came up.
    bool start(QSize size)
    {
        window = new studio::TZELYORMainForm;
        window->resize(size);
        window->show();
        if (!waitUntil([&] { return window->fileTabs()->count() == 2; }, patience))
            return false;
        engine = dynamic_cast<runtime::TMyIDEEngine *>(runtime::GetMyEngine());
        if (!engine)
            return false;
        engine->setDialogs(dialogs);
        return true;
    }

    // Saves what the screen shows (under Xvfb the real X screen), else the studio's window
    // alone; answers the studio window's picture, for the test to say what must be in it.
    QImage shoot(const char *name) const
    {
        QApplication::processEvents();
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        const QString file = QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + QLatin1String(name);
        QScreen *screen = QGuiApplication::primaryScreen();
        const QPixmap own = window->grab();
        const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb") && screen
                                 ? screen->grabWindow(0)
                                 : own;
        shot.save(file);
        return own.toImage();
    }

    TempDir dir;
    QString projects;
    studio::TZELYORMainForm *window = nullptr;
    runtime::TMyIDEEngine *engine = nullptr;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

} // namespace quenvaris::testing
