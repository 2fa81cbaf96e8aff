// Builds the demo projects with the project engine and saves them with its own save code:
//   make_demos <demos folder>      (projects/demos)
// Each demo goes to <demos folder>/<Name>/, replacing what was there.
#include "Demo.h"

#include "runtime/engine/Initialization.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/dialogs/Dialogs.h"
#include "platform/ide/project/ProjectFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

namespace {

using namespace quenvaris;

// Answers the save dialogs: every file goes into the demo's folder under the name the engine
// proposes, the project file under the demo's name.
class SaveIntoFolder : public platform::IDEDialogs
{
public:
    SaveIntoFolder(QString folder, QString projectName)
        : m_folder(std::move(folder))
        , m_projectName(std::move(projectName))
    {}

    // The project file is recognised by its proposed name ending in the default extension and by a
    // filter that mentions "project". That file is renamed after the demo, so the Tracker demo
    // gets Tracker plus the extension. Every other file keeps the name the engine proposes, and
    // all of them go into the demo's folder.
    QString askFileName(const platform::FileDialogRequest &request) override
    {
        const bool project = request.fileName.endsWith(request.defaultExt)
                             && request.filter.contains(QLatin1String("project"));
        const QString name = project ? m_projectName + request.defaultExt : request.fileName;
        return QDir(m_folder).filePath(name);
    }
    // Every question is answered No, so saving never waits for a person.
    platform::DialogAnswer ask(const QString &, const QString &, platform::DialogButtons) override
    {
        return platform::DialogAnswer::No;
    }
    // Messages are written to stderr instead of being shown.
    void showMessage(const QString &text) override
    {
        std::fprintf(stderr, "make_demos: %s\n", qPrintable(text));
    }

private:
    QString m_folder;
    QString m_projectName;
};

void addRoutines(platform::TIDEProjectFile *unit, const QString &routines)
{
    // Pascal routines go before the last "begin\r\nend;" of the script, which is the unit's main
    // block, and the search needs these exact CRLF line ends. If that block is not found, the
    // routines are appended, as they are for every other language.
    if (unit->Language == platform::slPascal) {
        // Before the unit's main block.
        const QString mainBlock = QStringLiteral("begin\r\nend;");
        const qsizetype at = unit->Script.lastIndexOf(mainBlock);
        unit->Script.insert(at < 0 ? unit->Script.size() : at, routines);
    } else {
        unit->Script += routines;
    }
    // Marks the unit as changed, since its script was edited directly.
    unit->Modified = true;
}

void build(runtime::TMyIDEEngine *engine, const demos::Demo &demo, const QDir &demosFolder)
{
    const QString folder = demosFolder.filePath(demo.name);
    // Any earlier output of this demo is deleted before the new build.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());

    if (!engine->MyNewProject(demo.language))
        throw std::runtime_error("no new project");
    // Files().Items(1) is taken as the unit of the new project's form.
    platform::TIDEProjectFile *formUnit = engine->Files().Items(1);
    auto *form = qobject_cast<runtime::TZELScriptForm *>(formUnit->Form()->object());
    form->setCaption(demo.caption);
    form->setClientWidth(demo.clientSize.width());
    form->setClientHeight(demo.clientSize.height());
    demos::DemoForm designer(form);
    // The design runs before the routines are added and before NotifyDesignChanged, so the engine
    // is notified once everything is in place.
    demo.design(designer);
    addRoutines(formUnit, demo.routines);
    engine->NotifyDesignChanged();

    // The dialogs are set per demo because the target folder and the project name change with each
    // demo, and they are in place before MydlgSaveAll asks for file names.
    engine->setDialogs(std::make_shared<SaveIntoFolder>(folder, demo.name));
    if (!engine->MydlgSaveAll())
        throw std::runtime_error("saving was cancelled");
    // The saved project's path goes to stdout, one line per demo.
    std::printf("%s\n", qPrintable(engine->GetProjectFileName()));
}

} // namespace

int main(int argc, char **argv)
{
    // When no display platform is set, Qt runs offscreen and the tool needs no screen; a value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demos <demos folder>\n");
        return 2;
    }
    const QDir demosFolder(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    // New projects are named after the folders of a scratch "projects" folder, not the real one.
    QTemporaryDir scratch;
    // The override is in place before initializeRuntime and points at a folder that exists until
    // scratch is destroyed at the end of main.
    runtime::setProjectsFolderOverride(scratch.path());
    runtime::initializeRuntime();
    int code = 0;
    auto *owner = platform::createComponent<platform::TComponent>(nullptr);
    try {
        auto *engine = static_cast<runtime::TMyIDEEngine *>(runtime::CreateMyEngine(owner));
        runtime::RegisterPaletteComponents(engine);
        // The demos are built one after another with the same engine; the first exception ends the
        // loop, and main then returns 1.
        for (const demos::Demo &demo : {demos::trackerDemo(), demos::systemMonitorDemo()})
            build(engine, demo, demosFolder);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_demos: %s\n", e.what());
        code = 1;
    }
    // The owner is freed whether or not a build failed.
    owner->free();
    return code;
}
