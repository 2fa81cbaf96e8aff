#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <vector>

namespace quenvaris::platform {

class TCollection;

// One element of a collection property. Its published properties are what an "item" block of
// a form file holds. Deleting an item takes it out of its collection.
class TCollectionItem : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE TCollectionItem() = default;
    ~TCollectionItem() override;

    TCollection *collection() const { return m_collection; }
    int index() const;
    // Moves the item to another place in its collection.
    void setIndex(int index);
    virtual QString displayName() const;

    // Properties (dotted names included) that the form file gave the item: written back even
    // where they hold the declared default ("DefaultItem.IsActive = True", "ArrayPos = -1").
    void noteReadProperty(const QString &name) { m_readProperties.insert(name.toLower()); }
    bool wasPropertyRead(const QString &name) const
    {
        return m_readProperties.contains(name.toLower());
    }

private:
    friend class TCollection;
    TCollection *m_collection = nullptr;
    QSet<QString> m_readProperties;
};

// An ordered list of items of one class that the collection creates and owns. The object that
// publishes the collection is its QObject parent.
class TCollection : public QObject
{
    Q_OBJECT

public:
    // itemClass derives from TCollectionItem and has a Q_INVOKABLE default constructor.
    explicit TCollection(const QMetaObject *itemClass, QObject *owner = nullptr);
    ~TCollection() override;

    const QMetaObject *itemClass() const { return m_itemClass; }
    QObject *owner() const { return parent(); }

    int count() const { return int(m_items.size()); }
    TCollectionItem *item(int index) const;
    template<class T>
    T *itemAs(int index) const
    {
        return qobject_cast<T *>(item(index));
    }

    TCollectionItem *add();
    TCollectionItem *insert(int index);
    void remove(int index);
    void clear();

signals:
    // After items were added, removed or moved.
    void changed();

private:
    friend class TCollectionItem;
    void take(TCollectionItem *item);
    void move(TCollectionItem *item, int index);

    const QMetaObject *m_itemClass;
    std::vector<TCollectionItem *> m_items;
};

} // namespace quenvaris::platform
