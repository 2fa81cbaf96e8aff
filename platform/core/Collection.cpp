/*
 * An ordered list of items that the collection creates from one meta-class, owns and deletes. Each
 * item points back to its collection, so deleting an item removes it through take(), and setIndex
 * moves it through move(). Changes to the list emit changed().
 */
#include "Collection.h"

#include "Component.h"

#include <algorithm>

namespace quenvaris::platform {

TCollectionItem::~TCollectionItem()
{
    if (m_collection)
        m_collection->take(this);
}

int TCollectionItem::index() const
{
    if (!m_collection)
        return -1;
    const auto &items = m_collection->m_items;
    // An item's position is not stored, so this is a linear search.
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::setIndex(int index)
{
    if (m_collection)
        m_collection->move(this, index);
}

QString TCollectionItem::displayName() const
{
    return Component::classNameOf(metaObject());
}

TCollection::TCollection(const QMetaObject *itemClass, QObject *owner)
    : QObject(owner)
    , m_itemClass(itemClass)
{
    if (!itemClass || !itemClass->inherits(&TCollectionItem::staticMetaObject))
        throw ComponentError(QStringLiteral("A collection holds TCollectionItem descendants"));
}

TCollection::~TCollection()
{
    // The items go before QObject deletes its children, so none calls back into a half-gone list.
    const auto items = std::move(m_items);
    m_items.clear();
    for (TCollectionItem *item : items) {
        item->m_collection = nullptr;
        delete item;
    }
}

TCollectionItem *TCollection::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[size_t(index)];
}

TCollectionItem *TCollection::add()
{
    return insert(count());
}

TCollectionItem *TCollection::insert(int index)
{
    // newInstance returns null without a Q_INVOKABLE constructor, which lands in the error branch.
    QObject *created = m_itemClass->newInstance();
    auto *item = qobject_cast<TCollectionItem *>(created);
    if (!item) {
        delete created;
        throw ComponentError(QStringLiteral("%1 cannot be created")
                                 .arg(Component::classNameOf(m_itemClass)));
    }
    item->setParent(this);
    item->m_collection = this;
    // Out-of-range positions are clamped: insert(-3) puts the item first, insert(99) on two items
    // appends.
    index = std::clamp(index, 0, count());
    m_items.insert(m_items.begin() + index, item);
    emit changed();
    return item;
}

void TCollection::remove(int index)
{
    // A bad index yields null, and deleting null does nothing; a real item leaves the list through
    // its destructor's take().
    delete item(index);
}

void TCollection::clear()
{
    if (m_items.empty())
        return;
    const auto items = std::move(m_items);
    m_items.clear();
    for (TCollectionItem *item : items) {
        item->m_collection = nullptr;
        delete item;
    }
    emit changed();
}

void TCollection::take(TCollectionItem *item)
{
    std::erase(m_items, item);
    item->m_collection = nullptr;
    emit changed();
}

void TCollection::move(TCollectionItem *item, int index)
{
    const int from = item->index();
    // Clamped to a valid slot: setIndex(10) in a list of 3 moves the item to index 2, then erase
    // and insert place it there.
    index = std::clamp(index, 0, count() - 1);
    if (from < 0 || from == index)
        return;
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + index, item);
    emit changed();
}

} // namespace quenvaris::platform
