#pragma once

#include "runtime/opc/GUIItem.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"

#include <functional>

namespace quenvaris::runtime {

class TMyOPCItem;
class TMyOPCServer;

// A device's binding object: the links from its items to controls on the project's forms.
class TMyOPCGui : public platform::TComponent
{
    Q_OBJECT
    Q_PROPERTY(quenvaris::platform::TCollection *Items READ Items)
    Q_PROPERTY(bool UseTags READ UseTags WRITE SetUseTags)

public:
    Q_INVOKABLE TMyOPCGui();
    ~TMyOPCGui() override;

    void initialize(platform::Component *owner) override;

    platform::TCollection *Items() const { return m_links; }
    int linkCount() const { return m_links->count(); }
    TdGUIItem *link(int index) const { return m_links->itemAs<TdGUIItem>(index); }
    bool UseTags() const { return m_useTags; }
    void SetUseTags(bool value) { m_useTags = value; }

    // The server object whose items the links refer to; links resolve again when it changes.
    // While the binding object is being designed its links refer to no item, so that controls
    // on a form in the designer keep the state stored for them.
    TMyOPCServer *OPCServer() const { return m_server; }
    void SetOPCServer(TMyOPCServer *server);

    // A new resolved link from item to control.
    TdGUIItem *AddItem(TMyOPCItem *item, QObject *control, int arrayPos, const QString &propName);
    // Frees the first link to control whose CtrlPropName equals propName ignoring case.
    bool DeleteItem(QObject *control, const QString &propName);

    // The binding object among the components a device owns, or none.
    static TMyOPCGui *of(const platform::Component *device);

    // A group renamed from `from` to `to` takes its links along; answers how many it took.
    int renameGroup(const QString &from, const QString &to);
    // The links whose group name and item id name no item of the server's groups (an item
    // that a new item map dropped, a group renamed by an earlier version), in link order.
    QList<TdGUIItem *> linksWithoutItem() const;
    // Each link without an item whose item id names exactly one item of the server's groups
    // names that item's group afterwards; answers how many links were moved.
    int moveLinksToItemsOfTheirId();

    // Links keep their control watched here: when it goes, its links go.
    void watchControl(platform::Component *control);
    void controlRemoved(const std::function<bool(const TdGUIItem *)> &isGone);

protected:
    void notification(platform::Component *component, platform::ComponentOperation op) override;
    void designingChanged() override;

private:
    platform::TCollection *m_links;
    bool m_useTags = false;
    TMyOPCServer *m_server = nullptr;
};

} // namespace quenvaris::runtime
