/*
 * Keeps a device's collection of links, each binding one server item (named by group name and item
 * id) to a property or receiver of a control, and keeps those links resolved against the current
 * server object. Setting the server, or a change in designing state, resolves every link again.
 * Removal of the server unresolves them all and clears the pointer, and removal of a watched
 * control frees or detaches its links. Repair helpers find links whose names match no item, move a
 * link to the one group that holds its id, and carry links along when a group is renamed.
 */
#include "MyOPCGUIUnit.h"

#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/Server.h"

namespace quenvaris::runtime {

TMyOPCGui::TMyOPCGui()
    : m_links(new platform::TCollection(&TdGUIItem::staticMetaObject, this))
{
    hearSiblingNotices();
}

TMyOPCGui::~TMyOPCGui()
{
    // Links leave their items before the collection frees them.
    for (int i = 0; i < m_links->count(); ++i)
        link(i)->Unresolve();
}

void TMyOPCGui::initialize(platform::Component *owner)
{
    TComponent::initialize(owner);
    setSubComponent(true);
}

void TMyOPCGui::SetOPCServer(TMyOPCServer *server)
{
    // Setting the same server again does nothing, so the links are not resolved again without
    // need.
    if (server == m_server)
        return;
    // The old server stops notifying this object and the new one starts, so the new server's
    // Remove notice reaches notification() and clears m_server before it can dangle.
    if (m_server)
        removeFreeNotification(m_server);
    m_server = server;
    if (m_server)
        freeNotification(m_server);
    // Every link resolves against the new server, including when that server is null.
    for (int i = 0; i < m_links->count(); ++i)
        link(i)->Resolve();
}

void TMyOPCGui::designingChanged()
{
    for (int i = 0; i < m_links->count(); ++i)
        link(i)->Resolve();
}

TdGUIItem *TMyOPCGui::AddItem(TMyOPCItem *item, QObject *control, int arrayPos,
                              const QString &propName)
{
    // add() creates the link inside m_links, and the setters fill it before it is returned.
    auto *newLink = static_cast<TdGUIItem *>(m_links->add());
    newLink->SetArrayPos(arrayPos);
    newLink->SetCtrlPropName(propName);
    newLink->SetControl(control);
    // A null item leaves group and item id unset; an item without a group gets an empty group
    // name.
    if (item) {
        newLink->SetOPCGroup(item->Group() ? item->Group()->Name() : QString());
        newLink->SetOPCItem(item->ItemID());
    }
    return newLink;
}

bool TMyOPCGui::DeleteItem(QObject *control, const QString &propName)
{
    for (int i = 0; i < m_links->count(); ++i) {
        TdGUIItem *candidate = link(i);
        // Only the first match is freed, and the loop returns right after the delete, so it never
        // reads the collection again.
        if (candidate->Control() == control
            && candidate->CtrlPropName().compare(propName, Qt::CaseInsensitive) == 0) {
            delete candidate;
            return true;
        }
    }
    return false;
}

TMyOPCGui *TMyOPCGui::of(const platform::Component *device)
{
    if (!device)
        return nullptr;
    // Scans the device's owned components in order and answers the first whose object is a
    // TMyOPCGui.
    for (platform::Component *owned : device->components()) {
        if (auto *gui = qobject_cast<TMyOPCGui *>(owned->object()))
            return gui;
    }
    return nullptr;
}

int TMyOPCGui::renameGroup(const QString &from, const QString &to)
{
    int taken = 0;
    for (int i = 0; i < m_links->count(); ++i) {
        // When from equals to, nothing is counted, so such a rename answers 0; group names compare
        // case-sensitively here, unlike the property name in DeleteItem.
        if (link(i)->OPCGroup() == from && from != to) {
            link(i)->SetOPCGroup(to);
            ++taken;
        }
    }
    return taken;
}

namespace {

// The items of the server's groups whose id is itemId.
QList<TMyOPCItem *> itemsWithId(TMyOPCServer *server, const QString &itemId)
{
    QList<TMyOPCItem *> found;
    // A null server gives an empty list; each group whose items contain itemId adds one entry, so
    // an id present in two groups gives two results.
    TMyOPCGroups *groups = server ? server->OPCGroups() : nullptr;
    for (int g = 0; groups && g < groups->count(); ++g) {
        if (TMyOPCItem *item = groups->GetItem(g)->OPCItems()->FindOPCItem(itemId))
            found << item;
    }
    return found;
}

bool namesAnItem(TMyOPCServer *server, const TdGUIItem *link)
{
    // A link names an item only when its group exists on the server, both names are non-blank
    // after trimming, and that group finds the id; with a null server every link is an orphan.
    TMyOPCGroup *group = server ? server->OPCGroups()->GetOPCGroup(link->OPCGroup()) : nullptr;
    return group && !link->OPCGroup().trimmed().isEmpty() && !link->OPCItem().trimmed().isEmpty()
           && group->OPCItems()->FindOPCItem(link->OPCItem());
}

} // namespace

QList<TdGUIItem *> TMyOPCGui::linksWithoutItem() const
{
    QList<TdGUIItem *> orphans;
    for (int i = 0; i < m_links->count(); ++i) {
        if (!namesAnItem(m_server, link(i)))
            orphans << link(i);
    }
    return orphans;
}

int TMyOPCGui::moveLinksToItemsOfTheirId()
{
    int moved = 0;
    // Example: an orphan with id A found in groups G1 and G2 is left alone; if A is found only in
    // G2, the link gets group name G2 and moved becomes 1. Blank ids are skipped.
    for (TdGUIItem *orphan : linksWithoutItem()) {
        if (orphan->OPCItem().trimmed().isEmpty())
            continue;
        const QList<TMyOPCItem *> candidates = itemsWithId(m_server, orphan->OPCItem());
        if (candidates.size() != 1 || !candidates.front()->Group())
            continue;
        orphan->SetOPCGroup(candidates.front()->Group()->Name());
        ++moved;
    }
    return moved;
}

void TMyOPCGui::watchControl(platform::Component *control)
{
    // The control's Remove notice then arrives in notification(), which hands it to
    // controlRemoved.
    freeNotification(control);
}

void TMyOPCGui::controlRemoved(const std::function<bool(const TdGUIItem *)> &isGone)
{
    // Walks from the end so that links leaving the collection do not shift the indices still to be
    // visited.
    for (int i = m_links->count() - 1; i >= 0; --i) {
        TdGUIItem *candidate = link(i);
        if (!isGone(candidate))
            continue;
        // Without a server the pack would keep the link; it must not keep a dangling control.
        if (m_server)
            delete candidate;
        else
            candidate->SetControl(nullptr);
    }
}

void TMyOPCGui::notification(platform::Component *component, platform::ComponentOperation op)
{
    TComponent::notification(component, op);
    // Only removals of a non-null component matter here; the base class still sees every notice
    // first.
    if (op != platform::ComponentOperation::Remove || !component)
        return;
    // When the server goes, every link is unresolved before the pointer is cleared, so no link
    // keeps an item of the freed server.
    if (m_server && component == m_server) {
        for (int i = 0; i < m_links->count(); ++i)
            link(i)->Unresolve();
        m_server = nullptr;
        return;
    }
    // Compared as components only: a widget deleted by its parent is no longer whole here.
    controlRemoved([component](const TdGUIItem *l) { return l->controlComponent() == component; });
}

} // namespace quenvaris::runtime
