#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// One statement prepared on SQLite's own interface and kept to run again.
//
// A statement is not kept as a QSqlQuery: the QSQLITE driver sizes its row
// buffer from the statement's column count before the first step, and SQLite
// prepares a statement again inside that step when the schema changed since
// (a column added or dropped, a table made again, a savepoint rolled back over
// a schema change, another connection's change). The driver then writes the
// new, longer row into the old buffer. Here the shape of a row is read after
// each step, so a statement SQLite prepared again is read as it now is.
//
// Values come back as the QSQLITE driver gives them (integers as qlonglong,
// reals as double, text as QString, blobs as QByteArray, NULL as a null
// QString), and are bound as it binds them, so that callers see no difference.
class SqliteStatement {
public:
    enum class Step { Row, Done, Failed };

    // Prepares sql on handle; check ok(), or error() for SQLite's reason.
    SqliteStatement(sqlite3 *handle, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool ok() const { return m_statement != nullptr; }
    const QString &error() const { return m_error; }

    // Binds values in order, as many as the statement has parameters; false
    // (and error) when the number differs or SQLite refuses one.
    bool bind(const QVariantList &values);
    Step step();
    // Puts the statement back to its start and lets go of any lock it holds.
    void reset();

    // The current row's shape and values (after step() gave Row, or for the
    // names after any step).
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;

private:
    void fail(const QString &driverText);

    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
};
