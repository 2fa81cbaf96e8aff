/*
 * Tests the group collection of a recording device's server: naming of added groups, refusal of
 * taken or blank names, exact-case lookup, the removal guard, activation and the copying of a
 * group's default item settings into new items. Each test gets a fresh device from SetUp and frees
 * it in TearDown, and reaches the collection through the device's server. Refused names run
 * through a parameterised suite whose cases carry the exact exception text expected.
 */
#include "runtime/opc/Groups.h"

#include "support/FakeRunContext.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;

namespace {

class GroupsTest : public ::testing::Test
{
protected:
    // The device is created with a null owner and released explicitly in TearDown.
    void SetUp() override { device = platform::createComponent<qtest::RecordingDevice>(nullptr); }
    void TearDown() override { device->free(); }
    // Fetched through the server on each call rather than cached.
    TMyOPCGroups *groups() const { return device->server->OPCGroups(); }

    qtest::FakeRunContext run;
    qtest::RecordingDevice *device = nullptr;
};

TEST_F(GroupsTest, UnnamedAddTakesTheFirstFreeNumber)
{
    EXPECT_EQ(groups()->Add()->Name(), QStringLiteral("group0"));
    // RemoveAll empties the collection so that group0 is free again before the gaps are set up.
    groups()->RemoveAll();
    groups()->Add(QStringLiteral("group0"));
    groups()->Add(QStringLiteral("group2"));
    // An unnamed Add takes the lowest groupN not in use: with group0 and group2 present it gives
    // group1, and then group3 because 0 to 2 are taken.
    EXPECT_EQ(groups()->Add()->Name(), QStringLiteral("group1"));
    EXPECT_EQ(groups()->Add()->Name(), QStringLiteral("group3"));
}

// One refused name with its expected what() text. The blank cases show the name is put unchanged
// between "Group " and " already exists", so three spaces give five in a row.
struct BadName
{
    const char *name;
    const char *message;
};

// Lets gtest name each parameter by its quoted name in test output.
void PrintTo(const BadName &b, std::ostream *os)
{
    *os << '"' << b.name << '"';
}

class GroupNames : public GroupsTest, public ::testing::WithParamInterface<BadName>
{};

TEST_P(GroupNames, ATakenOrBlankNameIsRefused)
{
    groups()->Add(QStringLiteral("Pumps"));
    try {
        groups()->Add(QString::fromLatin1(GetParam().name));
        // Reaching this means Add returned for a refused name.
        FAIL() << "no exception";
    } catch (const EOPCGroupException &e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // Only the first group remains, so a refused Add leaves nothing behind.
    EXPECT_EQ(groups()->Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Names,
                         GroupNames,
                         ::testing::Values(BadName{"Pumps", "Group Pumps already exists"},
                                           BadName{"", "Group  already exists"},
                                           BadName{"   ", "Group     already exists"}));

TEST_F(GroupsTest, NamesAreFoundExactlyAndWithCase)
{
    groups()->Add(QStringLiteral("Pumps"));
    EXPECT_NE(groups()->GetOPCGroup(QStringLiteral("Pumps")), nullptr);
    // A name differing only in case gives null rather than an exception.
    EXPECT_EQ(groups()->GetOPCGroup(QStringLiteral("pumps")), nullptr);
    // Another case is another name.
    EXPECT_NO_THROW(groups()->Add(QStringLiteral("pumps")));
}

TEST_F(GroupsTest, FindOPCItemAnswersTheFirstExactMatch)
{
    TMyOPCGroup *group
        = device->addGroup(QStringLiteral("g"),
                           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
    // With "a" at indices 0 and 2, the match must be the item at index 0, and an upper-case id
    // matches nothing.
    EXPECT_EQ(group->OPCItems()->FindOPCItem(QStringLiteral("a")), group->OPCItems()->GetItem(0));
    EXPECT_EQ(group->OPCItems()->FindOPCItem(QStringLiteral("A")), nullptr);
}

TEST_F(GroupsTest, RemovalWaitsThroughTheGuardFirst)
{
    int guarded = 0;
    // The guard counts its calls: one for removing a single item, then one more for RemoveAll of
    // the one group holding one item.
    device->server->setRemovalGuard([&] { ++guarded; });
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a"), QStringLiteral("b")});
    TMyOPCItems *items = groups()->GetItem(0)->OPCItems();
    items->Remove(items->GetItem(0));
    EXPECT_EQ(guarded, 1);
    EXPECT_EQ(items->Count(), 1);
    groups()->RemoveAll();
    EXPECT_EQ(guarded, 2);
    EXPECT_EQ(groups()->Count(), 0);
}

TEST_F(GroupsTest, TheFakeConnectionActivatesWithoutAServer)
{
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a")});
    // With realClient left false, activation uses a fake connection, so Active and a non-null
    // connection need no installed server.
    device->server->SetActive(true);
    EXPECT_TRUE(device->server->Active());
    EXPECT_NE(device->server->connection(), nullptr);
    device->server->SetActive(false);
    EXPECT_FALSE(device->server->Active());
}

TEST_F(GroupsTest, ARealServerThatIsNotInstalledCannotBeActivated)
{
    // realClient makes activation use a real client, so a server name that is not installed throws
    // and Active stays false.
    device->realClient = true;
    device->server->SetServerName(QStringLiteral("Vendor.Server.1"));
    EXPECT_THROW(device->server->SetActive(true), std::runtime_error);
    EXPECT_FALSE(device->server->Active());
}

TEST_F(GroupsTest, WhileLoadingActiveIsOnlyRecordedAndAppliedAtTheEnd)
{
    // Between beginLoading and loaded, SetActive only stores the wish; loaded applies it.
    device->server->beginLoading();
    device->server->SetActive(true);
    EXPECT_FALSE(device->server->Active());
    device->server->loaded();
    EXPECT_TRUE(device->server->Active());
}

} // namespace

TEST_F(GroupsTest, NewItemsTakeTheGroupsDefaultItemSettings)
{
    TMyOPCGroup *group = groups()->Add(QStringLiteral("G"));
    EXPECT_TRUE(group->OPCItems()->AddItem(QStringLiteral("a"))->IsActive());
    // The first item was added before this change and is active by default. Later items take
    // IsActive and AccessPath from DefaultItem as it stands when AddItem is called.
    group->DefaultItem()->SetIsActive(false);
    group->DefaultItem()->SetAccessPath(QStringLiteral("path"));
    TMyOPCItem *item = group->OPCItems()->AddItem(QStringLiteral("b"));
    EXPECT_FALSE(item->IsActive());
    EXPECT_EQ(item->AccessPath(), QStringLiteral("path"));
}
