/*
 * Checks that reading form text fails with a StreamError naming the file, the 1-based line and a
 * reason, and that a failed read leaves nothing behind. Failing texts are read into an existing
 * form, into a new root under an owner, or with no owner. Afterwards the tests check that
 * components, child widgets, pending references and the loading flag are back as they were. Two
 * loops damage one rich form, by every truncation and by every single-character replacement, and
 * each read must either load or fail with its components gone. registerTestClasses runs before any
 * text is read so the class names can resolve.
 */
#include "TestComponents.h"

#include "platform/streaming/ComponentText.h"
#include "platform/streaming/Fixups.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using namespace streamtest;

namespace {

// One failing text. what labels the case in failure output, text holds the lines that formLines
// joins, line is the 1-based line the error must name, and reason is the exact reason text.
struct BadForm
{
    const char *what;
    QStringList text;
    int line;
    const char *reason;
};

class BadFormText : public ::testing::TestWithParam<BadForm>
{
protected:
    // Registers the test classes before each case so the class names used in the texts can
    // resolve.
    void SetUp() override { registerTestClasses(); }
};

// Each text is read into an existing form that already holds a component; the failure names
// the line and leaves the form as it was, apart from its own properties.
TEST_P(BadFormText, FailsWithLineAndReasonAndKeepsNothingHalfLoaded)
{
    const BadForm &c = GetParam();
    auto *form = createComponent<TTestForm>(nullptr);
    form->setName("Keep");
    // The form starts with one component, Existing, which a failed read must neither remove nor
    // duplicate; the name taken case collides with it on purpose.
    createComponent<TTestInstallation>(form)->setName("Existing");
    try {
        // Reads with this form as the root, so the text's root header is matched against the form
        // instead of creating a new root.
        readComponentText(formLines(c.text), form, "Unit2.form");
        // Reaching this line means the text was accepted, which fails the case.
        ADD_FAILURE() << "accepted: " << c.what;
    } catch (const StreamError &e) {
        EXPECT_EQ(e.fileName(), "Unit2.form");
        EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
        EXPECT_EQ(e.reason(), QString::fromUtf8(c.reason)) << c.what;
        // The full message is the file name, the line and the reason in one string.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Unit2.form, line %1: %2").arg(c.line).arg(c.reason));
    }
    // The text names its root Form2, yet after the failure the form must still be called Keep.
    EXPECT_EQ(form->name(), "Keep");
    // A count of one means every component the text created was freed and Existing was kept. No
    // QWidget children means controls made from the text, nested ones such as Label2 inside Label1
    // included, left no widgets behind.
    EXPECT_EQ(form->componentCount(), 1) << c.what;
    EXPECT_TRUE(form->findChildren<QWidget *>().isEmpty()) << c.what;
    // The loading state must be cleared even though the read ended in an exception.
    EXPECT_FALSE(form->isLoading());
    form->free();
}

INSTANTIATE_TEST_SUITE_P(
    Binding,
    BadFormText,
    ::testing::Values(
        BadForm{"unknown class",
                {"object Form2: TTestForm",
                 "  object Label1: TTestLabel",
                 "  end",
                 "  object X1: TNoSuchClass",
                 "  end",
                 "end"},
                4,
                "Class TNoSuchClass not found"},
        BadForm{"unknown property",
                {"object Form2: TTestForm",
                 "  object Label1: TTestLabel",
                 "    object Label2: TTestLabel",
                 "      Foo = 1",
                 "    end",
                 "  end",
                 "end"},
                4,
                "Property Foo does not exist"},
        BadForm{"unknown property of a sub-object",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    OPCServer.Foo = 1",
                 "  end",
                 "end"},
                3,
                "Property OPCServer.Foo does not exist"},
        BadForm{"property path through a plain value",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Rate.X = 1",
                 "  end",
                 "end"},
                3,
                "Property Rate.X does not exist"},
        BadForm{"string for an integer",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Rate = '5'",
                 "  end",
                 "end"},
                3,
                "Invalid value for property Rate: integer expected"},
        BadForm{"float for an integer",
                {"object Form2: TTestForm", "  ClientHeight = 1.5", "end"},
                2,
                "Invalid value for property ClientHeight: integer expected"},
        BadForm{"integer out of range",
                {"object Form2: TTestForm", "  ClientHeight = 99999999999", "end"},
                2,
                "Invalid value for property ClientHeight: 99999999999 is out of range"},
        BadForm{"unknown enumeration value",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Mode = mdNone",
                 "  end",
                 "end"},
                3,
                "Invalid value for property Mode: mdNone is not one of its values"},
        BadForm{"unknown set member",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Options = [opRead, opFly]",
                 "  end",
                 "end"},
                3,
                "Invalid value for property Options: opFly is not one of its values"},
        BadForm{"Boolean misspelt",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Active = Yes",
                 "  end",
                 "end"},
                3,
                "Invalid value for property Active: True or False expected"},
        BadForm{"number for a string list",
                {"object Form2: TTestForm", "  SaveProps.Strings = (", "    'a'", "    5)", "end"},
                4,
                "Invalid value for property SaveProps: string expected"},
        BadForm{"collection for a plain property",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Text = <>",
                 "  end",
                 "end"},
                3,
                "Invalid value for property Text: string expected"},
        BadForm{"collection for a reference",
                {"object Form2: TTestForm", "  MainDevice = <>", "end"},
                2,
                "Property MainDevice is not a collection"},
        BadForm{"number for a reference",
                {"object Form2: TTestForm", "  MainDevice = 5", "end"},
                2,
                "Invalid value for property MainDevice: component expected"},
        BadForm{"reference of the wrong class",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    MyInstallation = Dev2",
                 "  end",
                 "  object Dev2: TTestDevice",
                 "  end",
                 "end"},
                3,
                "Invalid value for property MyInstallation: Dev2 is a TTestDevice"},
        BadForm{"reference to a missing component of this form",
                {"object Form2: TTestForm", "  MainDevice = Form2.Dev9", "end"},
                2,
                "Component Form2.Dev9 not found"},
        BadForm{"dotted path through a reference",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    MyInstallation.Tag = 1",
                 "  end",
                 "end"},
                3,
                "Property MyInstallation holds no object"},
        BadForm{"unknown property in a collection item",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    OPCServer.Groups = <",
                 "      item",
                 "        Rat = 1",
                 "      end>",
                 "  end",
                 "end"},
                5,
                "Property Rat does not exist"},
        BadForm{"items for a read-only sub-object",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    OPCServer = Dev1",
                 "  end",
                 "end"},
                3,
                "Property OPCServer is read-only"},
        BadForm{"setter refuses",
                {"object Form2: TTestForm",
                 "  object S1: TTestStrict",
                 "    Level = 11",
                 "  end",
                 "end"},
                3,
                "Level must not exceed 10"},
        BadForm{"name taken",
                {"object Form2: TTestForm", "  object Existing: TTestDevice", "  end", "end"},
                2,
                "A component named Existing already exists"},
        BadForm{"name twice",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "  end",
                 "  object DEV1: TTestInstallation",
                 "  end",
                 "end"},
                4,
                "A component named DEV1 already exists"},
        BadForm{"root of another class",
                {"object Form2: TTestDevice", "end"},
                1,
                "The form is of class TTestDevice, not TTestForm"},
        BadForm{"design position that is no integer",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Left = 'x'",
                 "  end",
                 "end"},
                3,
                "Invalid value for property Left: integer expected"},
        BadForm{"event on an object that is no component",
                {"object Form2: TTestForm",
                 "  object Dev1: TTestDevice",
                 "    Settings.OnChange = Handler",
                 "  end",
                 "end"},
                3,
                "Property Settings.OnChange does not exist"},
        BadForm{"event handler that is no identifier",
                {"object Form2: TTestForm", "  OnClick = 'Form2Click'", "end"},
                2,
                "Property OnClick does not exist"},
        BadForm{"syntax error after components were made",
                {"object Form2: TTestForm",
                 "  object Label1: TTestLabel",
                 "  end",
                 "  object Label2: TTestLabel",
                 "    Caption = 'x",
                 "  end",
                 "end"},
                5,
                "Unterminated string"},
        BadForm{"truncated",
                {"object Form2: TTestForm", "  object Label1: TTestLabel"},
                3,
                "Property, object or 'end' expected but end of text found"}),
    quenvaris::testing::CaseNameOf());

TEST(ComponentReader, AFailedLoadFreesControlsAndTheirChildrenAndTheCreatedRoot)
{
    registerTestClasses();
    auto *owner = createComponent<TTestInstallation>(nullptr);
    const QString text = formLines({"object Broken: TTestForm", "  object Panel1: TTestPanel",
                                "    object Label1: TTestLabel", "    end", "  end",
                                "  object Dev1: TTestDevice", "    Partner = Nobody.Dev1",
                                "    Rate = x", "  end", "end"});
    // Counted before the read, so the comparison afterwards shows the failed load left no entry
    // behind, such as one for Partner.
    const int pendingBefore = pendingReferenceCount();
    try {
        readComponentRoot(text, owner, "Broken.form");
        ADD_FAILURE();
    } catch (const StreamError &e) {
        EXPECT_EQ(e.message(),
                  "Broken.form, line 8: Invalid value for property Rate: integer expected");
    }
    // The owner ends with no components: the created root Broken and everything under it were
    // freed.
    EXPECT_EQ(owner->componentCount(), 0);
    EXPECT_EQ(pendingReferenceCount(), pendingBefore);
    owner->free();
}

TEST(ComponentReader, AnUnknownRootClassFailsWithoutCreatingAnything)
{
    try {
        readComponentRoot(formLines({"object Form9: TNoSuchForm", "end"}), nullptr, "U9.form");
        ADD_FAILURE();
    } catch (const StreamError &e) {
        EXPECT_EQ(e.message(), "U9.form, line 1: Class TNoSuchForm not found");
    }
}

TEST(ComponentReader, ALoadedHandlerThatFailsUndoesTheLoad)
{
    registerTestClasses();
    // Cleared so the log holds only the loaded calls made by this read.
    loadedLog().clear();
    auto *form = createComponent<TTestForm>(nullptr);
    try {
        readComponentText(formLines({"object Fine: TTestForm", "  object L1: TTestLabel", "  end",
                                 "  object F1: TTestFailingLoad", "  end", "end"}),
                          form, "Fine.form");
        ADD_FAILURE();
    } catch (const StreamError &e) {
        EXPECT_EQ(e.message(), "Fine.form, line 4: Cannot start");
    }
    // Fine and L1 were loaded before F1 failed, so loaded calls run in creation order and stop at
    // the failing component.
    EXPECT_EQ(loadedLog(), QStringList({"Fine", "L1"}));
    // Components whose loaded handler already ran are freed as well.
    EXPECT_EQ(form->componentCount(), 0);
    EXPECT_FALSE(form->isLoading());
    form->free();
}

} // namespace

namespace {

// Touches each kind of value the reader parses. These are quoted strings with a doubled quote and
// a #code character, a string list, references within and across roots, nested controls, integer,
// float, set, binary and collection values, an event handler and a design position. The damage
// tests below start from it.
const QStringList systemForm{"object Robust: TTestForm",
                             "  Caption = 'It''s 5'#176'C'",
                             "  SaveProps.Strings = (",
                             "    'Visible=False')",
                             "  MainDevice = Dev1",
                             "  object Panel1: TTestPanel",
                             "    object Label1: TTestLabel",
                             "      Left = 8",
                             "    end",
                             "  end",
                             "  object Dev1: TTestDevice",
                             "    GUIDSource = 12345",
                             "    Ratio = 1.5",
                             "    Options = [opRead, opLog]",
                             "    Data = {",
                             "      01FE}",
                             "    OPCServer.Groups = <",
                             "      item",
                             "        Name = 'Group1'",
                             "      end>",
                             "    Partner = Other.Dev1",
                             "    OnConnect = Dev1Connect",
                             "    Left = 100",
                             "  end",
                             "end"};

// Reads a damaged text: it loads or fails with a StreamError, and what it made goes again.
void readDamaged(const QString &text)
{
    // A new owner for each read, so the count check sees only what that read made.
    auto *owner = createComponent<TTestInstallation>(nullptr);
    try {
        readComponentRoot(text, owner, "Damaged.form");
    } catch (const StreamError &) {
        // On failure the owner must hold nothing; on success the loaded root stays under the
        // owner.
        EXPECT_EQ(owner->componentCount(), 0);
    }
    owner->free();
}

} // namespace

TEST(ComponentReader, EveryTruncationOfAFormLoadsOrFailsCleanly)
{
    registerTestClasses();
    const QString text = formLines(systemForm);
    // Lengths run from 0, the empty text, to one short of the full text, so every cut point is
    // read, mid-token and mid-line included.
    for (qsizetype length = 0; length < text.size(); ++length)
        readDamaged(text.left(length));
}

TEST(ComponentReader, EveryCharacterReplacedLoadsOrFailsCleanly)
{
    registerTestClasses();
    const QString text = formLines(systemForm);
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Each character starts or breaks a token: a quote opens a string, = an assignment, < a
        // collection, ( a string list, { binary data, # a character code, 9 a number and x an
        // identifier. That makes eight reads per position.
        for (QChar c : {u'\'', u'=', u'<', u'(', u'{', u'#', u'9', u'x'}) {
            QString damaged = text;
            damaged[at] = c;
            readDamaged(damaged);
        }
    }
}
