/*
 * Tests how references between separately loaded forms are bound. A property naming a component of
 * another form is bound during loading if that form is already loaded. Otherwise it waits in a
 * process-wide pending list until the named form is read. formWithDevice builds the text of a form
 * holding one TTestDevice, with an optional Partner reference, and device finds a component by
 * name and casts it. Each test registers the test classes, reads forms as roots, checks the
 * bindings, the pending count and the saved text, and then frees the roots it read.
 */
#include "TestComponents.h"

#include "platform/streaming/ComponentText.h"
#include "platform/streaming/Fixups.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using namespace streamtest;

namespace {

// Every test names its forms after itself: the list of loaded forms is process-wide.
QString formWithDevice(const QString &form, const QString &partner = {})
{
    // The lines are in the layout the writer produces, because tests compare the saved text of a
    // form with this string character for character.
    QStringList text{"object " + form + ": TTestForm", "  ClientHeight = 0",
                     "  object Dev1: TTestDevice", "    GUIDSource = 1", "    Stamp = 0.0d",
                     "    OPCServer.Groups = <>"};
    // An empty partner leaves the Partner line out entirely, so the device's reference is never
    // set from the text.
    if (!partner.isEmpty())
        text << "    Partner = " + partner;
    text << "  end" << "end";
    return formLines(text);
}

TTestDevice *device(Component *form, const QString &name = "Dev1")
{
    Component *c = form->findComponent(name);
    // Yields null when no component has that name or its object is not a TTestDevice.
    return c ? qobject_cast<TTestDevice *>(c->object()) : nullptr;
}

class Fixups : public ::testing::Test
{
protected:
    // Registration runs before each test so that the class names used in the form texts can be
    // created while reading.
    void SetUp() override { registerTestClasses(); }
};

TEST_F(Fixups, AReferenceToAFormLoadedBeforeIsResolvedAtOnce)
{
    // BeforeB is loaded first, so the reference "BeforeB.Dev1" in BeforeA can be bound while
    // BeforeA itself is being read.
    Component *b = readComponentRoot(formWithDevice("BeforeB"), nullptr);
    Component *a = readComponentRoot(formWithDevice("BeforeA", "BeforeB.Dev1"), nullptr);
    EXPECT_EQ(device(a)->partner(), device(b));
    // The bound partner is written back as the form-qualified name it was read from.
    EXPECT_EQ(writeComponentText(a), formWithDevice("BeforeA", "BeforeB.Dev1"));
    a->free();
    b->free();
}

TEST_F(Fixups, AReferenceToAFormLoadedLaterWaitsIsSavedAsReadAndIsResolvedOnLoading)
{
    // The count is compared with its value before the test, not with zero, because the list is
    // shared by the whole process.
    const int pendingBefore = pendingReferenceCount();
    Component *a = readComponentRoot(formWithDevice("LaterA", "LaterB.Dev1"), nullptr);
    EXPECT_EQ(device(a)->partner(), nullptr);
    // The one new entry is Dev1's Partner, waiting for a form named LaterB.
    EXPECT_EQ(pendingReferenceCount(), pendingBefore + 1);
    // Saving meanwhile must not lose the reference.
    EXPECT_EQ(writeComponentText(a), formWithDevice("LaterA", "LaterB.Dev1"));

    // Reading LaterB binds the waiting reference and takes its entry off the list.
    Component *b = readComponentRoot(formWithDevice("LaterB"), nullptr);
    EXPECT_EQ(device(a)->partner(), device(b));
    EXPECT_EQ(pendingReferenceCount(), pendingBefore);
    a->free();
    b->free();
}

TEST_F(Fixups, AReferenceToAnotherFormItselfIsItsName)
{
    // A bare form name with no dot refers to the other form itself. SelfB is read afterwards, so
    // this reference waits too.
    Component *a = readComponentRoot(formLines({"object SelfA: TTestForm", "  MainDevice = SelfB",
                                            "end"}),
                                     nullptr);
    Component *b = readComponentRoot(formLines({"object SelfB: TTestForm", "end"}), nullptr);
    // The target is the object of the SelfB root, reached through b->object().
    EXPECT_EQ(static_cast<TTestForm *>(a)->mainDevice(), b->object());
    EXPECT_TRUE(writeComponentText(a).contains("  MainDevice = SelfB\r\n"));
    a->free();
    b->free();
}

TEST_F(Fixups, AFreedFormIsForgottenAndAFreedReferrerNoLongerWaits)
{
    Component *b = readComponentRoot(formWithDevice("GoneB"), nullptr);
    // Finding a loaded root by name ignores case, so "goneb" finds GoneB.
    EXPECT_EQ(findLoadedRoot("goneb"), b);
    b->free();
    EXPECT_EQ(findLoadedRoot("GoneB"), nullptr);

    const int pendingBefore = pendingReferenceCount();
    // GoneB was freed, so the reference is treated like one to a form not yet loaded, and it
    // waits.
    Component *a = readComponentRoot(formWithDevice("GoneA", "GoneB.Dev1"), nullptr);
    EXPECT_EQ(device(a)->partner(), nullptr);
    EXPECT_EQ(pendingReferenceCount(), pendingBefore + 1);
    // Freeing the referring form withdraws its entry, so reading GoneB later has nothing of GoneA
    // to bind.
    a->free();
    EXPECT_EQ(pendingReferenceCount(), pendingBefore);
    // Loading the form now touches nothing freed.
    Component *again = readComponentRoot(formWithDevice("GoneB"), nullptr);
    again->free();
}

TEST_F(Fixups, AReferenceOfTheWrongClassOnALaterFormIsLeftUnset)
{
    // The target WrongB.Dev1 is a TTestDevice. The test expects MyInstallation to stay null after
    // WrongB is loaded.
    Component *a = readComponentRoot(formLines({"object WrongA: TTestForm",
                                            "  object Dev1: TTestDevice",
                                            "    MyInstallation = WrongB.Dev1", "  end", "end"}),
                                     nullptr);
    Component *b = readComponentRoot(formWithDevice("WrongB"), nullptr);
    EXPECT_EQ(device(a)->installation(), nullptr);
    a->free();
    b->free();
}

TEST_F(Fixups, ANestedReferenceReachesAComponentOfAComponent)
{
    // Dev1.OPCServer goes through the form's Dev1 to its OPCServer, in the same form. No other
    // form is involved.
    Component *a = readComponentRoot(formLines({"object NestA: TTestForm",
                                            "  MainDevice = Dev1.OPCServer",
                                            "  object Dev1: TTestDevice", "  end", "end"}),
                                     nullptr);
    EXPECT_EQ(static_cast<TTestForm *>(a)->mainDevice(), device(a)->opcServer());
    EXPECT_TRUE(writeComponentText(a).contains("  MainDevice = Dev1.OPCServer\r\n"));
    a->free();
}

} // namespace
