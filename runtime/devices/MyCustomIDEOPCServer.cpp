/*
 * Ties each device to an OPC server sub-component it owns and to a GUI binder that links controls
 * to its items. It also handles activation: automatic in a run after loading, or on request at
 * design time. Activation failures become a status text, which ConnectionProblem returns while the
 * device is inactive. WizardBuildOPCMap rebuilds a single "default" group, either from a real
 * server's browse list or from the device's own catalogue.
 */
#include "MyCustomIDEOPCServer.h"

namespace quenvaris::runtime {

void TIDEComponentOPCServerCustom::initialize(platform::Component *owner)
{
    TMyCustomDevice::initialize(owner);
    // The server is created before the GUI binder, because the binder is bound to it.
    fOPCServer = platform::createComponent<TMyOPCServer>(this);
    fOPCServer->setSubComponent(true);
    fOPCServer->SetServerName(ServerName());
    fOPCGui = platform::createComponent<TMyOPCGui>(this);
    fOPCGui->SetOPCServer(fOPCServer);
    fOPCGui->SetUseTags(true);
    fAutoActivate = true;
}

void TIDEComponentOPCServerCustom::loaded()
{
    TMyCustomDevice::loaded();
    // The sub-component may still be marked as loading. It is finished first, so it is ready
    // before any activation.
    if (fOPCServer->isLoading())
        fOPCServer->loaded();
    // Activates only in a run, with AutoActivateOnRun on and a non-empty server name.
    if (engineRunMode() && fAutoActivate && !ServerName().isEmpty())
        SetActive(true);
}

bool TIDEComponentOPCServerCustom::GetActive()
{
    return fOPCServer->Active();
}

void TIDEComponentOPCServerCustom::SetActive(bool value)
{
    // Any exception, not only a missing server, is reported as "not found".
    try {
        fOPCServer->SetActive(value);
    } catch (...) {
        reportServerNotFound();
    }
}

void TIDEComponentOPCServerCustom::reportServerNotFound()
{
    fConnectionProblem = name() + QStringLiteral(" opc server ") + fOPCServer->ServerName()
                         + QStringLiteral(" not found");
    SetNotifyInformation(fConnectionProblem);
}

QString TIDEComponentOPCServerCustom::ConnectionProblem()
{
    // Empty while the device is active, so a problem left from an earlier attempt is hidden once
    // the server runs.
    return GetActive() ? QString() : fConnectionProblem;
}

void TIDEComponentOPCServerCustom::SetActivateOnDesign(bool value)
{
    fActivateOnDesign = value;
    // Outside form reading, an activation failure propagates to the caller.
    if (!isLoading()) {
        fOPCServer->SetActive(value);
        return;
    }
    // A form file stored while its server was at hand must still load where the server is
    // not (no server but the simulation is ever found here): the device stays inactive.
    try {
        fOPCServer->SetActive(value);
    } catch (...) {
        reportServerNotFound();
    }
}

bool TIDEComponentOPCServerCustom::ReadOPCItem(TMyOPCItem *)
{
    return true;
}

void TIDEComponentOPCServerCustom::GetItemDefinitions(TItemDefinitionList &)
{}

void TIDEComponentOPCServerCustom::WizardBuildOPCMap()
{
    // Read rounds finish before the groups are removed, so no round reads items that are being
    // deleted.
    waitForReadRounds();
    TMyOPCGroups *groups = fOPCServer->OPCGroups();
    groups->RemoveAll();
    TMyOPCGroup *group = groups->Add(QStringLiteral("default"));
    if (IsRealOPCClient()) {
        for (const QString &itemId : fOPCServer->Browse())
            group->OPCItems()->AddItem(itemId, false)->SetIsActive(false);
        return;
    }
    TItemDefinitionList catalogue;
    GetItemDefinitions(catalogue);
    for (const TItemDefinition &definition : catalogue) {
        TMyOPCItem *item = group->OPCItems()->AddItem(definition.ItemId, false);
        // Catalogue items also start inactive and take their properties from their definition.
        item->SetActive(false);
        item->SetPropertiesByItemDefinition(definition);
    }
}

void TIDEComponentOPCServerCustom::SetOnMyDatachange(TMyOnOPCDataChangeEvent value)
{
    fOPCServer->SetOnMyDatachange(std::move(value));
}

TdGUIItem *TIDEComponentOPCServerCustom::AddGUIItem(TMyOPCItem *item, QObject *control,
                                                    const QString &propName)
{
    return fOPCGui->AddItem(item, control, -1, propName);
}

void TIDEComponentOPCServerCustom::DeleteGUIItem(QObject *control, const QString &propName)
{
    fOPCGui->DeleteItem(control, propName);
}

} // namespace quenvaris::runtime
