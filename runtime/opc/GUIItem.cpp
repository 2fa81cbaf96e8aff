#include "GUIItem.h"

#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/MyOPCGUIUnit.h"
#include "runtime/opc/Server.h"

#include "platform/core/Roles.h"

namespace quenvaris::runtime {

TdGUIItem::TdGUIItem() = default;

TdGUIItem::~TdGUIItem()
{
    Unresolve();
    QObject::disconnect(m_controlGone);
}

TMyOPCGui *TdGUIItem::Gui() const
{
    return collection() ? qobject_cast<TMyOPCGui *>(collection()->owner()) : nullptr;
}

void TdGUIItem::SetControl(QObject *control)
{
    if (control == m_control)
        return;
    QObject::disconnect(m_controlGone);
    m_control = control;
    m_controlComponent = platform::Component::fromObject(control);
    m_toProperty = platform::supports<IControlToProperty>(control);
    m_receiver = platform::supports<IZELOPCReceiver>(control);
    if (!control)
        return;
    if (TMyOPCGui *gui = Gui(); gui && m_controlComponent)
        gui->watchControl(m_controlComponent);
    // Controls that are no components still must not leave a dangling link behind.
    if (!m_controlComponent) {
        m_controlGone = QObject::connect(control, &QObject::destroyed, this, [this] {
            if (TMyOPCGui *gui = Gui())
                gui->controlRemoved([this](const TdGUIItem *link) { return link == this; });
        });
    }
}

void TdGUIItem::SetOPCGroup(const QString &value)
{
    m_opcGroup = value;
    Resolve();
}

void TdGUIItem::SetOPCItem(const QString &value)
{
    m_opcItem = value;
    Resolve();
}

void TdGUIItem::Unresolve()
{
    if (!m_item)
        return;
    m_item->m_links.removeOne(this);
    m_item = nullptr;
}

void TdGUIItem::Resolve()
{
    Unresolve();
    TMyOPCGui *gui = Gui();
    TMyOPCServer *server = gui ? gui->OPCServer() : nullptr;
    if (!server || gui->isDesigning() || m_opcGroup.trimmed().isEmpty()
        || m_opcItem.trimmed().isEmpty())
        return;
    TMyOPCGroup *group = server->OPCGroups()->GetOPCGroup(m_opcGroup);
    TMyOPCItem *item = group ? group->OPCItems()->FindOPCItem(m_opcItem) : nullptr;
    if (!item)
        return;
    m_item = item;
    if (!item->m_links.contains(this))
        item->m_links.append(this);
}

} // namespace quenvaris::runtime
