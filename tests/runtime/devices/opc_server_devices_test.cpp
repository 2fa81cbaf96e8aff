/*
 * Tests the two OPC server devices, the Arduino one and the Kassl simulation one. The tests check
 * which server each one names, that only the simulation takes writes, their palette places, how
 * activation fails when a server is not found, maps built from the simulation's browse list,
 * writes and their echo, change rounds that reach an installation and bound controls, refusals
 * caused by user input, and form-file round trips. The fixture gives each test a fresh unowned
 * root component as the form, freed in TearDown, along with a fake run context whose runMode and
 * reports list the tests set and read. Forms read back from text go through readForm, so they are
 * freed even when an ASSERT ends the test early.
 */
#include "support/GatedDevice.h"
#include "support/Waiting.h"
#include "TestReceiver.h"

#include "runtime/component/Attributes.h"
#include "runtime/controls/MyGear.h"
#include "runtime/controls/MyLed.h"
#include "runtime/devices/MyArduinoOPCServer.h"
#include "runtime/devices/MyKasslSimOPCServer.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/engine/PaletteTable.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/opcda/ServerRegistry.h"
#include "platform/streaming/ComponentText.h"

#include "support/FakeRunContext.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using platform::Variant;

namespace {

// A form read from its text, freed when it goes.
using FormCopy = std::unique_ptr<platform::TComponent, void (*)(platform::TComponent *)>;

// Wraps the read root in a unique_ptr whose deleter calls free and ignores null, so a failed read
// can still be compared with nullptr.
FormCopy readForm(const QString &text)
{
    return FormCopy(static_cast<platform::TComponent *>(platform::readComponentRoot(text, nullptr)),
                    [](platform::TComponent *c) {
                        if (c)
                            c->free();
                    });
}

// Returns null both when no component has that name and when it is not of type T.
template<class T>
T *component(platform::TComponent *root, const char *name)
{
    platform::Component *found = root->findComponent(QLatin1String(name));
    return found ? qobject_cast<T *>(found->object()) : nullptr;
}

class OPCServerDevices : public ::testing::Test
{
protected:
    // Every device in a test is created under this form, so TearDown frees them with it.
    void SetUp() override { form = platform::createComponent<platform::TComponent>(nullptr); }
    void TearDown() override { form->free(); }

    // A device read from a form file as far as its name: loaded() decides its activation.
    template<class T>
    T *load(const QString &name)
    {
        auto *device = platform::createComponent<T>(form);
        device->beginLoading();
        device->setName(name);
        // No properties are read between beginLoading and loaded, so only the defaults and the
        // engine's run mode decide what happens.
        device->loaded();
        return device;
    }
    // Looks only in the first group, so the device must have at least one.
    static TMyOPCItem *findItem(TIDEComponentOPCServerCustom *device, const QString &id)
    {
        return device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(id);
    }
    // Gives an empty string when the call does not throw, or else the exception's message;
    // exceptions not derived from std::exception pass through.
    static QString failureOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    qtest::FakeRunContext engine;
    platform::TComponent *form = nullptr;
};

TEST_F(OPCServerDevices, EachNamesItsServerAndOnlyTheSimulationClientTakesWrites)
{
    struct Case
    {
        TIDEComponentOPCServerCustom *device;
        const char *className;
        const char *serverName;
        bool takesWrites;
    };
    // Each row gives a device, its class name, the server it must name and whether it takes
    // writes; only the simulation takes writes.
    const Case cases[] = {
        {platform::createComponent<TMyArduinoOPCServer>(form), "TMyArduinoOPCServer",
         "ArduinoOPCServer.1", false},
        {platform::createComponent<TMyKasslSimOPCServer>(form), "TMyKasslSimOPCServer",
         "dOPCSim.Kassl.Simulation", true},
    };
    for (const Case &c : cases) {
        const QMetaObject *meta = c.device->metaObject();
        EXPECT_EQ(c.device->ServerName(), QLatin1String(c.serverName)) << c.className;
        EXPECT_EQ(c.device->GetOPCServer()->ServerName(), QLatin1String(c.serverName));
        EXPECT_TRUE(c.device->IsRealOPCClient()) << c.className;
        // A device takes writes exactly when it supports the value-sender interface.
        EXPECT_EQ(platform::supports<ISenderItemValue>(c.device) != nullptr, c.takesWrites);
        EXPECT_TRUE(c.device->AutoActivateOnRun()) << c.className;
        // No hint of their own; the marks are the device base's.
        EXPECT_EQ(GetPaletteHint(meta), QStringLiteral("Component: ") + c.className);
        EXPECT_EQ(platform::propertyMark(meta, QStringLiteral("OPCServer")),
                  platform::PropertyMark::HideInInspector);
        EXPECT_EQ(platform::propertyMark(meta, QStringLiteral("MyInstallation")),
                  platform::PropertyMark::ShowInInspector);
    }
}

TEST_F(OPCServerDevices, ThePaletteShowsBothOnOPCServersAndTheArduinoOneAlsoOnArduino)
{
    QStringList rows;
    // Only classes whose names contain "OPCServer" are kept, listed as page and name in the
    // palette's own order.
    for (const PaletteEntry &entry : paletteTable()) {
        const QString name = platform::Component::classNameOf(entry.componentClass);
        if (name.contains(QLatin1String("OPCServer")))
            rows << entry.page + QLatin1Char(' ') + name;
    }
    // The Arduino server appears twice, once on each page, and the order is compared too.
    EXPECT_EQ(rows, (QStringList{"OPC Servers TMyArduinoOPCServer",
                                 "OPC Servers TMyKasslSimOPCServer",
                                 "Arduino TMyArduinoOPCServer"}));
}

TEST_F(OPCServerDevices, TheArduinoServerIsNotFoundInARunAndWritesToItsItemsAreDropped)
{
    // In run mode, loading the device tries to activate it automatically.
    engine.runMode = true;
    auto *device = load<TMyArduinoOPCServer>(QStringLiteral("Arduino1"));
    EXPECT_FALSE(device->GetActive());
    ASSERT_FALSE(engine.reports.empty());
    EXPECT_EQ(engine.reports.back().text,
              QStringLiteral("Arduino1 opc server ArduinoOPCServer.1 not found"));
    // The item is added only after the failed activation, so its write goes to a device that was
    // never connected.
    TMyOPCItem *item = device->OPCGroups()->Add(QStringLiteral("default"))->OPCItems()->AddItem(
        QStringLiteral("D13"));
    const size_t reports = engine.reports.size();
    // The write neither throws nor reports, and the item's value stays empty.
    EXPECT_EQ(failureOf([&] { item->SendValueToDevice(Variant(true)); }), QString());
    EXPECT_EQ(engine.reports.size(), reports);
    EXPECT_TRUE(item->Value().isEmpty());
}

TEST_F(OPCServerDevices, AFormStoredActiveOnDesignLoadsWhereItsServerIsNotFound)
{
    platform::registerClass<platform::TComponent>();
    platform::registerClass<TMyArduinoOPCServer>();
    const QString text = QStringLiteral("object Form1: TComponent\r\n"
                                        "  object Arduino1: TMyArduinoOPCServer\r\n"
                                        "    ActivateOnDesign = True\r\n"
                                        "  end\r\n"
                                        "end\r\n");
    // The same text is read once in design mode and once in run mode; in both, reading must not
    // fail.
    for (bool runMode : {false, true}) {
        engine.runMode = runMode;
        engine.reports.clear();
        const FormCopy copy = readForm(text);
        ASSERT_NE(copy, nullptr);
        auto *device = component<TMyArduinoOPCServer>(copy.get(), "Arduino1");
        ASSERT_NE(device, nullptr);
        // The stored flag is kept even though the activation it asked for failed.
        EXPECT_TRUE(device->GetActivateOnDesign());
        EXPECT_FALSE(device->GetActive());
        ASSERT_FALSE(engine.reports.empty());
        EXPECT_EQ(engine.reports.back().text,
                  QStringLiteral("Arduino1 opc server ArduinoOPCServer.1 not found"));
        // Set by hand (the inspector), the failure reaches whoever set it.
        EXPECT_EQ(failureOf([&] { device->SetActivateOnDesign(true); }),
                  QStringLiteral("OPC server ArduinoOPCServer.1 not found"));
    }
}

TEST_F(OPCServerDevices, TheItemMapOfTheSimulationIsItsBrowseListWithEveryItemInactive)
{
    auto *device = platform::createComponent<TMyKasslSimOPCServer>(form);
    // The group "old" is there to show that building the map replaces any existing groups with a
    // single "default" group.
    device->OPCGroups()->Add(QStringLiteral("old"));
    device->SetActive(true);
    ASSERT_TRUE(device->GetActive());
    device->WizardBuildOPCMap();
    ASSERT_EQ(device->GroupCount(), 1);
    TMyOPCGroup *group = device->OPCGroups()->GetItem(0);
    EXPECT_EQ(group->Name(), QStringLiteral("default"));
    const QStringList browsed = platform::opcda::startServer(device->ServerName())->browseFlat();
    // The map has one item per browsed id, in browse order.
    ASSERT_EQ(group->OPCItems()->Count(), browsed.size());
    for (int i = 0; i < browsed.size(); ++i) {
        TMyOPCItem *item = group->OPCItems()->GetItem(i);
        EXPECT_EQ(item->ItemID(), browsed[i]);
        EXPECT_FALSE(item->IsActive()) << browsed[i].toStdString();
        EXPECT_FALSE(item->Active()) << browsed[i].toStdString();
    }
    // Inactive items are not reported until the user activates them.
    std::vector<QString> log;
    // Records the id of every item in each change event.
    device->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &list) {
        for (TMyOPCItem *item : list)
            log.push_back(item->ItemID());
    });
    // At a 10 ms update rate, a 60 ms spin covers several rounds, so an empty log means inactive
    // items really are not reported.
    group->SetUpdateRate(10);
    qtest::spin(60);
    EXPECT_TRUE(log.empty());
    findItem(device, QStringLiteral("Counter.Int4"))->SetActive(true);
    // Once the counter is active, at least two events must arrive, and all of them must come from
    // it.
    EXPECT_TRUE(qtest::waitUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("Counter.Int4")), int(log.size()));
}

TEST_F(OPCServerDevices, AWriteToTheSimulationAnswersAtOnceAndIsShownWhenTheServerReportsIt)
{
    auto *device = platform::createComponent<TMyKasslSimOPCServer>(form);
    TMyOPCGroup *group = device->OPCGroups()->Add(QStringLiteral("default"));
    group->SetUpdateRate(10);
    TMyOPCItem *memory = group->OPCItems()->AddItem(QStringLiteral("Memory.Real8"));
    TMyOPCItem *random = group->OPCItems()->AddItem(QStringLiteral("Random.Real8"));
    device->SetActive(true);
    // Waiting for good quality on the memory item shows the server is sending before the write.
    ASSERT_TRUE(qtest::waitUntil([&] { return memory->Quality() == kQualityGood; }));

    // The write is given as the text "2" and accepted at once, but the item keeps 0.0 until the
    // server reports the change, which then arrives as the double 2.0.
    EXPECT_TRUE(device->SendItemValue(memory, Variant(QStringLiteral("2"))));
    EXPECT_EQ(memory->Value(), Variant(0.0));
    EXPECT_TRUE(qtest::waitUntil([&] { return memory->Value() == Variant(2.0); }));

    // A refusal is not caught by the device: it reaches whoever wrote.
    EXPECT_EQ(failureOf([&] { random->SendValueToDevice(Variant(1.0)); }),
              QStringLiteral("Cannot write Items: Random.Real8 is read only"));
}

TEST_F(OPCServerDevices, InARunTheRoundsReachTheInstallationAndTheBoundControls)
{
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    auto *label = platform::createComponent<qtest::PlainTestReceiver>(form);
    label->setName(QStringLiteral("Label1"));
    std::vector<QString> log;
    // Each change round is logged as a start line with the device name and the number of changed
    // items, followed by an end line.
    installation->OnStartChangesRound().add([&](IZELCustomDevice *d, const TdOPCItemList &l) {
        log.push_back(QStringLiteral("start %1 %2").arg(d->DeviceName()).arg(l.Count()));
    });
    installation->OnEndChangesRound().add(
        [&](IZELCustomDevice *, const TdOPCItemList &) { log.push_back(QStringLiteral("end")); });
    engine.runMode = true;
    auto *device = platform::createComponent<TMyKasslSimOPCServer>(form);
    // The device is put together inside beginLoading and loaded, as if read from a form file, so
    // that loaded activates it in run mode with its installation and group already set.
    device->beginLoading();
    device->setName(QStringLiteral("Sim1"));
    device->SetMyInstallation(installation);
    TMyOPCGroup *group = device->OPCGroups()->Add(QStringLiteral("default"));
    group->SetUpdateRate(10);
    TMyOPCItem *counter = group->OPCItems()->AddItem(QStringLiteral("Counter.Int4"));
    device->loaded();
    ASSERT_TRUE(device->GetActive());
    // The label is bound after activation and still receives values.
    device->AddGUIItem(counter, label, QStringLiteral("Label1"));
    ASSERT_TRUE(qtest::waitUntil([&] { return label->received >= 2; }));
    ASSERT_GE(log.size(), 2u);
    // The first round has exactly one changed item, the counter, reported by Sim1.
    EXPECT_EQ(log[0], QStringLiteral("start Sim1 1"));
    EXPECT_EQ(log[1], QStringLiteral("end"));
}

TEST_F(OPCServerDevices, TurningABoundDialWritesTheRampWhichGoesOnFromThere)
{
    auto *device = platform::createComponent<TMyKasslSimOPCServer>(form);
    auto *gear = platform::createComponent<TMyGear>(form);
    // These two signal settings are set to 100 for the dial before it is bound to the ramp.
    gear->SignalSettings()->setValueTo(100);
    gear->SignalSettings()->setDigitalTo(100);
    TMyOPCGroup *group = device->OPCGroups()->Add(QStringLiteral("default"));
    // The dial writes back every value it is moved to; a period well above the event loop's
    // delay keeps those echoes from holding the ramp back.
    group->SetUpdateRate(50);
    TMyOPCItem *ramp = group->OPCItems()->AddItem(QStringLiteral("Ramp.Real8"));
    device->AddGUIItem(ramp, gear, gear->name());
    device->SetActive(true);
    // The ramp climbs from a low start: the dial reaches 2 while still under 50.
    ASSERT_TRUE(qtest::waitUntil([&] { return gear->Value() >= 2; }));
    EXPECT_LT(gear->Value(), 50);

    // Moving the dial to 95 writes that value to the ramp, which then goes on climbing from there.
    gear->setValue(95);
    EXPECT_TRUE(qtest::waitUntil([&] { return ramp->Value().realValue() > 95; }));
    // The ramp starts again at its top, and the dial follows it down.
    EXPECT_TRUE(qtest::waitUntil([&] { return gear->Value() < 10; }));
}

TEST_F(OPCServerDevices, AWriteRefusedWhileTheUserWorksAControlBecomesTheDevicesStatus)
{
    auto *device = platform::createComponent<TMyKasslSimOPCServer>(form);
    device->setName(QStringLiteral("Sim1"));
    auto *gear = platform::createComponent<TMyGear>(form);
    gear->setName(QStringLiteral("Gear1"));
    auto *led = platform::createComponent<TMyLed>(form);
    led->setName(QStringLiteral("Led1"));
    led->resize(40, 40);
    TMyOPCGroup *group = device->OPCGroups()->Add(QStringLiteral("default"));
    // With no change rounds running, the controls never receive server values, so any write comes
    // only from user input.
    group->SetIsActive(false); // no rounds: the controls write only what the user does
    TMyOPCItem *real = group->OPCItems()->AddItem(QStringLiteral("Random.Real8"));
    TMyOPCItem *boolean = group->OPCItems()->AddItem(QStringLiteral("Random.Boolean"));
    device->AddGUIItem(real, gear, gear->name());
    device->AddGUIItem(boolean, led, led->name());
    device->SetActive(true);
    // Giving each item a good reading and passing it to its control sets a starting value, so the
    // key press and the click each change it and trigger a write.
    real->SetReading(Variant(10.0), kQualityGood, 0);
    boolean->SetReading(Variant(false), kQualityGood, 0);
    gear->ReceiveOPCItem(real);
    led->ReceiveOPCItem(boolean);

    struct Case
    {
        QWidget *control;
        std::function<void()> work; // events the user makes, posted to the event loop
        QString status;
    };
    const Case cases[] = {
        {gear,
         [&] {
             QCoreApplication::postEvent(
                 gear, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
         },
         "Gear1: Cannot write Items: Random.Real8 is read only"},
        {led,
         [&] {
             // A left button press and release at (20, 20), the center of the 40 by 40 LED, make
             // one click.
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                 QCoreApplication::postEvent(
                     led, new QMouseEvent(type, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier));
         },
         "Led1: Cannot write Items: Random.Boolean is read only"},
    };
    for (const Case &c : cases) {
        const size_t before = engine.reports.size();
        // The events are only posted; the spin below is what delivers them.
        c.work();
        // A failure let out of an event handler would leave processEvents() here.
        EXPECT_NO_THROW(qtest::spin(30)) << c.control->objectName().toStdString();
        // The refusal is reported under the device's name, with the control's name in front of the
        // server's message.
        ASSERT_GT(engine.reports.size(), before) << c.control->objectName().toStdString();
        EXPECT_EQ(engine.reports.back().name, QStringLiteral("Sim1"));
        EXPECT_EQ(engine.reports.back().text, c.status);
    }
}

TEST_F(OPCServerDevices, AFormFileWithTheSimulationDeviceComesBackActiveInARun)
{
    platform::registerClass<platform::TComponent>();
    platform::registerClass<TMyKasslSimOPCServer>();
    platform::registerClass<qtest::PlainTestReceiver>();
    auto *label = platform::createComponent<qtest::PlainTestReceiver>(form);
    label->setName(QStringLiteral("Label1"));
    auto *device = platform::createComponent<TMyKasslSimOPCServer>(form);
    device->setName(QStringLiteral("Sim1"));
    form->setName(QStringLiteral("Form1"));
    TMyOPCGroup *group = device->OPCGroups()->Add(QStringLiteral("default"));
    // The group's update rate and the inactive Memory.Int4 item are both saved in the form text
    // and must be restored when it is read.
    group->SetUpdateRate(20);
    TMyOPCItem *random = group->OPCItems()->AddItem(QStringLiteral("Random.Int4"));
    group->OPCItems()->AddItem(QStringLiteral("Memory.Int4"))->SetIsActive(false);
    device->AddGUIItem(random, label, QStringLiteral("Label1"));
    // The text is written in design mode and read back in run mode, where the device activates as
    // it loads.
    const QString text = platform::writeComponentText(form);
    // The written text must name the simulation's server.
    EXPECT_TRUE(text.contains(QLatin1String("OPCServer.ServerName = 'dOPCSim.Kassl.Simulation'")))
        << text.toStdString();

    engine.runMode = true;
    const FormCopy copy = readForm(text);
    ASSERT_NE(copy, nullptr);
    auto *readDevice = component<TMyKasslSimOPCServer>(copy.get(), "Sim1");
    ASSERT_NE(readDevice, nullptr);
    EXPECT_TRUE(readDevice->GetActive());
    auto *readLabel = component<qtest::PlainTestReceiver>(copy.get(), "Label1");
    ASSERT_NE(readLabel, nullptr);
    // Two values reaching the read-back label show that the saved binding and group work after
    // loading.
    ASSERT_TRUE(qtest::waitUntil([&] { return readLabel->received >= 2; }));
    TMyOPCItem *memory = findItem(readDevice, QStringLiteral("Memory.Int4"));
    EXPECT_FALSE(memory->Active());
    // The item was stored inactive, so the server never reports it and its quality never becomes
    // good.
    EXPECT_NE(memory->Quality(), kQualityGood) << "an inactive item is not reported";
}

} // namespace
