/*
 * Binds the Yun device component to a shared TZELArduinoYun transport, to which the server and
 * port properties forward. Item reads go through the transport and report success or failure to a
 * RoundStatus, whose messages name the component and its server. Deactivation and destruction
 * raise the transport's abort flag so that a pending request ends early.
 */
#include "ArduinoYun.h"

namespace quenvaris::runtime {

TMyArduinoYun::TMyArduinoYun()
    : fZELArduinoYun(std::make_shared<TZELArduinoYun>())
    , m_roundStatus(this, [this](const QString &detail) {
        SetNotifyInformation(name() + QStringLiteral(" server ") + ServerIP()
                             + QStringLiteral(": ") + detail);
    })
{}

TMyArduinoYun::~TMyArduinoYun() = default;

void TMyArduinoYun::SetActive(bool value)
{
    // Activating, or deactivating an inactive component, needs no abort. Only a real shutdown sets
    // the flag around the base call, then clears it so that later activation can make requests
    // again.
    if (value || !GetActive()) {
        TIDEComponentOPCServerTimer::SetActive(value);
        return;
    }
    fZELArduinoYun->setAborting(true);
    TIDEComponentOPCServerTimer::SetActive(false);
    fZELArduinoYun->setAborting(false);
}

void TMyArduinoYun::MyBeforeDestroy()
{
    // The flag stays set, since the component is going away.
    fZELArduinoYun->setAborting(true);
    TIDEComponentOPCServerTimer::MyBeforeDestroy();
}

bool TMyArduinoYun::ReadOPCItem(TMyOPCItem *item)
{
    try {
        const bool read = fZELArduinoYun->ReadOPCItemValue(item);
        m_roundStatus.succeeded();
        return read;
    } catch (const ArduinoError &e) {
        // Errors caused by the abort are not reported as round failures; the error is rethrown in
        // either case.
        if (!fZELArduinoYun->isAborting())
            m_roundStatus.failed(e.message());
        throw;
    }
}

void TMyArduinoYun::GetItemDefinitions(TItemDefinitionList &list)
{
    fZELArduinoYun->GetOPCItemsMap(list);
}

QString TMyArduinoYun::ConnectionProblem()
{
    QString reason;
    // Without a server address, the editing reason is returned and no request is tried.
    if (!EditingAllowed(reason))
        return reason;
    const QString failure = fZELArduinoYun->reachFailure();
    if (failure.isEmpty())
        return {};
    return name() + QStringLiteral(" server ") + ServerIP() + QStringLiteral(": ") + failure;
}

bool TMyArduinoYun::EditingAllowed(QString &aReason)
{
    if (!ServerIP().isEmpty())
        return true;
    aReason = QStringLiteral("Not ip configured");
    return false;
}

} // namespace quenvaris::runtime
