#pragma once

#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <QMetaObject>
#include <QString>

namespace quenvaris::runtime {

class IControlToProperty;
class IZELOPCReceiver;
class TMyOPCGui;
class TMyOPCItem;

// A binding link from an item (by group name and item id) to a control on a form. Resolved,
// it is in its item's list of links, which the fan-out walks.
class TdGUIItem : public platform::TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QObject *Control READ Control WRITE SetControl)
    Q_PROPERTY(QString CtrlPropName READ CtrlPropName WRITE SetCtrlPropName)
    Q_PROPERTY(QString OPCGroup READ OPCGroup WRITE SetOPCGroup)
    Q_PROPERTY(QString OPCItem READ OPCItem WRITE SetOPCItem)
    Q_PROPERTY(int ArrayPos READ ArrayPos WRITE SetArrayPos)
    Q_CLASSINFO("Default.ArrayPos", "-1")
    Q_PROPERTY(QString FormatStr READ FormatStr WRITE SetFormatStr)
    Q_CLASSINFO("Default.FormatStr", "")

public:
    Q_INVOKABLE TdGUIItem();
    ~TdGUIItem() override;

    QObject *Control() const { return m_control; }
    // The control as a component, when it is one.
    platform::Component *controlComponent() const { return m_controlComponent; }
    void SetControl(QObject *control);
    // The target handed to a control with IControlToProperty; the control's own name for a
    // plain receiver. It follows the control's renames (the name at its start) and, for a
    // control that tells of them (targetRenamed), its targets' renames (the text after the
    // last ".").
    QString CtrlPropName() const { return m_ctrlPropName; }
    void SetCtrlPropName(const QString &value) { m_ctrlPropName = value; }
    QString OPCGroup() const { return m_opcGroup; }
    void SetOPCGroup(const QString &value);
    QString OPCItem() const { return m_opcItem; }
    void SetOPCItem(const QString &value);
    int ArrayPos() const { return m_arrayPos; }
    void SetArrayPos(int value) { m_arrayPos = value; }
    QString FormatStr() const { return m_formatStr; }
    void SetFormatStr(const QString &value) { m_formatStr = value; }

    // The item this link is resolved to, or none.
    TMyOPCItem *Item() const { return m_item; }
    TMyOPCGui *Gui() const;

    // The control's roles, asked once when the control is set.
    IControlToProperty *toPropertyRole() const { return m_toProperty; }
    IZELOPCReceiver *receiverRole() const { return m_receiver; }

    // Leaves the item it was resolved to, then looks the names up again.
    void Resolve();
    void Unresolve();

private Q_SLOTS:
    void followTargetName(const QString &from, const QString &to);

private:
    friend class TMyOPCItem;
    void followControlName(const QString &name);

    QObject *m_control = nullptr;
    platform::Component *m_controlComponent = nullptr;
    QMetaObject::Connection m_controlGone;
    QMetaObject::Connection m_controlRenamed;
    QMetaObject::Connection m_targetRenamed;
    QString m_controlName;
    IControlToProperty *m_toProperty = nullptr;
    IZELOPCReceiver *m_receiver = nullptr;
    QString m_ctrlPropName;
    QString m_opcGroup;
    QString m_opcItem;
    int m_arrayPos = -1;
    QString m_formatStr;
    TMyOPCItem *m_item = nullptr;
};

} // namespace quenvaris::runtime
