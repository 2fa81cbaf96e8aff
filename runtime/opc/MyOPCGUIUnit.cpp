#include "MyOPCGUIUnit.h"

#include "runtime/opc/Item.h"
#include "runtime/opc/Group.h"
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
    if (server == m_server)
        return;
    if (m_server)
        removeFreeNotification(m_server);
    m_server = server;
    if (m_server)
        freeNotification(m_server);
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
    auto *newLink = static_cast<TdGUIItem *>(m_links->add());
    newLink->SetArrayPos(arrayPos);
    newLink->SetCtrlPropName(propName);
    newLink->SetControl(control);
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
        if (candidate->Control() == control
            && candidate->CtrlPropName().compare(propName, Qt::CaseInsensitive) == 0) {
            delete candidate;
            return true;
        }
    }
    return false;
}

void TMyOPCGui::watchControl(platform::Component *control)
{
    freeNotification(control);
}

void TMyOPCGui::controlRemoved(const std::function<bool(const TdGUIItem *)> &isGone)
{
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
    if (op != platform::ComponentOperation::Remove || !component)
        return;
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
