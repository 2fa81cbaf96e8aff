/*
 * Manages one named Qt SQL connection per object, opened from "name=value" parameter lines. A
 * process-wide atomic counter gives each object a unique connection name, so two objects never
 * share a registry entry. open() maps the DriverID to a Qt driver, registers the connection
 * afresh, applies the parameters and creates the query. close() drops the query before closing the
 * connection, and the destructor also removes the registration.
 */
#include "DatabaseConnection.h"

#include <QSqlError>

#include <atomic>

namespace quenvaris::runtime {

namespace {

QString qtDriverFor(const QString &driverId)
{
    // An empty DriverID counts as SQLite, and matching ignores case, so "pg" gives QPSQL. An
    // unknown id such as "QODBC" is passed on unchanged as the Qt driver name.
    if (driverId.isEmpty() || driverId.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("QSQLITE");
    if (driverId.compare(QLatin1String("PG"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("QPSQL");
    if (driverId.compare(QLatin1String("MySQL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("QMYSQL");
    return driverId;
}

} // namespace

DatabaseConnection::DatabaseConnection()
{
    static std::atomic<quint64> counter{0};
    m_connectionName = QStringLiteral("quenvaris-db-%1").arg(++counter);
}

DatabaseConnection::~DatabaseConnection()
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QString DatabaseConnection::value(const QString &name) const
{
    // The name matches without regard to case and the first matching line wins, so with "Port=1"
    // and "port=2", value("PORT") gives "1". A line without '=' never matches.
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : m_params) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return {};
}

bool DatabaseConnection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QSqlDatabase DatabaseConnection::database() const
{
    // Passing false looks the connection up without trying to open it.
    return QSqlDatabase::database(m_connectionName, false);
}

void DatabaseConnection::open()
{
    if (isOpen())
        return;
    const QString driver = qtDriverFor(value(QStringLiteral("DriverID")));
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EDatabaseError(QStringLiteral("Database driver %1 is not available").arg(driver));
    // A registration left from an earlier closed connection is removed, so the connection is
    // registered afresh with the current driver.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
    db.setDatabaseName(value(QStringLiteral("Database")));
    db.setUserName(value(QStringLiteral("User_Name")));
    db.setPassword(value(QStringLiteral("Password")));
    db.setHostName(value(QStringLiteral("Server")));
    // A missing or unreadable Port gives 0, which leaves the driver's default port.
    if (const int port = value(QStringLiteral("Port")).toInt(); port > 0)
        db.setPort(port);
    if (driver == QLatin1String("QSQLITE"))
        // An SQLite file that does not exist yet is created, but a folder that does not exist
        // is an error, not an empty in-memory database.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI=0"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        // The local handle is released before removeDatabase, because Qt expects no copy of the
        // connection to be in use when it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw EDatabaseError(message.isEmpty() ? QStringLiteral("Cannot open the database")
                                               : message);
    }
    // The query is bound to this connection, so it must be destroyed before the connection closes;
    // close() resets it first.
    m_query = std::make_unique<QSqlQuery>(db);
}

void DatabaseConnection::close()
{
    m_query.reset();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = database();
        db.close();
    }
}

} // namespace quenvaris::runtime
