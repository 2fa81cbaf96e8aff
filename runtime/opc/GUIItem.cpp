/*
 * A binding link between a control and an item named by group and item id. SetControl caches the
 * control's receiver roles and hooks its rename and destruction signals so the stored target name
 * keeps up with the control. Resolve looks the names up on the server of the owning GUI and adds
 * the link to that item's link list; Unresolve takes it out again. The item's destructor clears
 * the link's pointer, so the two sides never refer to each other after either is gone.
 */
#include "GUIItem.h"

#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/MyOPCGUIUnit.h"
#include "runtime/opc/Server.h"

#include "platform/core/Roles.h"

#include <utility>

namespace quenvaris::runtime {

TdGUIItem::TdGUIItem() = default;

TdGUIItem::~TdGUIItem()
{
    // Leaving the item first keeps its link list from holding a freed link.
    Unresolve();
    QObject::disconnect(m_controlGone);
    QObject::disconnect(m_controlRenamed);
    QObject::disconnect(m_targetRenamed);
}

TMyOPCGui *TdGUIItem::Gui() const
{
    // The GUI is the owner of the collection holding this link; a link outside a collection, or
    // owned by something else, has no GUI.
    return collection() ? qobject_cast<TMyOPCGui *>(collection()->owner()) : nullptr;
}

void TdGUIItem::SetControl(QObject *control)
{
    if (control == m_control)
        return;
    // Connections to the previous control go first, so its renames or destruction can no longer
    // touch this link.
    QObject::disconnect(m_controlGone);
    QObject::disconnect(m_controlRenamed);
    QObject::disconnect(m_targetRenamed);
    m_control = control;
    // Roles are asked once here; a null control leaves every role null.
    m_controlComponent = platform::Component::fromObject(control);
    m_toProperty = platform::supports<IControlToProperty>(control);
    m_receiver = platform::supports<IZELOPCReceiver>(control);
    if (!control)
        return;
    // The name is kept so followControlName knows the prefix to replace.
    m_controlName = control->objectName();
    m_controlRenamed = QObject::connect(control, &QObject::objectNameChanged, this,
                                        &TdGUIItem::followControlName);
    // targetRenamed is found through the meta-object, so only controls that declare it get
    // connected.
    if (control->metaObject()->indexOfSignal("targetRenamed(QString,QString)") >= 0)
        m_targetRenamed = QObject::connect(control, SIGNAL(targetRenamed(QString, QString)), this,
                                           SLOT(followTargetName(QString, QString)));
    // Component controls are watched by the GUI; other controls get the destroyed hook below
    // instead.
    if (TMyOPCGui *gui = Gui(); gui && m_controlComponent)
        gui->watchControl(m_controlComponent);
    // Controls that are no components still must not leave a dangling link behind.
    if (!m_controlComponent) {
        m_controlGone = QObject::connect(control, &QObject::destroyed, this, [this] {
            // The GUI drops exactly the link that is this object.
            if (TMyOPCGui *gui = Gui())
                gui->controlRemoved([this](const TdGUIItem *link) { return link == this; });
        });
    }
}

void TdGUIItem::followControlName(const QString &name)
{
    // Renaming "Gauge1" to "Gauge2" turns "gauge1" into "Gauge2" and "Gauge1.Value" into
    // "Gauge2.Value", matching without regard to letter case; with no earlier name there is no
    // prefix to replace.
    const QString before = std::exchange(m_controlName, name);
    if (before.isEmpty())
        return;
    if (m_ctrlPropName.compare(before, Qt::CaseInsensitive) == 0)
        m_ctrlPropName = name;
    else if (m_ctrlPropName.startsWith(before + QLatin1Char('.'), Qt::CaseInsensitive))
        m_ctrlPropName = name + m_ctrlPropName.mid(before.size());
}

void TdGUIItem::followTargetName(const QString &from, const QString &to)
{
    // The control finds its target by the text after the last ".", letter case counting.
    const qsizetype dot = m_ctrlPropName.lastIndexOf(QLatin1Char('.'));
    // With "Chart1.Temp" and Temp renamed to Temp2 the name becomes "Chart1.Temp2"; with no dot,
    // dot is -1 and the whole name is compared and replaced.
    if (m_ctrlPropName.mid(dot + 1) == from)
        m_ctrlPropName = m_ctrlPropName.left(dot + 1) + to;
}

void TdGUIItem::SetOPCGroup(const QString &value)
{
    // Each name setter resolves again, so the link binds once both names are set.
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
    // Nothing resolves while designing or with a blank name; whitespace only counts as blank, yet
    // the lookups below use the untrimmed names.
    if (!server || gui->isDesigning() || m_opcGroup.trimmed().isEmpty()
        || m_opcItem.trimmed().isEmpty())
        return;
    TMyOPCGroup *group = server->OPCGroups()->GetOPCGroup(m_opcGroup);
    TMyOPCItem *item = group ? group->OPCItems()->FindOPCItem(m_opcItem) : nullptr;
    if (!item)
        return;
    m_item = item;
    // The contains check keeps the link in the list once.
    if (!item->m_links.contains(this))
        item->m_links.append(this);
}

} // namespace quenvaris::runtime
