/*
 * Tests the device items form that a double-click on a device opens: fetching items, connecting
 * and disconnecting, switching items on and off, editing a group in the group dialog, and
 * reporting failures. The DeviceItemsForm fixture puts a test device on the form and adds index
 * helpers for the tree model's three levels: one server row, its group rows and their item rows.
 * Parameterized suites reuse the fixture for group edits, unreachable devices and refused broker
 * connections. Dialog work is scheduled before the double-click that opens a modal, and the
 * fixture's error and question lists let tests count what the user was told or asked.
 */
#include "EditorFixture.h"
#include "MosquittoBroker.h"
#include "UserActions.h"

#include "support/TempDir.h"

#include "runtime/arduino/ArduinoYun.h"
#include "runtime/arduino/MySerialArduino.h"
#include "runtime/devices/MyArduinoEthernetModBus.h"
#include "runtime/devices/MyArduinoOPCServer.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/devices/SecretStore.h"

#include "runtime/component/IEditingRestriction.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/GroupEditorForm.h"
#include "runtime/editors/OPCServerEditorForm.h"
#include "runtime/editors/OPCServerTree.h"
#include "runtime/editors/OPCServerTreeModel.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// A device that refuses its editor until it has an address, as a network board does.
class AddressedDevice : public TMyTestDevice, public IEditingRestriction
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IEditingRestriction)

public:
    Q_INVOKABLE AddressedDevice() = default;
    // Any non-empty text allows editing; the test sets it between two double-clicks.
    QString address;
    // While there is no address the device refuses and hands back the reason, which the test
    // expects to reach the error list unchanged.
    bool EditingAllowed(QString &reason) override
    {
        if (!address.isEmpty())
            return true;
        reason = QStringLiteral("Not ip configured");
        return false;
    }
};

class DeviceItemsForm : public qtest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        device = platform::createComponent<TMyTestDevice>(form);
        device->setName(QStringLiteral("MyTestDevice1"));
    }

    // Returns nullptr when no items form is visible, for example when the device refused editing.
    TIDEComponentOPCServerEditorForm *open()
    {
        EXPECT_TRUE(doubleClick(device));
        return topLevel<TIDEComponentOPCServerEditorForm>();
    }

    // The server is the single top row, groups are its children and items the children of a group;
    // itemRow(m, 0, 2, c) is the third item of the first group in column c.
    static QModelIndex serverRow(const OPCServerTreeModel *m) { return m->index(0, 0); }
    static QModelIndex groupRow(const OPCServerTreeModel *m, int g)
    {
        return m->index(g, 0, serverRow(m));
    }
    static QModelIndex itemRow(const OPCServerTreeModel *m, int g, int i, int column = 0)
    {
        return m->index(i, column, groupRow(m, g));
    }

    // Assumes at least one group exists, so it is only used after the wizard or WizardBuildOPCMap
    // has run.
    TMyOPCItems *defaultItems() const { return device->OPCGroups()->GetItem(0)->OPCItems(); }

    TMyTestDevice *device = nullptr;
};

TEST_F(DeviceItemsForm, GetItemsConnectsFirstAndShowsOneDefaultGroupOfInactiveItems)
{
    TIDEComponentOPCServerEditorForm *editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Device items configuration form");
    // Activate all needs a group to act on.
    EXPECT_FALSE(editor->actActivateAll->isEnabled()) << "no group yet";
    EXPECT_EQ(editor->acConnect->text(), "Connect to device");

    // Get items connects the device first, which the checked Connect action and its changed text
    // show.
    editor->actOPCWizard->trigger();
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(editor->acConnect->isChecked());
    EXPECT_EQ(editor->acConnect->text(), "Disconnect from device");
    // No question arises because the device had no groups to replace.
    EXPECT_TRUE(questions.isEmpty()) << "an empty device is filled without asking";

    const OPCServerTreeModel *m = editor->tree()->treeModel();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->cellText(serverRow(m)), "TMyTestDevice");
    ASSERT_EQ(m->rowCount(serverRow(m)), 1);
    EXPECT_EQ(m->cellText(groupRow(m, 0)), "default");
    const int items = m->rowCount(groupRow(m, 0));
    ASSERT_GT(items, 0);
    EXPECT_EQ(items, defaultItems()->Count());
    for (int i = 0; i < items; ++i) {
        // Each fetched item starts inactive, shown by its Active cell's image and an italic name.
        EXPECT_EQ(m->cellImageName(itemRow(m, 0, i, OPCServerTreeModel::ActiveColumn)),
                  "OPCITEMACTIVENO");
        EXPECT_TRUE(m->data(itemRow(m, 0, i), Qt::FontRole).value<QFont>().italic());
    }
    EXPECT_TRUE(editor->actActivateAll->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Running the wizard again must leave the already active device connected.
    editor->actOPCWizard->trigger();
    EXPECT_TRUE(device->GetActive()) << "an active device is not disconnected";
}

TEST_F(DeviceItemsForm, ReplacingGroupsThatHoldItemsAsksFirst)
{
    device->WizardBuildOPCMap();
    // The first item is made active and stored to the database so the group holds settings worth
    // asking about before replacing it.
    defaultItems()->GetItem(0)->SetActive(true);
    defaultItems()->GetItem(0)->SetToDB(true);
    TIDEComponentOPCServerEditorForm *editor = open();

    // A no to the question must keep the old items.
    confirmAnswer = false;
    editor->actOPCWizard->trigger();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(defaultItems()->GetItem(0)->ToDB()) << "refused: nothing replaced";

    confirmAnswer = true;
    // A yes replaces them: the new first item is neither active nor stored.
    editor->actOPCWizard->trigger();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_FALSE(defaultItems()->GetItem(0)->ToDB());
    EXPECT_FALSE(defaultItems()->GetItem(0)->Active());
}

TEST_F(DeviceItemsForm, ActivateAllAndDeactivateAllSwitchEveryItemAndLiveValuesArrive)
{
    device->WizardBuildOPCMap();
    TIDEComponentOPCServerEditorForm *editor = open();
    editor->actActivateAll->trigger();
    for (int i = 0; i < defaultItems()->Count(); ++i)
        EXPECT_TRUE(defaultItems()->GetItem(i)->Active());

    editor->acConnect->trigger();
    ASSERT_TRUE(device->GetActive());
    const OPCServerTreeModel *m = editor->tree()->treeModel();
    const QModelIndex quality = itemRow(m, 0, 0, OPCServerTreeModel::QualityColumn);
    // Waits for the first round of values; "good" in the quality column shows they reached the
    // tree.
    EXPECT_TRUE(qtest::waitUntil([&] { return m->cellText(quality) == "good"; }))
        << "the first round's values show in the tree";

    editor->acDeactivateAll->trigger();
    for (int i = 0; i < defaultItems()->Count(); ++i)
        EXPECT_FALSE(defaultItems()->GetItem(i)->Active());
}

TEST_F(DeviceItemsForm, DoubleClickOnTheActiveCellTogglesTheItem)
{
    device->WizardBuildOPCMap();
    TIDEComponentOPCServerEditorForm *editor = open();
    OPCServerTreeView::TZELOPCServerTree *tree = editor->tree();
    const OPCServerTreeModel *m = tree->treeModel();
    const QModelIndex cell = itemRow(m, 0, 0, OPCServerTreeModel::ActiveColumn);
    // Emitted as the view does on a double-click; switching the item on also drops the italic
    // font.
    emit tree->doubleClicked(cell);
    EXPECT_TRUE(defaultItems()->GetItem(0)->Active());
    EXPECT_FALSE(m->data(itemRow(m, 0, 0), Qt::FontRole).value<QFont>().italic());
    emit tree->doubleClicked(cell);
    EXPECT_FALSE(defaultItems()->GetItem(0)->Active());

    // The same cell of a group or of the server row does nothing.
    tree->cellDoubleClicked(groupRow(m, 0).siblingAtColumn(OPCServerTreeModel::ActiveColumn));
    tree->cellDoubleClicked(serverRow(m).siblingAtColumn(OPCServerTreeModel::ActiveColumn));
    EXPECT_FALSE(defaultItems()->GetItem(0)->Active());
}

// One group dialog session: the name and rate typed, OK or Cancel, and the group's name, rate and
// error count expected afterwards.
struct GroupEdit
{
    const char *name;
    // Kept as text so a value that does not convert can be typed.
    const char *rate;
    bool ok;
    const char *expectedName;
    int expectedRate;
    // True when exactly one error is expected.
    bool error;
};

// Lets gtest print a case as name/rate and ok or cancel.
void PrintTo(const GroupEdit &e, std::ostream *os)
{
    *os << e.name << "/" << e.rate << (e.ok ? " ok" : " cancel");
}

class GroupForm : public DeviceItemsForm, public ::testing::WithParamInterface<GroupEdit>
{};

TEST_P(GroupForm, EditsTheGroupAsConfirmed)
{
    const GroupEdit edit = GetParam();
    device->WizardBuildOPCMap();
    TMyOPCGroup *group = device->OPCGroups()->GetItem(0);
    // Set to 1000 so the dialog's prefilled rate can be checked.
    group->SetUpdateRate(1000);
    TIDEComponentOPCServerEditorForm *editor = open();
    const OPCServerTreeModel *m = editor->tree()->treeModel();

    // Runs inside the group dialog's modal loop, started by the double-click below.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TGroupEditorForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->NewGroupName(), "default");
        EXPECT_EQ(dialog->edGroupRate->text(), "1000");
        dialog->edGroupName->setText(QString::fromLatin1(edit.name));
        dialog->edGroupRate->setText(QString::fromLatin1(edit.rate));
        edit.ok ? dialog->accept() : dialog->reject();
    });
    editor->tree()->cellDoubleClicked(groupRow(m, 0));

    EXPECT_EQ(group->Name(), QString::fromLatin1(edit.expectedName));
    EXPECT_EQ(group->UpdateRate(), edit.expectedRate);
    // Only the rate that fails to convert gives an error.
    EXPECT_EQ(errors.size(), edit.error ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, GroupForm,
    ::testing::Values(GroupEdit{"fast", "500", true, "fast", 500, false},
                      GroupEdit{"fast", "500", false, "default", 1000, false},
                      // The name is applied before the rate fails to convert.
                      GroupEdit{"fast", "5x0", true, "fast", 1000, true}));

TEST_F(DeviceItemsForm, ClosingDisconnectsAndMarksTheDesignChanged)
{
    TIDEComponentOPCServerEditorForm *editor = open();
    editor->acConnect->trigger();
    ASSERT_TRUE(device->GetActive());
    // Only closing the form, not connecting, marks the design changed.
    EXPECT_FALSE(file->Modified);
    editor->close();
    QApplication::processEvents();
    EXPECT_FALSE(device->GetActive());
    EXPECT_TRUE(file->Modified);
    // While open, the form takes the server's data-change callback; after closing, what was there
    // before, none for this device, is back.
    EXPECT_FALSE(device->GetOPCServer()->OnMyDatachange()) << "the listener it found is back";
}

TEST_F(DeviceItemsForm, ADeviceFreedWhileItsFormIsOpenClosesTheForm)
{
    device->WizardBuildOPCMap();
    TIDEComponentOPCServerEditorForm *editor = open();
    editor->actActivateAll->trigger();
    editor->acConnect->trigger();
    // The guard becomes null once the form is deleted, which is how the close is observed.
    QPointer<TIDEComponentOPCServerEditorForm> guard(editor);
    device->free();
    // Nulled so nothing later in the test touches the freed device.
    device = nullptr;
    EXPECT_TRUE(qtest::waitUntil([&] { return guard.isNull(); }));
}

TEST_F(DeviceItemsForm, TwoFormsOnOneDeviceCloseInEitherOrderAndRoundsStillArrive)
{
    device->WizardBuildOPCMap();
    // Both orders: closing the first-opened form first, then the second-opened first.
    for (bool firstOpenedClosesFirst : {true, false}) {
        SCOPED_TRACE(firstOpenedClosesFirst);
        ASSERT_TRUE(doubleClick(device));
        auto *first = topLevel<TIDEComponentOPCServerEditorForm>();
        ASSERT_TRUE(doubleClick(device));
        TIDEComponentOPCServerEditorForm *second = nullptr;
        // Any visible items form other than first is the second one.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *f = qobject_cast<TIDEComponentOPCServerEditorForm *>(w); f && f != first)
                second = f;
        }
        ASSERT_NE(second, nullptr);

        (firstOpenedClosesFirst ? first : second)->close();
        QApplication::processEvents();
        TMyOPCItemList round;
        // A round holding the first item, sent as the server would after an update.
        round.Add(defaultItems()->GetItem(0));
        device->GetOPCServer()->DataChange(device, round); // must not reach a closed tree
        (firstOpenedClosesFirst ? second : first)->close();
        QApplication::processEvents();
        // With both forms closed, a round and the callback, if one is still set, must run without
        // reaching either form.
        device->GetOPCServer()->DataChange(device, round);
        if (auto f = device->GetOPCServer()->OnMyDatachange())
            f(device, round);
    }
}

TEST_F(DeviceItemsForm, ADeviceThatRefusesEditingGetsNoFormButSaysWhy)
{
    auto *board = platform::createComponent<AddressedDevice>(form);
    // The double-click still counts as handled even though no form opens.
    EXPECT_TRUE(doubleClick(board));
    EXPECT_EQ(topLevel<TIDEComponentOPCServerEditorForm>(), nullptr);
    EXPECT_EQ(errors, QStringList{"Not ip configured"});
    board->address = QStringLiteral("192.168.1.20");
    EXPECT_TRUE(doubleClick(board));
    EXPECT_NE(topLevel<TIDEComponentOPCServerEditorForm>(), nullptr);
    // The second, allowed double-click adds no error.
    EXPECT_EQ(errors.size(), 1);
}

// One kind of device that cannot reach its peer: how to make it on a given port, and the start of
// the error it must give.
struct Unreachable
{
    const char *what;
    std::function<platform::Component *(platform::Component *form, int freePort)> make;
    std::function<QString(int freePort)> said; // the start of what the user is told
};

void PrintTo(const Unreachable &u, std::ostream *os)
{
    *os << u.what;
}

class UnreachableDevice : public DeviceItemsForm, public ::testing::WithParamInterface<Unreachable>
{};

// Each kind of device that cannot reach its peer says so in the same way, on "Connect to
// device" and on "Get items from device", and its items are not replaced by an empty group.
TEST_P(UnreachableDevice, SaysWhyAndKeepsItsItems)
{
    const Unreachable &u = GetParam();
    // A port picked by the broker helper, passed to devices that connect over the network.
    const int port = qtest::MosquittoBroker::freePort();
    platform::Component *board = u.make(form, port);
    // The device's items are reached through its dispatcher interface; each device kind must offer
    // it.
    auto *dispatcher = platform::supports<IZELCustomOPCDispatcher>(board->object());
    ASSERT_NE(dispatcher, nullptr);
    // Items as a stored form brings them.
    dispatcher->GetOPCGroups()
        ->Add(QStringLiteral("G1"))
        ->OPCItems()
        ->AddItem(QStringLiteral("x"), false);

    ASSERT_TRUE(doubleClick(board));
    auto *editor = topLevel<TIDEComponentOPCServerEditorForm>();
    ASSERT_NE(editor, nullptr);
    // Get items must fail with exactly one error and leave those items in place.
    ASSERT_TRUE(qtest::clickToolButton(editor->actOPCWizard));
    ASSERT_EQ(errors.size(), 1);
    const QString said = u.said(port);
    EXPECT_TRUE(errors[0].startsWith(said))
        << errors[0].toStdString() << " / " << said.toStdString();
    EXPECT_TRUE(questions.isEmpty()) << "nothing is replaced, so nothing is asked";
    ASSERT_EQ(dispatcher->GroupCount(), 1);
    EXPECT_EQ(dispatcher->GetOPCGroups()->GetItem(0)->Name(), "G1");
    EXPECT_EQ(dispatcher->GetOPCGroups()->GetItem(0)->OPCItems()->Count(), 1);
    // The same message shows in the form's status bar.
    EXPECT_EQ(editor->findChild<QStatusBar *>()->currentMessage(), errors[0]);
    qtest::saveShot(editor, (QByteArray("device_items_unreachable_") + u.what).constData());

    // If the failed wizard left the device unconnected, Connect must fail with the same message
    // start.
    if (!editor->acConnect->isChecked()) {
        ASSERT_TRUE(qtest::clickToolButton(editor->acConnect));
        ASSERT_EQ(errors.size(), 2);
        EXPECT_TRUE(errors[1].startsWith(said)) << errors[1].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices,
    UnreachableDevice,
    ::testing::Values(
        Unreachable{"serial_port_missing",
                    [](platform::Component *form, int) -> platform::Component * {
                        auto *d = platform::createComponent<TMySerialArduino>(form);
                        d->setName(QStringLiteral("Serial1"));
                        d->SetPort(QStringLiteral("/dev/quenvaris-no-such-port"));
                        return d;
                    },
                    [](int) {
                        return QStringLiteral("Serial1 port /dev/quenvaris-no-such-port: ");
                    }},
        Unreachable{"arduino_opc_server",
                    [](platform::Component *form, int) -> platform::Component * {
                        auto *d = platform::createComponent<TMyArduinoOPCServer>(form);
                        d->setName(QStringLiteral("OPC1"));
                        return d;
                    },
                    [](int) {
                        return QStringLiteral("OPC1 opc server ArduinoOPCServer.1 not found");
                    }},
        Unreachable{"yun_without_peer",
                    [](platform::Component *form, int port) -> platform::Component * {
                        auto *d = platform::createComponent<TMyArduinoYun>(form);
                        d->setName(QStringLiteral("Yun1"));
                        d->SetServerIP(QStringLiteral("127.0.0.1"));
                        d->SetPort(QString::number(port));
                        return d;
                    },
                    [](int) { return QStringLiteral("Yun1 server 127.0.0.1: "); }},
        Unreachable{"modbus_without_server",
                    [](platform::Component *form, int port) -> platform::Component * {
                        auto *d = platform::createComponent<TMyArduinoEthernetModBus>(form);
                        d->setName(QStringLiteral("Modbus1"));
                        d->SetHost(QStringLiteral("127.0.0.1"));
                        d->SetPort(ushort(port));
                        return d;
                    },
                    [](int port) {
                        return QStringLiteral("Cannot connect to 127.0.0.1:%1: ").arg(port);
                    }}));

// Double-clicking a Yun with no address gives the same refusal as AddressedDevice, and no form.
TEST_F(DeviceItemsForm, AYunWithoutAnAddressSaysSoOnADoubleClick)
{
    auto *yun = platform::createComponent<TMyArduinoYun>(form);
    EXPECT_TRUE(doubleClick(yun));
    EXPECT_EQ(topLevel<TIDEComponentOPCServerEditorForm>(), nullptr);
    EXPECT_EQ(errors, QStringList{"Not ip configured"});
}

// One entry the group dialog must refuse: the name, the rate and the exact error.
struct GroupRefusal
{
    const char *name;
    const char *rate;
    const char *said;
};

// The group form refuses what a group cannot be, says why, and stays open with what was typed.
TEST_F(DeviceItemsForm, TheGroupFormRefusesAnEmptyTakenOrNegativeEntryAndStaysOpen)
{
    device->WizardBuildOPCMap();
    // A second group named "fast" makes that name taken for the first group.
    device->OPCGroups()->Add(QStringLiteral("fast"));
    TIDEComponentOPCServerEditorForm *editor = open();
    const OPCServerTreeModel *m = editor->tree()->treeModel();
    // A whitespace-only name, a taken name and a negative rate.
    const GroupRefusal cases[] = {
        {"   ", "1000", "A group needs a name."},
        {"fast", "1000", "The device already has a group \"fast\"."},
        {"slow", "-5", "The update rate cannot be negative: -5."},
    };
    for (const GroupRefusal &c : cases) {
        SCOPED_TRACE(c.said);
        errors.clear();
        bool stayedOpen = false;
        QString keptName;
        qtest::onModal([&](QWidget *dialog) {
            auto *form = static_cast<TGroupEditorForm *>(dialog);
            // Wide enough for its caption, which the title bar shows with the program's name.
            const QString caption = form->windowTitle() + QStringLiteral(" — Quenvaris Studio");
            // The dialog must be at least 100 pixels wider than the caption with the program's
            // name.
            EXPECT_GT(form->width(), QFontMetrics(form->font()).horizontalAdvance(caption) + 100);
            qtest::retype(form->edGroupName, QString::fromLatin1(c.name));
            qtest::retype(form->edGroupRate, QString::fromLatin1(c.rate));
            // Button1 is OK; the form refuses and must stay open with the typed text.
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button1")),
                              Qt::LeftButton);
            stayedOpen = form->isVisible();
            keptName = form->edGroupName->text();
            qtest::saveShot(form, "group_form_refused");
            // Button2 closes the dialog without applying, so the next case starts again from
            // "default" and 1000.
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button2")),
                              Qt::LeftButton);
        });
        qtest::doubleClickCell(editor->tree(), groupRow(m, 0));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(keptName, QString::fromLatin1(c.name)) << "what was typed stays";
        EXPECT_EQ(errors, QStringList{QString::fromLatin1(c.said)});
        // None of the refused entries may reach the group.
        EXPECT_EQ(device->OPCGroups()->GetItem(0)->Name(), "default");
        EXPECT_EQ(device->OPCGroups()->GetItem(0)->UpdateRate(), 1000);
    }
}

// One refused broker connection: TLS on either side, the device's password, the error's start and
// whether the settings can be put right.
struct BrokerAttempt
{
    const char *what;
    bool tlsBroker;
    bool useSSL;
    const char *password; // the device's; the broker with a password wants "secret"
    const char *said;     // the start of what the user is told, "%1" the broker's port
    bool mended;          // the settings can be put right and then it connects
};

void PrintTo(const BrokerAttempt &a, std::ostream *os)
{
    *os << a.what;
}

class MqttConnection : public DeviceItemsForm, public ::testing::WithParamInterface<BrokerAttempt>
{
protected:
    void SetUp() override
    {
        DeviceItemsForm::SetUp();
        // Points the secret store into the temporary directory; TearDown resets it after the base
        // teardown.
        setSecretFolderForTests(secrets.path());
    }
    void TearDown() override
    {
        DeviceItemsForm::TearDown();
        setSecretFolderForTests({});
    }
    qtest::TempDir secrets;
};

// A connection the broker or TLS refuses is said where the user looks; the form never shows a
// device that is not connected as connected, and a later connection clears the old error.
TEST_P(MqttConnection, AFailedConnectionIsSaidAndTheFormShowsTheRealState)
{
    const BrokerAttempt &a = GetParam();
    qtest::MosquittoBroker::Options options;
    options.tls = a.tlsBroker;
    // The broker asks for a user and password only in cases where the device has a password.
    if (a.password) {
        options.user = QStringLiteral("alice");
        options.password = QStringLiteral("secret");
    }
    qtest::MosquittoBroker broker(options);
    auto *mqtt = platform::createComponent<TMyMQTTDevice>(form);
    mqtt->setName(QStringLiteral("Mqtt1"));
    mqtt->SetBrokerHostName(QStringLiteral("127.0.0.1"));
    mqtt->SetBrokerPort(broker.port());
    mqtt->SetUseSSL(a.useSSL);
    if (a.password) {
        mqtt->SetUserName(QStringLiteral("alice"));
        mqtt->SetPassword(QString::fromLatin1(a.password));
    }
    ASSERT_TRUE(doubleClick(mqtt));
    auto *editor = topLevel<TIDEComponentOPCServerEditorForm>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(qtest::clickToolButton(editor->acConnect));
    // Connecting is waited on for up to 15 seconds, until an error arrives.
    ASSERT_TRUE(qtest::waitUntil([&] { return !errors.isEmpty(); }, 15000))
        << "the failure is said";
    QString said = QString::fromLatin1(a.said);
    // The broker's port is only known at run time, so it replaces "%1" here.
    if (said.contains(QLatin1String("%1")))
        said = said.arg(broker.port());
    EXPECT_TRUE(errors[0].startsWith(said)) << errors[0].toStdString();
    EXPECT_EQ(editor->statusBar()->currentMessage(), errors[0]);
    // Actions are refreshed by hand, and Connect must then show the device as not connected.
    editor->updateActions();
    EXPECT_FALSE(editor->acConnect->isChecked());
    EXPECT_EQ(editor->acConnect->text(), "Connect to device");
    qtest::saveShot(editor, (QByteArray("device_items_mqtt_") + a.what).constData());
    // Unmended cases end here, since those settings cannot be put right.
    if (!a.mended)
        return;

    // Plain connection and the password the broker wants, after which Connect must succeed.
    mqtt->SetUseSSL(false);
    mqtt->SetPassword(QStringLiteral("secret"));
    ASSERT_TRUE(qtest::clickToolButton(editor->acConnect));
    ASSERT_TRUE(qtest::waitUntil([&] { return editor->acConnect->isChecked(); }, 15000));
    EXPECT_EQ(editor->acConnect->text(), "Disconnect from device");
    EXPECT_EQ(editor->statusBar()->currentMessage(), "Connected") << "the old error is gone";
    // Only the first failure was reported; the mended connection adds no error.
    EXPECT_EQ(errors.size(), 1);
}

// Each case is named after its what field, which also names its screenshot.
INSTANTIATE_TEST_SUITE_P(
    Brokers,
    MqttConnection,
    ::testing::Values(
        BrokerAttempt{"tls_to_a_plain_broker", false, true, nullptr,
                      "Cannot connect to the broker 127.0.0.1:%1: ", true},
        BrokerAttempt{"tls_with_a_self_signed_certificate", true, true, nullptr,
                      "Cannot connect to the broker 127.0.0.1:%1: ", false},
        BrokerAttempt{"wrong_password", false, false, "wrong", "Connection refused: ", true}),
    [](const auto &info) { return std::string(info.param.what); });

} // namespace

#include "device_items_form_test.moc"
