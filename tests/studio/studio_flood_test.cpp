#include "studio/FileTabs.h"
#include "studio/LogTree.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"
#include "studio/StudioSettings.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/ide/designer/FormDesigner.h"

#include "runtime/devices/MosquittoBroker.h"
#include "RunForm.h"
#include "StudioSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Waiting.h"
#include "support/Watchers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quenvaris;
using namespace quenvaris::studio;
using namespace quenvaris::runtime;

namespace {

using quenvaris::testing::runForm;
using quenvaris::testing::waitUntil;

constexpr int kPatience = quenvaris::testing::StudioSession::patience;
constexpr int kMessages = 50000;
// How late the main thread may answer its timer before the window counts as frozen.
constexpr int kFrozenMs = 2000;

// A project with a label bound to an MQTT topic runs in the studio while a broker floods the
// topic: the studio's main thread keeps answering a 100 ms timer, the label ends with the last
// message and the Timeline says how many messages it did not show one by one.
TEST(StudioFlood, AStudioRunningAProjectOnAFloodingBrokerStaysResponsive)
{
    quenvaris::testing::MosquittoBroker broker;
    quenvaris::testing::StudioSession studio;
    ASSERT_TRUE(studio.start(QSize(1280, 800)));
    TZELYORMainForm *window = studio.window;
    TMyIDEEngine *engine = studio.engine;
    auto &dialogs = studio.dialogs;
    quenvaris::testing::TempDir &dir = studio.dir;
    const QString &projects = studio.projects;

    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    platform::Component *form = designer->form();
    auto *device = static_cast<TMyMQTTDevice *>(designer->insertComponent(
        &TMyMQTTDevice::staticMetaObject, form, QRect(24, 24, 28, 28)));
    auto *label = static_cast<TMyLabel *>(designer->insertComponent(
        &TMyLabel::staticMetaObject, form, QRect(24, 96, 200, 20)));
    ASSERT_TRUE(device && label) << qPrintable(designer->lastError());
    device->SetBrokerHostName(QStringLiteral("127.0.0.1"));
    device->SetBrokerPort(broker.port());
    device->SetAutoActivateOnRun(true);
    device->SetTopics({QStringLiteral("flood/t")});
    device->WizardBuildOPCMap();
    TMyOPCItem *item = device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
    item->SetActive(true);
    device->AddGUIItem(item, label, QString());
    designer->notifyChanged(QStringLiteral("Bind"));
    const QString folder = projects + QStringLiteral("/myprojects/Flood/");
    QDir().mkpath(folder);
    dialogs->fileNames = {folder + "Unit2.pascal", folder + "Unit1.pascal", folder + "Flood.IoT"};
    window->commands()->updateActions();
    window->commands()->acSaveAll->trigger();

    window->commands()->updateActions();
    window->commands()->acRun->trigger();
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience));
    TMyMQTTDevice *running = nullptr;
    for (platform::Component *c : runForm()->components()) {
        if (auto *found = qobject_cast<TMyMQTTDevice *>(c->object()))
            running = found;
    }
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(waitUntil([&] { return running->topicState(0).Status == tsuscribed; },
                          kPatience));

    QByteArray lines;
    for (int i = 1; i <= kMessages; ++i)
        lines += QByteArray::number(i) + '\n';
    const QString input = dir.write(QStringLiteral("flood.txt"), lines);
    quenvaris::testing::TickWatch watch;
    QStringList arguments = broker.clientArguments();
    arguments << QStringLiteral("-t") << QStringLiteral("flood/t") << QStringLiteral("-l");
    quenvaris::testing::ChildProcess publisher(QStringLiteral("mosquitto_pub"), arguments, true,
                                               input);
    TLogTree *timeline = window->fLogTreeTimeLine;
    const auto countedInTimeline = [&] {
        for (int i = timeline->rootCount() - 1; i >= 0; --i) {
            if (timeline->lineText(i).contains(QLatin1String("earlier messages not shown")))
                return true;
        }
        return false;
    };
    bool shotDuringFlood = false;
    QString duringFlood;
    const auto shows = [&] {
        auto *shown = runForm() ? runForm()->findChild<TMyLabel *>() : nullptr;
        if (!shotDuringFlood && countedInTimeline()) {
            shotDuringFlood = true;
            // The picture takes the main thread a while: not counted against the flood.
            watch.pause();
            duringFlood = quenvaris::testing::drawnAtItsPlace(studio.shoot(
                                                                  "studio_flood_1_during.png"),
                                                              timeline);
            watch.resume();
        }
        return shown && shown->Caption() == QString::number(kMessages);
    };
    EXPECT_TRUE(waitUntil(shows, 60000));
    watch.pause();
    // A frozen window, not a slow one: the sanitizers and a busy machine stretch every tick.
    EXPECT_LT(watch.longestLate(), kFrozenMs);
    EXPECT_EQ(publisher.wait(10000), 0);
    EXPECT_TRUE(countedInTimeline());
    EXPECT_LT(timeline->rootCount(), kMessages / 10);
    // The Timeline during the flood and after it, the last value on the running form's label.
    EXPECT_EQ(duringFlood, "");
    const QImage after = studio.shoot("studio_flood_2_after.png");
    EXPECT_EQ(quenvaris::testing::drawnAtItsPlace(after, timeline), "");
    EXPECT_EQ(quenvaris::testing::drawnAtItsPlace(runForm()->grab().toImage(),
                                                  runForm()->findChild<TMyLabel *>()),
              "");

    runForm()->close();
    ASSERT_TRUE(waitUntil([&] { return !engine->RunMode(); }, kPatience));
}

} // namespace
