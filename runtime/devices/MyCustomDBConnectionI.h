/*
 * Declares how installations reach a database connection: they store an item, get the underlying
 * connection, read a named value, and read or set the connected state. Q_DECLARE_INTERFACE lets
 * Qt's interface casts find it on a component.
 */
#pragma once

#include <QObject>
#include <QString>

namespace quenvaris::runtime {

class DatabaseConnection;
class IZELCustomDevice;
class IZELCustomInstallation;
class TMyOPCItem;

// A database connection as installations reach it.
class IZELCustomDBConnection
{
public:
    virtual ~IZELCustomDBConnection() = default;
    virtual void StoreOPCItem(IZELCustomInstallation *installation, IZELCustomDevice *device,
                              TMyOPCItem *item) = 0;
    virtual DatabaseConnection *GetADConnection() = 0;
    virtual QString GetValue(const QString &name) = 0;
    virtual bool GetConnected() = 0;
    virtual void SetConnected(bool value) = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELCustomDBConnection,
                    "{2D339B49-C283-4E0C-AABD-1E3333ACC284}")
