#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>

class SqliteStatement;
struct sqlite3;

// One connection to one SQLite database file. The connection has a unique name
// and is removed when the object dies; no QSqlDatabase is kept as a member, and
// every query made through query() must be destroyed before this object.
//
// An existing file is opened through a "mode=rw" (or "mode=ro") URI, so a
// mistyped path is never created; the file counts as open only after a first
// query succeeds, so a file that is not a database is refused at once.
//
// A path made by sharedMemoryPath() names no file but a database held in this
// process's memory, which every connection opened on that path sees (whatever
// the mode) for as long as one of them is open. The fuzz targets work on such a
// copy of the template instead of a scratch file.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };

    explicit Database(const QString &path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool isOpen() const { return m_open; }
    const QString &path() const { return m_path; }
    // The SQLite connection under it, for a harness that works on SQLite
    // directly (its statements are finalized before this object goes).
    sqlite3 *handle() const { return m_handle; }
    // The text of the last failure (open, prepare or exec).
    const QString &lastError() const { return m_lastError; }

    // A new query object bound to this connection, for a statement read once.
    // Never run one again after the schema may have changed: the QSQLITE
    // driver would read the new row into a buffer sized for the old one. The
    // calls below keep their statements safely.
    QSqlQuery query() const;

    // Runs one statement with bound parameters; false (and lastError) on failure.
    bool exec(const QString &sql, const QVariantList &binds = {});
    // Runs an INSERT with bound parameters; the new row's rowid, or nothing on failure.
    std::optional<qint64> insert(const QString &sql, const QVariantList &binds = {});
    // First column of the first row, or nothing when the statement fails or has no row.
    std::optional<QVariant> scalar(const QString &sql, const QVariantList &binds = {});
    // All rows of a statement, each as a list of values in column order; and,
    // when names is given, the names of the statement's columns.
    std::optional<QList<QVariantList>> rows(const QString &sql, const QVariantList &binds = {},
                                            QStringList *names = nullptr);

    // User tables in creation order (sqlite_master order), without SQLite's own.
    QStringList tables();
    // Exact stored name of a table matched without regard to letter case, or "".
    QString tableName(const QString &name);
    // Column names of a table in physical order (empty when the table is
    // missing). They are kept until the schema changes.
    QStringList columns(const QString &table);
    std::optional<int> rowCount(const QString &table);

    int userVersion();

    bool transaction();
    bool commit();
    bool rollback();

    // "PRAGMA integrity_check" (full) or "quick_check": true when the file is sound.
    bool integrityCheck(bool quick = false);
    // Writes a compacted copy of the database to target (VACUUM INTO); target must not exist.
    bool compactInto(const QString &target);

    // Quotes an identifier for SQL ("Group" → "\"Group\"").
    static QString quoted(const QString &identifier);

    // The path of the in-memory database called name, shared by the connections
    // of this process ("file:NAME?mode=memory&cache=shared").
    static QString sharedMemoryPath(const QString &name);
    static bool isSharedMemoryPath(const QString &path);

private:
    // Binds and runs one statement, prepared the first time its text is seen,
    // up to its first row; nullptr (and lastError) on failure. The statement
    // stays this object's: the caller reads it and then calls done() on it.
    // first tells whether the run stopped on a row.
    SqliteStatement *run(const QString &sql, const QVariantList &binds, bool *first);
    // Ends a run: resets the statement so that it holds no lock until it runs again.
    static void done(SqliteStatement *statement);

    QString m_path;
    QString m_connection;
    QString m_lastError;
    bool m_open = false;
    // The SQLite connection under the QtSql one; kept statements run on it.
    sqlite3 *m_handle = nullptr;
    // Statements by their text. Preparing is most of the cost of a short
    // statement, and the readers, writers and checks run the same few hundred
    // statements over and over.
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> m_statements;
    // Tables' columns by the name asked for, as of the schema version
    // (SQLite's schema cookie) they were read at.
    std::unordered_map<QString, QStringList> m_columns;
    qint64 m_columnsSchema = -1;
};
