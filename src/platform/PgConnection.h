#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct pg_conn;

// One connection to a PostgreSQL server through libpq. The connection string
// is libpq's own ("postgresql://user@host/db?sslmode=verify-full", or
// "service=linnet"), so a password comes from ~/.pgpass, PGPASSFILE or a
// service file and never passes through the tool. Statements take their values
// as bound parameters only; a QByteArray is sent as binary (bytea), anything
// else as text. Nothing here logs: failures are returned.
class PgConnection {
public:
    // What the server or libpq said when something failed: the message as
    // libpq gives it, and the SQLSTATE ("42501" for a refused privilege,
    // "23505" for a unique key, "" when the connection itself failed).
    struct Error {
        QString message;
        QString sqlState;
    };
    // The rows a statement returned, each value as text, or as QByteArray for
    // a bytea column; a NULL is an invalid QVariant.
    struct Result {
        QStringList columns;
        QList<QVariantList> rows;
        qint64 affected = 0; // rows an INSERT, UPDATE or DELETE touched
    };

    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Connects; waits at most timeoutSeconds (libpq's connect_timeout unless
    // the string sets its own). applicationName is shown to the server and its
    // audit (the tool passes "linnet-tool user@host").
    bool connect(const QString &conninfo, int timeoutSeconds = 5, const QString &applicationName = QString());
    bool isOpen() const;
    void close();

    std::optional<Result> exec(const QString &sql, const QVariantList &params = {});
    // Runs statements given as one text, without parameters (a migration's
    // file); the error of the first that fails.
    bool runScript(const QString &sql);
    bool begin();
    bool commit();
    void rollback();

    const Error &lastError() const { return m_error; }
    // The connection string as it may be shown or logged: a password it holds
    // (key=value or URI form) is replaced by "********".
    static QString withoutPassword(const QString &conninfo);

private:
    pg_conn *m_conn = nullptr;
    Error m_error;
};
