/*
 * Stores item readings in an SQLite file through the base connection's query object: setFile()
 * names the file, CheckDBStructure() makes the table after the base class's own checks, and
 * StoreOPCItem() inserts one row per call. allowConnect lets a test refuse the connection, and
 * storedCount counts the rows written.
 */
#pragma once

#include "runtime/devices/MyCustomDBConnection.h"
#include "runtime/opc/CustomDeviceI.h"
#include "runtime/opc/Item.h"

#include "platform/variant/VariantText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace quenvaris::testing {

// A concrete database connection as a project would have one: stores every item it is handed
// into the table "readings" of an SQLite file.
class SqliteItemStore : public runtime::TMyCustomDBConnection
{
    Q_OBJECT

public:
    // Q_INVOKABLE lets the meta-object system construct it by type.
    Q_INVOKABLE SqliteItemStore() = default;

    void setFile(const QString &path)
    {
        ADConnection()->Params() = {QStringLiteral("DriverID=SQLite"),
                                    QStringLiteral("Database=") + path};
    }
    bool CanConnect() override { return allowConnect; }
    void CheckDBStructure() override
    {
        TMyCustomDBConnection::CheckDBStructure();
        // One row per item and round: no waiting for the disk after each.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS readings (device TEXT, item TEXT, "
                            "value TEXT, quality INTEGER, stamp REAL)"));
    }
    void StoreOPCItem(runtime::IZELCustomInstallation *,
                      runtime::IZELCustomDevice *device,
                      runtime::TMyOPCItem *item) override
    {
        // No query object means no open connection, which throws instead of writing.
        QSqlQuery *query = ADConnection()->query();
        if (!query)
            throw std::runtime_error("not connected");
        const runtime::TItemReading reading = item->Reading();
        // Values are bound in the table's column order: device, item, value as text, quality, time
        // stamp.
        query->prepare(QStringLiteral("INSERT INTO readings VALUES (?, ?, ?, ?, ?)"));
        query->addBindValue(device->DeviceName());
        query->addBindValue(item->ItemID());
        query->addBindValue(platform::valueStr(reading.value));
        query->addBindValue(reading.quality);
        query->addBindValue(reading.timeStamp);
        if (!query->exec())
            throw std::runtime_error(query->lastError().text().toStdString());
        // Counted only after the insert succeeded.
        ++storedCount;
    }

    bool allowConnect = true;
    int storedCount = 0;

private:
    void exec(const QString &statement)
    {
        QSqlQuery *query = ADConnection()->query();
        // A missing query object or a failed statement both throw.
        if (!query || !query->exec(statement))
            throw std::runtime_error("cannot prepare the table");
    }
};

} // namespace quenvaris::testing
