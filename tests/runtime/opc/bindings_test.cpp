/*
 * Tests how links between items and controls resolve by group name and item id, stay in step with
 * each item's list of links, and go away when their control or item goes. Each test builds a form
 * that owns a RecordingDevice with group g of items a and b, plus a plain receiver named Label1.
 * TearDown frees the form and everything it owns. The tests also cover the design state, which
 * keeps links unresolved, deleting links by control and target, and repairing links after a group
 * is renamed or an item id moves to another group.
 */
#include "TestReceiver.h"

#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/MyOPCGUIUnit.h"

#include "support/FakeRunContext.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;

namespace {

class Bindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        device = platform::createComponent<qtest::RecordingDevice>(form);
        device->addGroup(QStringLiteral("g"), {QStringLiteral("a"), QStringLiteral("b")});
        a = device->item(QStringLiteral("g"), QStringLiteral("a"));
        label = platform::createComponent<qtest::PlainTestReceiver>(form);
        label->setName(QStringLiteral("Label1"));
    }
    void TearDown() override { form->free(); }

    qtest::FakeRunContext run;
    platform::TComponent *form = nullptr;
    qtest::RecordingDevice *device = nullptr;
    TMyOPCItem *a = nullptr;
    qtest::PlainTestReceiver *label = nullptr;
};

TEST_F(Bindings, ALinkResolvesByGroupNameAndItemId)
{
    // AddItem takes the item, the control, the array position (-1 here) and a target name. The
    // returned link keeps the group and item names and enters a's list of links.
    TdGUIItem *link = device->gui->AddItem(a, label, -1, QStringLiteral("Label1"));
    EXPECT_EQ(link->OPCGroup(), QStringLiteral("g"));
    EXPECT_EQ(link->OPCItem(), QStringLiteral("a"));
    EXPECT_EQ(link->ArrayPos(), -1);
    EXPECT_EQ(link->Item(), a);
    EXPECT_EQ(a->links(), QList<TdGUIItem *>{link});
    // Setting a new item id resolves again: the link leaves a's list and points at b. A blank id
    // such as "  " resolves to nothing.
    link->SetOPCItem(QStringLiteral("b"));
    EXPECT_TRUE(a->links().isEmpty());
    EXPECT_EQ(link->Item(), device->item(QStringLiteral("g"), QStringLiteral("b")));
    link->SetOPCItem(QStringLiteral("  "));
    EXPECT_EQ(link->Item(), nullptr);
}

TEST_F(Bindings, ALinkReadAsAFormFileWouldIsResolvedOnceBothNamesAreSet)
{
    // Built the way a form loader would, through Items()->add(): the link stays unresolved until
    // both the group and the item names are set.
    auto *link = device->gui->Items()->itemAs<TdGUIItem>(device->gui->Items()->add()->index());
    link->SetControl(label);
    link->SetOPCGroup(QStringLiteral("g"));
    EXPECT_EQ(link->Item(), nullptr);
    link->SetOPCItem(QStringLiteral("a"));
    EXPECT_EQ(link->Item(), a);
}

// A form in the designer keeps its controls as stored: links resolve only outside that state,
// also the links of a device that joins a designed form, and again when the form leaves it.
TEST_F(Bindings, LinksResolveOnlyOutsideTheDesignState)
{
    TdGUIItem *link = device->gui->AddItem(a, label, -1, QStringLiteral("Label1"));
    // Entering the design state releases the items of existing links, and later name changes do
    // not resolve.
    form->setDesigning(true);
    EXPECT_TRUE(device->gui->isDesigning());
    EXPECT_EQ(link->Item(), nullptr);
    EXPECT_TRUE(a->links().isEmpty());
    link->SetOPCItem(QStringLiteral("b"));
    EXPECT_EQ(link->Item(), nullptr);

    // A device created under a form in the design state shares that state, so its new link stays
    // unresolved too.
    auto *joining = platform::createComponent<qtest::RecordingDevice>(form);
    joining->addGroup(QStringLiteral("h"), {QStringLiteral("c")});
    TMyOPCItem *c = joining->item(QStringLiteral("h"), QStringLiteral("c"));
    TdGUIItem *joined = joining->gui->AddItem(c, label, -1, QStringLiteral("Label1"));
    EXPECT_EQ(joined->Item(), nullptr);

    // Leaving the design state resolves both links from the names set last, so the first link ends
    // on b rather than a.
    form->setDesigning(false);
    EXPECT_EQ(link->Item(), device->item(QStringLiteral("g"), QStringLiteral("b")));
    EXPECT_EQ(joined->Item(), c);
}

TEST_F(Bindings, DeleteItemMatchesTheTargetIgnoringCase)
{
    device->gui->AddItem(a, label, -1, QStringLiteral("Label1"));
    // Both the control and the target must match: the form with the right target is refused. The
    // target is compared without case.
    EXPECT_FALSE(device->gui->DeleteItem(form, QStringLiteral("Label1")));
    EXPECT_TRUE(device->gui->DeleteItem(label, QStringLiteral("LABEL1")));
    EXPECT_EQ(device->gui->linkCount(), 0);
    EXPECT_TRUE(a->links().isEmpty());
}

TEST_F(Bindings, FreeingAControlFreesItsLinks)
{
    // Two links to the same control, one without a target and one with target "x"; both must go
    // when the control is freed.
    device->gui->AddItem(a, label, -1, QString());
    device->gui->AddItem(a, label, -1, QStringLiteral("x"));
    label->free();
    EXPECT_EQ(device->gui->linkCount(), 0);
    EXPECT_TRUE(a->links().isEmpty());
}

TEST_F(Bindings, AControlOfAnotherFormIsWatchedToo)
{
    // The control's form is not the device's form, so watching is not limited to components under
    // the device's own owner.
    auto *otherForm = platform::createComponent<platform::TComponent>(nullptr);
    auto *remote = platform::createComponent<qtest::PlainTestReceiver>(otherForm);
    device->gui->AddItem(a, remote, -1, QString());
    otherForm->free();
    EXPECT_EQ(device->gui->linkCount(), 0);
}

TEST_F(Bindings, APlainQObjectControlThatIsDeletedLeavesNoDanglingLink)
{
    auto *plain = new QObject;
    // The control is a bare QObject rather than a component, and its deletion is still noticed.
    device->gui->AddItem(a, plain, -1, QString());
    delete plain;
    EXPECT_EQ(device->gui->linkCount(), 0);
}

TEST_F(Bindings, AnItemThatGoesDetachesItsLinks)
{
    TdGUIItem *link = device->gui->AddItem(a, label, -1, QString());
    // Removing the groups detaches the link from its item but keeps the link, with its names, in
    // the gui.
    device->server->OPCGroups()->RemoveAll();
    EXPECT_EQ(link->Item(), nullptr);
    EXPECT_EQ(device->gui->linkCount(), 1);
    // A new map with the same names is found when the link is set again.
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a")});
    link->SetOPCItem(QStringLiteral("a"));
    EXPECT_NE(link->Item(), nullptr);
}

TEST_F(Bindings, HasToPropagateWhenLinkedOrActive)
{
    // An inactive item with no links is not propagated; one link is enough to change that.
    a->SetIsActive(false);
    EXPECT_FALSE(device->server->HasToPropagate(a));
    device->gui->AddItem(a, label, -1, QString());
    EXPECT_TRUE(device->server->HasToPropagate(a));
}

// A group's links follow its rename, and links that name no item are found and, where their item
// id is in exactly one group, moved there; outside the design state they resolve again.
TEST_F(Bindings, LinksFollowARenamedGroupAndAnItemIdThatMovedToOneOtherGroup)
{
    // Adds group h, so that b is in two groups and c only in h.
    device->addGroup(QStringLiteral("h"), {QStringLiteral("b"), QStringLiteral("c")});
    TMyOPCGui *gui = TMyOPCGui::of(device);
    ASSERT_EQ(gui, device->gui);
    // Each link starts with no item and then gets its group and id set, as a loaded link would.
    auto linkTo = [&](const char *group, const char *id) {
        TdGUIItem *link = gui->AddItem(nullptr, label, -1, QStringLiteral("Label1"));
        link->SetOPCGroup(QString::fromLatin1(group));
        link->SetOPCItem(QString::fromLatin1(id));
        return link;
    };
    TdGUIItem *inG = linkTo("g", "a");
    TdGUIItem *onlyInH = linkTo("gone", "c");
    TdGUIItem *inTwoGroups = linkTo("gone", "b");
    TdGUIItem *nowhere = linkTo("gone", "z");
    TdGUIItem *blank = linkTo("g", " ");

    // inG resolves; the other four are listed in the order they were created.
    EXPECT_EQ(gui->linksWithoutItem(),
              QList<TdGUIItem *>({onlyInH, inTwoGroups, nowhere, blank}));
    // Only onlyInH moves: c is in exactly one group. b is in g and h, z is in no group, and blank
    // names no item at all.
    EXPECT_EQ(gui->moveLinksToItemsOfTheirId(), 1);
    EXPECT_EQ(onlyInH->OPCGroup(), "h");
    EXPECT_EQ(onlyInH->Item(), device->item(QStringLiteral("h"), QStringLiteral("c")));
    EXPECT_EQ(inTwoGroups->OPCGroup(), "gone") << "which of the two is not for it to guess";
    EXPECT_EQ(gui->linksWithoutItem(), QList<TdGUIItem *>({inTwoGroups, nowhere, blank}));

    // The group itself is renamed first. renameGroup then retargets the two links naming g (inG
    // and blank), and inG resolves against the renamed group.
    device->server->OPCGroups()->GetOPCGroup(QStringLiteral("g"))->SetName(QStringLiteral("renamed"));
    EXPECT_EQ(gui->renameGroup(QStringLiteral("g"), QStringLiteral("renamed")), 2);
    EXPECT_EQ(inG->OPCGroup(), "renamed");
    EXPECT_EQ(inG->Item(), a);
    EXPECT_EQ(blank->OPCGroup(), "renamed");
    EXPECT_EQ(onlyInH->OPCGroup(), "h");
}

} // namespace
