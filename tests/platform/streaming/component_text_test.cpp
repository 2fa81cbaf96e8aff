/*
 * Checks that writeComponentText and readComponentRoot agree: written text reads back to equal
 * values and is then written again unchanged. The fixture registers the classes, clears the loaded
 * log and records every root it makes or loads. TearDown frees those roots, so a failed
 * expectation leaks nothing. DeviceRoundTrip sets one kind of value on a device, compares the
 * exact text, reads it back, checks the value and writes again. The other tests cover a full form,
 * the order components are written in, values left out, reading into an existing root, other
 * spellings and numbered root names.
 */
#include "TestComponents.h"

#include "platform/core/ClassRegistry.h"
#include "platform/streaming/ComponentText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::platform;
using namespace streamtest;

namespace {

// Frees the roots a test made, also when an expectation fails half-way.
class ComponentText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestClasses();
        loadedLog().clear();
    }
    void TearDown() override
    {
        // Frees the newest root first, the reverse of the order the roots were recorded in.
        for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
            (*it)->free();
    }
    template<class T = TTestForm>
    T *newRoot(const QString &name)
    {
        auto *root = createComponent<T>(nullptr);
        root->setName(name);
        m_roots.push_back(root);
        return root;
    }
    Component *load(const QString &text)
    {
        // Loaded roots have no owner and report errors as Unit1.form. They go on the same list so
        // TearDown frees them too.
        Component *root = readComponentRoot(text, nullptr, "Unit1.form");
        m_roots.push_back(root);
        return root;
    }

private:
    std::vector<Component *> m_roots;
};

struct RoundTripCase
{
    const char *what;
    // set also gets the form, so a case can point a reference at another component on it.
    std::function<void(TTestDevice *, Component *form)> set;
    QStringList expectedLines; // the device's lines after GUIDSource
    // check runs on the device read back from the text, not on the one that was set.
    std::function<void(TTestDevice *)> check;
};

class DeviceRoundTrip : public ComponentText, public ::testing::WithParamInterface<RoundTripCase>
{};

TEST_P(DeviceRoundTrip, WritesTheValueReadsItBackAndWritesTheSameText)
{
    const RoundTripCase &c = GetParam();
    auto *form = newRoot("Form1");
    // Inst1 is created before Dev1, so its header comes first.
    auto *inst = createComponent<TTestInstallation>(form);
    inst->setName("Inst1");
    auto *device = createComponent<TTestDevice>(form);
    device->setName("Dev1");
    // Every device gets a GUIDSource, so each case's own lines follow GUIDSource = 12345.
    device->setGuidSource(12345);
    c.set(device, form);

    const QString text = writeComponentText(form);
    // ClientHeight = 0 is written for this form even unchanged, so it belongs to the fixed head of
    // the expected text.
    QStringList expected{"object Form1: TTestForm", "  ClientHeight = 0",
                         "  object Inst1: TTestInstallation",
                         "  end", "  object Dev1: TTestDevice", "    GUIDSource = 12345"};
    expected += c.expectedLines;
    expected += QStringList{"  end", "end"};
    // formLines builds the exact text, line ends included, so any change in order, spacing or
    // quoting fails here.
    EXPECT_EQ(text, formLines(expected)) << c.what;

    Component *back = load(text);
    // qobject_cast gives null if the read made Dev1 of another class, and the ASSERT then stops
    // before check runs.
    auto *backDevice = qobject_cast<TTestDevice *>(back->findComponent("Dev1")->object());
    ASSERT_NE(backDevice, nullptr);
    EXPECT_EQ(backDevice->guidSource(), 12345);
    c.check(backDevice);
    // Writing the read-back form gives the same text again, so the read kept every value the
    // writer emits.
    EXPECT_EQ(writeComponentText(back), text) << c.what;
}

// Written as 45352.5d: the day count before the point, and .5 for noon.
const QDateTime someNoon(QDate(2024, 3, 1), QTime(12, 0));
// Written as -1.25d: day -1 plus a quarter day for 06:00. The fraction still counts forward in
// time when the day is negative.
const QDateTime beforeDayZero(QDate(1899, 12, 29), QTime(6, 0));
// Longer than 64 characters, so it is written in two pieces, 64 x's and then the other 6, joined
// with +.
const QString x70(70, u'x');
// Stamp is written in every case, even at zero, so cases that don't set it still expect this line.
const QString stampZero = "    Stamp = 0.0d";
// The Groups collection is written even when empty, as <>.
const QString noGroups = "    OPCServer.Groups = <>";

// The expected lines fix the written order. Numbers and floats come before Stamp; Active, Mode,
// Options, Text, Lines and Data come between Stamp and Groups; Settings comes after Groups; then
// references; then event handlers; Left and Top are last. Float kinds carry a suffix: s for
// single, c for currency and d for dates. Currency keeps four decimals, so 12.34567 is written and
// read back as 12.3457. Secret is not stored, so it reads back empty.
INSTANTIATE_TEST_SUITE_P(
    Values,
    DeviceRoundTrip,
    ::testing::Values(
        RoundTripCase{"negative integer",
                      [](TTestDevice *d, Component *) { d->setRate(-7); },
                      {"    Rate = -7", stampZero, noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->rate(), -7); }},
        RoundTripCase{"64-bit integer",
                      [](TTestDevice *d, Component *) { d->setBig(-5000000000LL); },
                      {"    Big = -5000000000", stampZero, noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->big(), -5000000000LL); }},
        RoundTripCase{"double",
                      [](TTestDevice *d, Component *) { d->setRatio(0.1); },
                      {"    Ratio = 0.1", stampZero, noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->ratio(), 0.1); }},
        RoundTripCase{"single",
                      [](TTestDevice *d, Component *) { d->setGain(0.1f); },
                      {"    Gain = 0.1s", stampZero, noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->gain(), 0.1f); }},
        RoundTripCase{"currency keeps four decimals",
                      [](TTestDevice *d, Component *) { d->setPrice(12.34567); },
                      {"    Price = 12.3457c", stampZero, noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->price(), 12.3457); }},
        RoundTripCase{"date",
                      [](TTestDevice *d, Component *) { d->setStamp(someNoon); },
                      {"    Stamp = 45352.5d", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->stamp(), someNoon); }},
        RoundTripCase{"date before day zero",
                      [](TTestDevice *d, Component *) { d->setStamp(beforeDayZero); },
                      {"    Stamp = -1.25d", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->stamp(), beforeDayZero); }},
        RoundTripCase{"Boolean",
                      [](TTestDevice *d, Component *) { d->setActive(true); },
                      {stampZero, "    Active = True", noGroups},
                      [](TTestDevice *d) { EXPECT_TRUE(d->active()); }},
        RoundTripCase{"enumeration",
                      [](TTestDevice *d, Component *) { d->setMode(TTestDevice::mdAuto); },
                      {stampZero, "    Mode = mdAuto", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->mode(), TTestDevice::mdAuto); }},
        RoundTripCase{"set",
                      [](TTestDevice *d, Component *) {
                          // Two members go in brackets, opWrite before opLog, and read back to the
                          // same flags.
                          d->setOptions(TTestDevice::opWrite | TTestDevice::opLog);
                      },
                      {stampZero, "    Options = [opWrite, opLog]", noGroups},
                      [](TTestDevice *d) {
                          EXPECT_EQ(d->options(), TTestDevice::opWrite | TTestDevice::opLog);
                      }},
        RoundTripCase{"empty set differs from its default",
                      [](TTestDevice *d, Component *) { d->setOptions({}); },
                      {stampZero, "    Options = []", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->options(), TTestDevice::TOptions()); }},
        RoundTripCase{"quote and non-ASCII character",
                      [](TTestDevice *d, Component *) { d->setText(QString::fromUtf8("It's 5°C")); },
                      {stampZero, "    Text = 'It''s 5'#176'C'", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->text(), QString::fromUtf8("It's 5°C")); }},
        RoundTripCase{"line break",
                      [](TTestDevice *d, Component *) { d->setText("one\r\ntwo"); },
                      {stampZero, "    Text = 'one'#13#10'two'", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->text(), "one\r\ntwo"); }},
        RoundTripCase{"long string",
                      [](TTestDevice *d, Component *) { d->setText(x70); },
                      {stampZero,
                       "    Text = ",
                       "      '" + QString(64, u'x') + "' +",
                       "      'xxxxxx'",
                       noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->text(), x70); }},
        RoundTripCase{
            "string list",
            [](TTestDevice *d, Component *) {
                // The empty middle entry is kept as a '' line, so the list reads back with all
                // three entries.
                d->setLines({"a=1", "", "b"});
            },
            {stampZero, "    Lines.Strings = (", "      'a=1'", "      ''", "      'b')", noGroups},
            [](TTestDevice *d) {
                EXPECT_EQ(d->lines(), QStringList({"a=1", "", "b"}));
            }},
        RoundTripCase{"binary",
                      [](TTestDevice *d, Component *) { d->setData(QByteArray("\x01\xfe", 2)); },
                      {stampZero, "    Data = {", "      01FE}", noGroups},
                      [](TTestDevice *d) { EXPECT_EQ(d->data(), QByteArray("\x01\xfe", 2)); }},
        RoundTripCase{"not stored property",
                      [](TTestDevice *d, Component *) { d->setSecret("pw"); },
                      {stampZero, noGroups},
                      [](TTestDevice *d) { EXPECT_TRUE(d->secret().isEmpty()); }},
        RoundTripCase{"sub-component and collection",
                      [](TTestDevice *d, Component *) {
                          d->opcServer()->setUpdateRate(500);
                          // add returns the base item type, so the result is cast to TTestGroup to
                          // set its fields.
                          auto *g1 = static_cast<TTestGroup *>(d->opcServer()->groups()->add());
                          g1->setName("Group1");
                          g1->setRate(3);
                          // A second item left at its defaults is still written, as item directly
                          // followed by end.
                          d->opcServer()->groups()->add();
                      },
                      {stampZero,
                       "    OPCServer.UpdateRate = 500",
                       "    OPCServer.Groups = <",
                       "      item",
                       "        Name = 'Group1'",
                       "        Rate = 3",
                       "      end",
                       "      item",
                       "      end>"},
                      [](TTestDevice *d) {
                          EXPECT_EQ(d->opcServer()->updateRate(), 500);
                          // ASSERT stops before itemAs(0) if the two items were not both read
                          // back.
                          ASSERT_EQ(d->opcServer()->groups()->count(), 2);
                          auto *g1 = d->opcServer()->groups()->itemAs<TTestGroup>(0);
                          EXPECT_EQ(g1->name(), "Group1");
                          EXPECT_EQ(g1->rate(), 3);
                      }},
        RoundTripCase{"sub-object that is no component",
                      [](TTestDevice *d, Component *) {
                          // Settings is an object but not a component. Its properties are written
                          // with the Settings. prefix, after Groups.
                          d->settings()->setHost("plc");
                          d->settings()->setPort(502);
                      },
                      {stampZero, noGroups, "    Settings.Host = 'plc'", "    Settings.Port = 502"},
                      [](TTestDevice *d) {
                          EXPECT_EQ(d->settings()->host(), "plc");
                          EXPECT_EQ(d->settings()->port(), 502);
                      }},
        RoundTripCase{"references on the form, to itself and to a later component",
                      [](TTestDevice *d, Component *form) {
                          // Inst1 is on the same form, so the reference is written by its bare
                          // name.
                          d->setInstallation(qobject_cast<TTestInstallation *>(
                              form->findComponent("Inst1")->object()));
                          // A device pointing at itself is written as Partner = Dev1 and resolves
                          // to that same device on reading.
                          d->setPartner(d);
                      },
                      {stampZero, noGroups, "    MyInstallation = Inst1", "    Partner = Dev1"},
                      [](TTestDevice *d) {
                          ASSERT_NE(d->installation(), nullptr);
                          EXPECT_EQ(d->installation()->name(), "Inst1");
                          EXPECT_EQ(d->partner(), d);
                      }},
        RoundTripCase{"event handlers after the properties",
                      [](TTestDevice *d, Component *) {
                          d->setEventHandler("OnConnect", "Dev1Connect");
                          d->setEventHandler("OnError", "Dev1Error");
                          // The server's handler is written first, with the OPCServer. prefix,
                          // then Dev1's own handlers.
                          d->opcServer()->setEventHandler("OnRead", "ServerRead");
                      },
                      {stampZero,
                       noGroups,
                       "    OPCServer.OnRead = ServerRead",
                       "    OnConnect = Dev1Connect",
                       "    OnError = Dev1Error"},
                      [](TTestDevice *d) {
                          EXPECT_EQ(d->eventHandler("OnConnect"), "Dev1Connect");
                          // Looked up in lower case, so handler names match without regard to
                          // case.
                          EXPECT_EQ(d->eventHandler("onerror"), "Dev1Error");
                          EXPECT_EQ(d->opcServer()->eventHandler("OnRead"), "ServerRead");
                      }},
        RoundTripCase{
            "design position last",
            [](TTestDevice *d, Component *) {
                // Both coordinates are written as Left and Top, after the event handler.
                d->setDesignPosition({100, 40});
                d->setEventHandler("OnConnect", "Dev1Connect");
            },
            {stampZero, noGroups, "    OnConnect = Dev1Connect", "    Left = 100", "    Top = 40"},
            [](TTestDevice *d) { EXPECT_EQ(d->designPosition(), QPoint(100, 40)); }},
        RoundTripCase{"design position of 0 is not written",
                      [](TTestDevice *d, Component *) {
                          // Left at 0 is left out while Top = -3 is written, and the read restores
                          // 0 for the missing Left.
                          d->setDesignPosition({0, -3});
                      },
                      {stampZero, noGroups, "    Top = -3"},
                      [](TTestDevice *d) { EXPECT_EQ(d->designPosition(), QPoint(0, -3)); }}),
    quenvaris::testing::CaseNameOf());

TEST_F(ComponentText, ReadsAFormOfTheSystemAndWritesItBackUnchanged)
{
    const QString text = formLines({"object Form2: TTestForm",
                                "  Caption = 'Form2'",
                                "  ClientHeight = 441",
                                "  SaveProps.Strings = (",
                                "    'Visible=False'",
                                "    'Position=poScreenCenter')",
                                "  MainDevice = Dev1",
                                "  object Panel1: TTestPanel",
                                "    Left = 4",
                                "    object MyLabel1: TTestLabel",
                                "      Left = 8",
                                "      Caption = 'It''s 5'#176'C'",
                                "    end",
                                "  end",
                                "  object MyLabel2: TTestLabel",
                                "    Top = 30",
                                "  end",
                                "  object Dev1: TTestDevice",
                                "    GUIDSource = 12345",
                                "    Stamp = 0.0d",
                                "    OPCServer.Groups = <",
                                "      item",
                                "        Name = 'Group1'",
                                "      end>",
                                "    MyInstallation = Inst1",
                                "    Left = 100",
                                "    Top = 40",
                                "  end",
                                "  object Inst1: TTestInstallation",
                                "  end",
                                "end"});
    Component *form = load(text);
    EXPECT_EQ(form->name(), "Form2");
    // The text is already in the writer's own layout, so writing the loaded form must give it back
    // exactly.
    EXPECT_EQ(writeComponentText(form), text);

    auto *widget = qobject_cast<QWidget *>(form->object());
    Component *panel = form->findComponent("Panel1");
    Component *label1 = form->findComponent("MyLabel1");
    ASSERT_TRUE(panel && label1);
    // MyLabel1 is nested inside Panel1 in the text, yet the form owns it; only its parent widget
    // is the panel.
    EXPECT_EQ(label1->owner(), form);
    EXPECT_EQ(qobject_cast<QWidget *>(label1->object())->parentWidget(), panel->object());
    EXPECT_EQ(qobject_cast<QWidget *>(panel->object())->parentWidget(), widget);
    // MainDevice names Dev1, which appears later in the text, and still resolves to it.
    EXPECT_EQ(static_cast<TTestForm *>(form)->mainDevice(), form->findComponent("Dev1")->object());
    // The two quoted lines of SaveProps.Strings become two list entries.
    EXPECT_EQ(static_cast<TTestForm *>(form)->saveProps(),
              QStringList({"Visible=False", "Position=poScreenCenter"}));
    // Loaded in creation order once every reference is in place, the form first.
    EXPECT_EQ(loadedLog(), QStringList({"Form2", "Panel1", "MyLabel1", "MyLabel2",
                                        "Dev1 with Inst1", "server of Dev1", "Inst1"}));
    // In the log above, Dev1's handler already saw Inst1, though Inst1 comes after Dev1 in the
    // text. The server's entry follows its device's entry.
    EXPECT_FALSE(label1->isLoading());
}

TEST_F(ComponentText, WritesControlsInZOrderThenWindowlessComponentsInJoinOrder)
{
    auto *form = newRoot("Form1");
    auto *device = createComponent<TTestDevice>(form);
    device->setName("Dev1");
    auto *panel = createComponent<TTestPanel>(form);
    panel->setName("Panel1");
    // setParent makes the panel a control on the form widget.
    panel->setParent(form);
    auto *inner = createComponent<TTestLabel>(form);
    inner->setName("Inner");
    // Placed through a helper widget that is no component: still the panel's control.
    auto *frame = new QWidget(panel);
    inner->setParent(frame);
    auto *label = createComponent<TTestLabel>(form);
    label->setName("Label1");
    label->setParent(form);
    auto *loose = createComponent<TTestLabel>(form); // a control on no form: kept as well
    loose->setName("Loose");
    // Raising the panel puts it above Label1. Controls are written bottom first, so Label1 is
    // written before Panel1 although it was created later.
    panel->raise();

    const QString text = writeComponentText(form);
    QStringList headers;
    // The writer ends lines with \r\n. Only the object headers are kept, so the order is checked
    // apart from the properties.
    for (const QString &line : text.split("\r\n")) {
        if (line.trimmed().startsWith("object"))
            headers << line;
    }
    // Dev1 and Loose have no parent widget on the form. They follow the controls in creation
    // order, so Dev1 comes first.
    EXPECT_EQ(headers, QStringList({"object Form1: TTestForm", "  object Label1: TTestLabel",
                                    "  object Panel1: TTestPanel",
                                    "    object Inner: TTestLabel",
                                    "  object Dev1: TTestDevice", "  object Loose: TTestLabel"}));
}

TEST_F(ComponentText, DefaultsAndEmptyValuesAreNotWritten)
{
    auto *form = newRoot("Form1");
    createComponent<TTestDevice>(form)->setName("Dev1");
    createComponent<TTestLabel>(form)->setName("Label1");
    // A fresh form and device write only ClientHeight, GUIDSource, Stamp and the empty Groups.
    // Label1 at its initial values writes just its header and end.
    EXPECT_EQ(writeComponentText(form),
              formLines({"object Form1: TTestForm", "  ClientHeight = 0", "  object Dev1: TTestDevice",
                     "    GUIDSource = 0", "    Stamp = 0.0d", "    OPCServer.Groups = <>",
                     "  end", "  object Label1: TTestLabel", "  end", "end"}));
}

TEST_F(ComponentText, ReadsIntoAnExistingRootOfTheClassOrAnAncestor)
{
    auto *form = newRoot<TTestForm>("Old");
    // Reading into the form renames it from Old to Form5 and sets Caption.
    readComponentText(formLines({"object Form5: TTestForm", "  Caption = 'Five'", "end"}), form);
    EXPECT_EQ(form->name(), "Form5");
    EXPECT_EQ(static_cast<TTestForm *>(form)->caption(), "Five");

    auto *panelRoot = newRoot<TTestPanel>("P");
    // A TTestPanel root accepts a text naming TTestLabel, while a TTestForm root refuses
    // TTestPanel with a StreamError.
    EXPECT_NO_THROW(readComponentText(formLines({"object P: TTestLabel", "end"}), panelRoot));
    EXPECT_THROW(readComponentText(formLines({"object P: TTestPanel", "end"}), form), StreamError);
}

TEST_F(ComponentText, ValuesReadInOtherSpellingsMeanTheSame)
{
    // Keywords and class, property and enumeration names are read in any case. Integers may be hex
    // after $, and a double may have no point. Single and date values need no suffix, strings join
    // with +, Lines is given without .Strings, and nil clears a reference.
    Component *form = load(formLines({"OBJECT Form1: ttestform", "  clientheight = $1B9",
                                  "  object Dev1: TTestDevice", "    Rate = -$10",
                                  "    GUIDSource = $FFFFFFFF", "    Ratio = 2", "    Active = true",
                                  "    mode = MDAUTO", "    Options = [OPLOG]", "    Gain = 1.5",
                                  "    Stamp = 45352", "    Text = 'a' +", "      'b'",
                                  "    Lines = ('x')", "    Partner = nil", "  end", "end"}));
    // $1B9 is 1*256 + 11*16 + 9 = 441.
    EXPECT_EQ(static_cast<TTestForm *>(form)->clientHeight(), 441);
    // The component is also found by a lower-case name.
    auto *d = qobject_cast<TTestDevice *>(form->findComponent("dev1")->object());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rate(), -16);
    // $FFFFFFFF fills 32 bits and reads back as -1.
    EXPECT_EQ(d->guidSource(), -1);
    EXPECT_EQ(d->ratio(), 2.0);
    EXPECT_TRUE(d->active());
    EXPECT_EQ(d->mode(), TTestDevice::mdAuto);
    EXPECT_EQ(d->options(), TTestDevice::TOptions(TTestDevice::opLog));
    EXPECT_EQ(d->gain(), 1.5f);
    // 45352 without a fraction is midnight of the day that 45352.5 puts at noon.
    EXPECT_EQ(d->stamp(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(d->text(), "ab");
    EXPECT_EQ(d->lines(), QStringList({"x"}));
}

TEST_F(ComponentText, ARootCreatedASecondTimeUnderOneOwnerGetsANumberedName)
{
    auto *owner = newRoot<TTestInstallation>("App");
    const QString text = formLines({"object Form7: TTestForm", "end"});
    // The first root under App keeps the name Form7. The second would clash with it under the same
    // owner, so it gets _1 appended.
    Component *first = readComponentRoot(text, owner);
    Component *second = readComponentRoot(text, owner);
    EXPECT_EQ(first->name(), "Form7");
    EXPECT_EQ(second->name(), "Form7_1");
    // Both roots stay under App, so App counts two components.
    EXPECT_EQ(owner->componentCount(), 2);
}

} // namespace
