/*
 * Checks the MQTT property editors end to end: which editor the registry returns for a class and
 * property name, how the topics editor takes, refuses or discards lines, how its discovery lists
 * topics from a live Mosquitto broker or reports one it cannot reach, and how the broker editor
 * fills host and port. A test that goes through an editor's Execute first hands onModal the
 * actions to perform on the modal form. It then runs the editor through Editing, so the form is
 * driven and closed while Execute waits. SaidErrors redirects the editors' error hook into a list,
 * so refused input can be checked by its message.
 */
#include "MosquittoBroker.h"
#include "UserActions.h"
#include "support/GatedDevice.h"
#include "support/Waiting.h"

#include "runtime/component/PropertyEditors.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/editors/EditorMessages.h"
#include "runtime/editors/MQTTBrokerForm.h"
#include "runtime/editors/MQTTPropertyEditors.h"
#include "runtime/editors/MQTTTopicsForm.h"

#include "support/FakeRunContext.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// A subclass with no registration of its own, used to show that the registry does not fall back to
// a parent class's editor.
class TDerivedMQTTDevice : public TMyMQTTDevice
{
    Q_OBJECT
public:
    // Q_INVOKABLE makes the default constructor callable through the meta-object system.
    Q_INVOKABLE TDerivedMQTTDevice() = default;
};

template<class T>
T *child(QWidget *form, const char *name)
{
    // Searches every descendant of the form by object name.
    T *found = form->findChild<T *>(QString::fromLatin1(name));
    // A miss is recorded as a test failure naming the widget, and the null pointer is still
    // returned to the caller.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

using qtest::onModal;

// The editors' error messages go to a list while it lives.
class SaidErrors
{
public:
    // Keeps the current error hook and installs one that appends each message. The lambda holds a
    // reference, so the list must outlive this object, which the tests ensure by declaring the
    // list first.
    explicit SaidErrors(QStringList &errors)
        : m_saved(EditorMessages::error())
    {
        EditorMessages::error() = [&errors](QWidget *, const QString &text) { errors << text; };
    }
    // Putting the saved hook back stops later tests from writing into a list that no longer
    // exists.
    ~SaidErrors() { EditorMessages::error() = m_saved; }

private:
    EditorMessages::Error m_saved;
};

// Types the lines into the edit as a user does, one Return after each.
void typeLines(QPlainTextEdit *edit, const QStringList &lines)
{
    // Selecting all and deleting first drops whatever the edit held, so typed lines never join the
    // old text. Every line, the last one included, then ends with Return.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QString &line : lines) {
        QTest::keyClicks(edit, line);
        QTest::keyClick(edit, Qt::Key_Return);
    }
}

using qtest::saveShot;

TEST(MqttEditorRegistry, AnswersByExactClassAndNameWithRegardToCase)
{
    registerMQTTPropertyEditors();
    const QMetaObject *broker = &TMQTBrokerHostNamePropertyEditor::staticMetaObject;
    const QMetaObject *topics = &TMQTTopicsPropertyEditor::staticMetaObject;
    // Each row is a lookup and the editor expected. The name must match exactly, case included. An
    // empty name finds the editor for both TMyMQTTDevice and TMQTTTopics, while the name "Topics"
    // on TMQTTTopics finds nothing. A subclass of TMyMQTTDevice gets nothing, so registrations are
    // not inherited.
    const struct
    {
        const QMetaObject *cls;
        const char *name;
        const QMetaObject *expected;
    } cases[] = {
        {&TMyMQTTDevice::staticMetaObject, "BrokerHostName", broker},
        {&TMyMQTTDevice::staticMetaObject, "brokerhostname", nullptr},
        {&TMyMQTTDevice::staticMetaObject, "", broker},
        {&TMQTTTopics::staticMetaObject, "", topics},
        {&TMQTTTopics::staticMetaObject, "Topics", nullptr},
        {&TDerivedMQTTDevice::staticMetaObject, "BrokerHostName", nullptr},
    };
    // The streamed class and name identify the failing row.
    for (const auto &c : cases)
        EXPECT_EQ(GetPropertyEditor(c.cls, QString::fromLatin1(c.name)), c.expected)
            << c.cls->className() << " " << c.name;
}

// Owns a fresh device with no owner for each test and frees it at the end. The fake run context is
// declared first, so it exists before the device is created and is destroyed only after the device
// is freed.
struct Editing
{
    qtest::FakeRunContext engine;
    TMyMQTTDevice *device = platform::createComponent<TMyMQTTDevice>(nullptr);
    ~Editing() { device->free(); }

    // Runs one editor of the given type on the device with an empty property name and returns what
    // Execute reports. The editor lives only for this call.
    template<class Editor>
    bool execute()
    {
        Editor editor;
        editor.setEdited(device, QString());
        return editor.Execute();
    }
};

TEST(MqttTopicsEditor, OkReplacesTheLinesAndCancelLeavesThemEvenAfterEditing)
{
    Editing e;
    e.device->SetTopics({QStringLiteral("a/1"), QStringLiteral("b/2")});
    // Cancel runs before OK, so the Cancel pass is checked against the original two lines and the
    // OK pass then shows the replacement. In the other order, Cancel would be checked against
    // lines that were already replaced.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        onModal([ok](QWidget *form) {
            // No broker: the lines can be edited, discovery cannot start.
            EXPECT_FALSE(child<QPushButton>(form, "Button1")->isEnabled());
            EXPECT_EQ(form->windowTitle(), QStringLiteral("MQTT Topics Editor"));
            EXPECT_EQ(child<QLabel>(form, "lblCount")->text(),
                      QStringLiteral("2 topic / 0 available"));
            // The trailing newline leaves an empty last line, which is not taken as a topic, so OK
            // yields just c/3 and d/#.
            child<QPlainTextEdit>(form, "redStrings")->setPlainText(QStringLiteral("c/3\nd/#\n"));
            child<QPushButton>(form, ok ? "btnOK" : "btnCancel")->click();
        });
        EXPECT_EQ(e.execute<TMQTTopicsPropertyEditor>(), ok);
        EXPECT_EQ(e.device->Topics()->Strings(),
                  ok ? QStringList({QStringLiteral("c/3"), QStringLiteral("d/#")})
                     : QStringList({QStringLiteral("a/1"), QStringLiteral("b/2")}));
    }
    // An editor pointed at an object that is not an MQTT device reports no change.
    TMQTTopicsPropertyEditor other;
    QObject notADevice;
    other.setEdited(&notADevice, QString());
    EXPECT_FALSE(other.Execute());
}

// One typed input and the outcome expected for it.
struct TopicLines
{
    QStringList typed;
    QStringList taken; // the device's lines after OK; empty: OK is refused
    const char *said;  // the start of the message, when refused
};

TEST(MqttTopicsEditor, OkTakesOnlyDistinctValidTopicsAndSaysWhatIsWrongOtherwise)
{
    const TopicLines cases[] = {
        {{"  sensors/temp  ", "", "   ", "sensors/hum"}, {"sensors/temp", "sensors/hum"}, ""},
        {{"a/1", "b/2", " a/1"}, {}, "The topic \"a/1\" is listed twice, on lines 1 and 3."},
        {{"a/#/b"}, {}, "The topic \"a/#/b\" has a \"#\""},
        {{"a/b+"}, {}, "The topic \"a/b+\" has a \"+\""},
        {{"Case/1", "case/1", "x/+/y", "x/#"}, {"Case/1", "case/1", "x/+/y", "x/#"}, ""},
    };
    for (const TopicLines &c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        Editing e;
        e.device->SetTopics({QStringLiteral("old/1")});
        QStringList errors;
        const SaidErrors said(errors);
        bool refusedAndOpen = false;
        onModal([&](QWidget *form) {
            typeLines(child<QPlainTextEdit>(form, "redStrings"), c.typed);
            QTest::mouseClick(child<QPushButton>(form, "btnOK"), Qt::LeftButton);
            // A form still visible after OK means OK was refused. Cancel then closes it so that
            // Execute can return.
            refusedAndOpen = form->isVisible();
            if (refusedAndOpen) {
                saveShot(form, "mqtt_topics_refused");
                QTest::mouseClick(child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
            }
        });
        const bool changed = e.execute<TMQTTopicsPropertyEditor>();
        if (c.taken.isEmpty()) {
            EXPECT_TRUE(refusedAndOpen);
            EXPECT_FALSE(changed);
            EXPECT_EQ(e.device->Topics()->Strings(), QStringList{"old/1"}) << "nothing replaced";
            // Exactly one message per refusal. Only its start is compared, because the "#" and "+"
            // messages go on past the text given.
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().startsWith(QString::fromLatin1(c.said)))
                << errors.front().toStdString();
        } else {
            EXPECT_TRUE(changed);
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(e.device->Topics()->Strings(), c.taken);
        }
    }
}

TEST(MqttTopicsEditor, DiscoveryListsEachTopicOnceSortedAndCopiesThemIntoTheLines)
{
    qtest::FakeRunContext engine;
    qtest::MosquittoBroker broker;
    auto *device = platform::createComponent<TMyMQTTDevice>(nullptr);
    device->SetBrokerHostName(QStringLiteral("127.0.0.1"));
    device->SetBrokerPort(broker.port());
    {
        // The form lives in its own block, so it is destroyed before the device it was given is
        // freed.
        TfrmMQTTTopics form(device);
        // One line of the form's own, so the first number in the count label starts at 1.
        form.setStrings({QStringLiteral("mine")});
        form.show();
        auto *discover = child<QPushButton>(&form, "Button1");
        auto *found = child<QListWidget>(&form, "lstb_filter_topics");
        auto *count = child<QLabel>(&form, "lblCount");
        ASSERT_TRUE(discover->isEnabled());
        discover->click();
        // The button's text changing to "Connected..." marks the discovery client as connected.
        ASSERT_TRUE(qtest::waitUntil(
            [&] { return discover->text() == QLatin1String("Connected..."); }));
        // The subscription is in place once a message published after it arrives.
        ASSERT_TRUE(qtest::waitUntil([&] {
            // Publishing again on every poll covers messages sent before the subscription took
            // effect.
            broker.publish(QStringLiteral("b/2"), QStringLiteral("x"));
            return found->count() == 1;
        }));
        // One publisher after the other: the last one listed means all were delivered.
        for (const char *topic : {"a/1", "a/1", "A/1", "b/2", "z/last"})
            broker.publish(QString::fromLatin1(topic), QStringLiteral("x"));
        ASSERT_TRUE(qtest::waitUntil([&] {
            return !found->findItems(QStringLiteral("z/last"), Qt::MatchExactly).isEmpty();
        }));
        QStringList listed;
        for (int i = 0; i < found->count(); ++i)
            listed << found->item(i)->text();
        // Each topic appears once even though a/1 was published twice, ordered by character code
        // so A/1 comes before a/1. The b/2 from the wait above is not repeated.
        EXPECT_EQ(listed, QStringList({"A/1", "a/1", "b/2", "z/last"}));
        // The 1 is the form's own line, and the 4 is the number of distinct topics found.
        EXPECT_EQ(count->text(), QStringLiteral("1 topic / 4 available"));
        saveShot(&form, "mqtt_topics_editor");

        // Copied twice, each topic is still one line: two lines would be two items of one id.
        auto *copy = child<QPushButton>(&form, "Button3");
        QTest::mouseClick(copy, Qt::LeftButton);
        QTest::mouseClick(copy, Qt::LeftButton);
        EXPECT_EQ(form.Strings(), QStringList({"mine", "A/1", "a/1", "b/2", "z/last"}));
        // Button2 empties only the discovered list. The label still counts the five lines, "mine"
        // plus the four copied.
        child<QPushButton>(&form, "Button2")->click();
        EXPECT_EQ(found->count(), 0);
        EXPECT_EQ(count->text(), QStringLiteral("5 topic / 4 available")); // not refreshed
        child<QPushButton>(&form, "btnClear")->click();
        EXPECT_EQ(count->text(), QStringLiteral("0 topic / 0 available"));
        // Rejecting the form is expected to end discovery, leaving the client not connected.
        form.reject();
        EXPECT_EQ(form.discoveryClient()->ConnectionStatus(), csNotConnected);
    }
    device->free();
}

TEST(MqttTopicsEditor, AnUnreachableBrokerIsSaidAndDiscoveryCanBeTriedAgain)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<TMyMQTTDevice>(nullptr);
    device->SetBrokerHostName(QStringLiteral("127.0.0.1"));
    // freePort gives a port that nothing is listening on, so the connection attempt fails.
    device->SetBrokerPort(qtest::MosquittoBroker::freePort());
    TfrmMQTTTopics form(device);
    form.show();
    auto *discover = child<QPushButton>(&form, "Button1");
    discover->click();
    // The error box is looked up by object name right after the click, so it must already exist by
    // then. After it is closed, the button is back to its idle text and discovery can be started
    // again.
    auto *error = form.findChild<QMessageBox *>(QStringLiteral("discoveryError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Cannot connect to the broker")))
        << error->text().toStdString();
    error->close();
    EXPECT_EQ(discover->text(), QStringLiteral("Auto discovery MQTT topics"));
    EXPECT_EQ(form.discoveryClient()->ConnectionStatus(), csNotConnected);
    form.reject();
    device->free();
}

void doubleClick(QWidget *widget)
{
    // Builds a double-click at the widget's centre, with matching local and global positions, and
    // delivers it synchronously with sendEvent instead of through the event queue.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(MqttBrokerEditor, APresetFillsHostAndPortAndADoubleClickClosesWithOk)
{
    Editing e;
    e.device->SetBrokerHostName(QStringLiteral("old.example"));
    e.device->SetBrokerPort(1999);
    onModal([](QWidget *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("MQTT Broker property editor"));
        auto *host = child<QLineEdit>(form, "lbledHostName");
        auto *port = child<QLineEdit>(form, "lbledPort");
        EXPECT_EQ(host->text(), QStringLiteral("old.example"));
        EXPECT_EQ(port->text(), QStringLiteral("1999"));
        auto *broker = static_cast<TMQTTBrokerHostNamePropertyEditorForm *>(form);
        broker->preset(1)->click();
        EXPECT_EQ(host->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(port->text(), QStringLiteral("1883"));
        saveShot(form, "mqtt_broker_editor");
        // Double-clicking preset 0 both applies it and closes the form with OK, so Execute returns
        // true and the device gets localhost and 1883.
        doubleClick(broker->preset(0));
    });
    EXPECT_TRUE(e.execute<TMQTBrokerHostNamePropertyEditor>());
    EXPECT_EQ(e.device->BrokerHostName(), QStringLiteral("localhost"));
    EXPECT_EQ(e.device->BrokerPort(), 1883);
    // Presets are brokers of this machine only.
    for (const QString &host : TMQTTBrokerHostNamePropertyEditorForm::presetHosts())
        EXPECT_TRUE(host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1"));
}

TEST(MqttBrokerEditor, APortOfLettersKeepsTheHostAndIsSaidAndCancelChangesNothing)
{
    Editing e;
    QStringList errors;
    const SaidErrors said(errors);
    e.device->SetBrokerHostName(QStringLiteral("before"));
    onModal([](QWidget *form) {
        qtest::retype(child<QLineEdit>(form, "lbledHostName"), QStringLiteral("broker.lan"));
        qtest::retype(child<QLineEdit>(form, "lbledPort"), QStringLiteral("abc"));
        saveShot(form, "mqtt_broker_port_of_letters");
        // Button1 is this form's OK. Execute still returns true and the host is taken, while the
        // port that is not a number is reported once and the device's port ends at 1883.
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
    });
    EXPECT_TRUE(e.execute<TMQTBrokerHostNamePropertyEditor>());
    EXPECT_EQ(e.device->BrokerHostName(), QStringLiteral("broker.lan"));
    EXPECT_EQ(e.device->BrokerPort(), 1883);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), QStringLiteral("'abc' is not a valid port number"));

    onModal([](QWidget *form) {
        child<QLineEdit>(form, "lbledHostName")->setText(QStringLiteral("after"));
        // Button2 cancels, so the host typed in this round is dropped and no further message is
        // raised.
        child<QPushButton>(form, "Button2")->click();
    });
    EXPECT_FALSE(e.execute<TMQTBrokerHostNamePropertyEditor>());
    EXPECT_EQ(e.device->BrokerHostName(), QStringLiteral("broker.lan"));
    EXPECT_EQ(errors.size(), 1);
}

} // namespace

#include "mqtt_editors_test.moc"
