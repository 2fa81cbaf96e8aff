/*
 * Tests TCollection, which holds items of one class given by a meta-object. add appends an item,
 * insert places one at an index, and each item knows its index and collection. setIndex moves an
 * item, deleting an item takes it out, and a class that is not a TCollectionItem, or a null
 * meta-object, is refused with ComponentError. Group carries an int tag so that the order can be
 * read back.
 */
#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

class Group : public TCollectionItem
{
    Q_OBJECT

public:
    // Marked Q_INVOKABLE so that the collection can construct items through the meta-object it was
    // given.
    Q_INVOKABLE Group() = default;
    int tag = 0;
};

class NotAnItem : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE NotAnItem() = default;
};

// Reads the tag of each item in index order, letting a test compare the whole order in one
// expression.
std::vector<int> tags(const TCollection &c)
{
    std::vector<int> result;
    for (int i = 0; i < c.count(); ++i)
        result.push_back(c.itemAs<Group>(i)->tag);
    return result;
}

} // namespace

TEST(Collection, CreatesItemsOfItsClassInOrderAndKnowsTheirPlace)
{
    QObject owner;
    auto *groups = new TCollection(&Group::staticMetaObject, &owner);
    EXPECT_EQ(groups->owner(), &owner);
    int changed = 0;
    QObject::connect(groups, &TCollection::changed, [&] { ++changed; });
    for (int tag : {1, 2, 3})
        static_cast<Group *>(groups->add())->tag = tag;
    static_cast<Group *>(groups->insert(0))->tag = 0;
    EXPECT_EQ(tags(*groups), (std::vector<int>{0, 1, 2, 3}));
    // Four changes: one for each of the three adds and one for the insert.
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(groups->item(2)->index(), 2);
    EXPECT_EQ(groups->item(2)->collection(), groups);
    // With four items the valid indexes are 0 to 3, so index 4 answers nullptr rather than
    // failing.
    EXPECT_EQ(groups->item(4), nullptr);
    EXPECT_EQ(groups->item(0)->displayName(), "Group");
}

TEST(Collection, DeletingAnItemTakesItOutAndMovingReorders)
{
    TCollection groups(&Group::staticMetaObject);
    for (int tag : {1, 2, 3, 4})
        static_cast<Group *>(groups.add())->tag = tag;
    // Deleting the item directly is enough to take it out; no call on the collection is needed.
    delete groups.item(1);
    EXPECT_EQ(tags(groups), (std::vector<int>{1, 3, 4}));
    groups.remove(0);
    EXPECT_EQ(tags(groups), (std::vector<int>{3, 4}));
    groups.item(1)->setIndex(0);
    EXPECT_EQ(tags(groups), (std::vector<int>{4, 3}));
    // An index past the end moves the item to the last place, so 99 puts tag 4 after tag 3.
    groups.item(0)->setIndex(99);
    EXPECT_EQ(tags(groups), (std::vector<int>{3, 4}));
    groups.clear();
    EXPECT_EQ(groups.count(), 0);
}

TEST(Collection, RefusesAnItemClassThatIsNoCollectionItem)
{
    EXPECT_THROW(TCollection(&NotAnItem::staticMetaObject), ComponentError);
    EXPECT_THROW(TCollection(nullptr), ComponentError);
}

#include "collection_test.moc"
