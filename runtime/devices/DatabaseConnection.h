#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace quenvaris::runtime {

// A database that cannot be opened, with the driver's message.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The database connection of a database component: its parameters are lines "name=value"
// (DriverID, Database, User_Name, Password, Server, Port). DriverID SQLite (the default, an
// embedded file), PG (PostgreSQL) or MySQL; any other DriverID is taken as a Qt driver name.
class DatabaseConnection
{
public:
    DatabaseConnection();
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    QStringList &Params() { return m_params; }
    const QStringList &Params() const { return m_params; }
    // The value of one parameter; empty when there is none.
    QString value(const QString &name) const;

    bool isOpen() const;
    // Opens with the current parameters; throws EDatabaseError when it cannot.
    void open();
    void close();

    QSqlDatabase database() const;
    // A query on this connection, for subclasses; valid while the connection is open.
    QSqlQuery *query() { return m_query.get(); }

private:
    QString m_connectionName;
    QStringList m_params;
    std::unique_ptr<QSqlQuery> m_query;
};

} // namespace quenvaris::runtime
