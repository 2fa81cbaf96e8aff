/*
 * Runs the connection's life cycle. When the form loads in the designer, the connection is closed.
 * In a run, it tries to connect and then checks the structure, and every outcome becomes a status
 * text. SetConnected opens or closes the connection and raises an event by the resulting state.
 * CanConnect and CheckDBStructure are the hooks that subclasses fill in.
 */
#include "MyCustomDBConnection.h"

namespace quenvaris::runtime {

TMyCustomDBConnection::TMyCustomDBConnection()
    : fADConnection(std::make_unique<DatabaseConnection>())
{}

TMyCustomDBConnection::~TMyCustomDBConnection() = default;

void TMyCustomDBConnection::loaded()
{
    TZELIDEComponent::loaded();
    if (!engineRunMode()) {
        // A stored Connected = True opens nothing in the designer.
        try {
            // Any failure while closing is swallowed, so the form still loads in the designer.
            SetConnected(false);
        } catch (...) {
        }
        return;
    }
    connectInRun();
}

void TMyCustomDBConnection::connectInRun()
{
    SetNotifyInformation(QStringLiteral("Trying to connect"));
    // A database that cannot be reached is reported; it never stops the form from loading.
    try {
        SetConnected(true);
        // CanConnect may refuse without throwing, which leaves the connection closed; the
        // structure is then not checked.
        if (!GetConnected()) {
            SetNotifyInformation(QStringLiteral("Not connected to database"));
            return;
        }
        SetNotifyInformation(QStringLiteral("Connected to database"));
        CheckDBStructure();
    } catch (const EDatabaseError &e) {
        SetNotifyInformation(QStringLiteral("Error connecting to database EDatabaseError error "
                                            "raised, with message : ")
                             + QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        SetNotifyInformation(QStringLiteral("Error connecting to database Exception error "
                                            "raised, with message : ")
                             + QString::fromUtf8(e.what()));
    } catch (...) {
        SetNotifyInformation(QStringLiteral("Error connecting to database Exception error "
                                            "raised, with message : unknown error"));
    }
}

void TMyCustomDBConnection::SetConnected(bool value)
{
    if (isLoading())
        return;
    if (!value)
        fADConnection->close();
    else if (CanConnect())
        fADConnection->open();
    // The event follows the resulting state, not the request. With the base CanConnect returning
    // false, SetConnected(true) leaves the connection closed and raises OnDisconnected. Repeating
    // a call raises its event again.
    if (fADConnection->isOpen())
        fOnConnectedEvent.invoke(this);
    else
        fOnDisconnectedEvent.invoke(this);
}

void TMyCustomDBConnection::CheckDBStructure()
{
    SetNotifyInformation(QStringLiteral("Checking DB Structure"));
}

// The base stores nothing; subclasses override this to keep the item.
void TMyCustomDBConnection::StoreOPCItem(IZELCustomInstallation *, IZELCustomDevice *,
                                         TMyOPCItem *)
{}

} // namespace quenvaris::runtime
