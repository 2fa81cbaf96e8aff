#pragma once

#include "ItemTreeModel.h"

#include "runtime/opc/Item.h"

#include <vector>

namespace quenvaris::runtime {

class ComponentWatch;
class IZELCustomInstallation;

// The rows of an installation item tree: each linked device, its groups, their items and under
// each item its binding links, and under each device the links that name no item of it. Rows
// refer to the devices' own objects; when a device goes or a group, item or link collection
// changes elsewhere, the rows are rebuilt so that none outlives its object. Links this tree adds
// or deletes itself are inserted and removed row by row.
class DeviceTreeModel : public ItemTreeModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, ToDBColumn, ColumnCount };
    enum Kind : quint8 { DeviceRow, GroupRow, ItemRow, LinkRow };

    explicit DeviceTreeModel(QObject *parent = nullptr);
    ~DeviceTreeModel() override;

    void setInstallation(IZELCustomInstallation *installation);
    IZELCustomInstallation *installation() const { return m_installation; }
    void rebuild() override;
    // Drops every row and stops watching; nothing is touched afterwards.
    void clear();

    // The object a placeholder link names until the user chooses its control.
    void setPlaceholder(QObject *placeholder) { m_placeholder = placeholder; }

    Kind kind(const QModelIndex &index) const;
    platform::Component *device(const QModelIndex &index) const;
    TMyOPCGroup *group(const QModelIndex &index) const;
    TMyOPCItem *item(const QModelIndex &index) const;
    TdGUIItem *link(const QModelIndex &index) const;
    // A link row of a link whose names find no item of its device; it sits under the device.
    bool isOrphan(const QModelIndex &index) const;
    // Why a link row's link never delivers to its control's target (a series deleted, or a
    // title the chart's editor refuses), or nothing.
    QString targetProblem(const QModelIndex &index) const;

    // A new link under the item row, made by the item's device; the new row's index, or an
    // invalid one when the link could not join the item.
    QModelIndex addLink(const QModelIndex &itemRow, QObject *placeholderControl);
    // Frees the link of a link row and removes the row.
    void deleteLink(const QModelIndex &linkRow);
    void linkChanged(const QModelIndex &linkRow);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QString cellText(const QModelIndex &index) const;
    QString cellImageName(const QModelIndex &index) const;

private:
    struct AddedLink
    {
        QPointer<TdGUIItem> link;
        QPointer<TMyOPCItem> item;
    };
    void addGroupRows(Row *deviceRow);
    QString linkText(const TdGUIItem *link) const;
    void watchAll();
    void unwatchAll();
    void somethingChanged();

    IZELCustomInstallation *m_installation = nullptr;
    QObject *m_placeholder = nullptr;
    std::vector<QMetaObject::Connection> m_watches;
    ComponentWatch *m_watch;
    bool m_ownChange = false;
    // Links added in this tree, with the item row they were added under: two items of one id
    // each keep their own links while the tree is rebuilt.
    std::vector<AddedLink> m_addedHere;
};

} // namespace quenvaris::runtime
