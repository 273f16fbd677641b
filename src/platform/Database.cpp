#include "platform/Database.h"

#include "platform/SqliteStatement.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

namespace {
QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("linnet-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

constexpr int kBusyTimeoutMs = 2000;
// More distinct statements than one connection normally runs; past it the
// cache starts again (texts built from table and column names are bounded, but
// a caller could build many).
constexpr std::size_t kMaxStatements = 256;
} // namespace

Database::Database(const QString &path, Mode mode) : m_path(path), m_connection(nextConnectionName())
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
        if (isSharedMemoryPath(path)) {
            // Already a URI. Read-only is set below: SQLite's read-only open flag
            // does not hold on a connection that shares its cache with writers.
            db.setDatabaseName(path);
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        } else if (mode == Mode::Create) {
            db.setDatabaseName(path);
        } else {
            // A URI keeps SQLite from creating a file that does not exist.
            QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
            uri += mode == Mode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
            db.setDatabaseName(uri);
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            if (mode == Mode::ReadOnly)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        if (!db.open()) {
            m_lastError = db.lastError().text();
            return;
        }
    }
    {
        const QVariant handle = QSqlDatabase::database(m_connection, false).driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    }
    if (!m_handle) {
        m_lastError = QStringLiteral("the SQLite driver gave no connection handle");
        return;
    }
    // SQLite opens lazily: only a first read tells whether the file is a database.
    m_open = true;
    if (!scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        m_open = false;
    if (m_open && mode == Mode::ReadOnly && isSharedMemoryPath(path) && !exec(QStringLiteral("PRAGMA query_only = ON")))
        m_open = false;
}

Database::~Database()
{
    // Every statement goes before the connection closes.
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery Database::query() const
{
    return QSqlQuery(QSqlDatabase::database(m_connection, false));
}

SqliteStatement *Database::run(const QString &sql, const QVariantList &binds, bool *first)
{
    auto kept = m_statements.find(sql);
    if (kept == m_statements.end()) {
        auto statement = std::make_unique<SqliteStatement>(m_handle, sql);
        if (!statement->ok()) {
            m_lastError = statement->error();
            return nullptr;
        }
        if (m_statements.size() >= kMaxStatements)
            m_statements.clear();
        kept = m_statements.emplace(sql, std::move(statement)).first;
    }
    SqliteStatement *statement = kept->second.get();
    // A reused statement is checked as a fresh one: the wrong number of values
    // is refused, never run with the values left from its last run.
    if (!statement->bind(binds)) {
        m_lastError = statement->error();
        statement->reset();
        return nullptr;
    }
    const SqliteStatement::Step step = statement->step();
    if (step == SqliteStatement::Step::Failed) {
        m_lastError = statement->error();
        statement->reset();
        return nullptr;
    }
    *first = step == SqliteStatement::Step::Row;
    return statement;
}

void Database::done(SqliteStatement *statement)
{
    if (statement)
        statement->reset();
}

bool Database::exec(const QString &sql, const QVariantList &binds)
{
    if (!m_open && m_lastError.isEmpty())
        m_lastError = QStringLiteral("database is not open");
    bool row = false;
    SqliteStatement *q = run(sql, binds, &row);
    done(q);
    return q != nullptr;
}

std::optional<qint64> Database::insert(const QString &sql, const QVariantList &binds)
{
    bool row = false;
    SqliteStatement *q = run(sql, binds, &row);
    if (!q)
        return std::nullopt;
    const qint64 id = sqlite3_last_insert_rowid(m_handle);
    done(q);
    return id;
}

std::optional<QVariant> Database::scalar(const QString &sql, const QVariantList &binds)
{
    bool row = false;
    SqliteStatement *q = run(sql, binds, &row);
    if (!q)
        return std::nullopt;
    std::optional<QVariant> value;
    if (row)
        value = q->value(0);
    done(q);
    return value;
}

std::optional<QList<QVariantList>> Database::rows(const QString &sql, const QVariantList &binds, QStringList *names)
{
    bool row = false;
    SqliteStatement *q = run(sql, binds, &row);
    if (!q)
        return std::nullopt;
    // The shape is read after the first step, when SQLite has prepared the
    // statement again if the schema changed since it was kept.
    const int n = q->columnCount();
    if (names) {
        names->clear();
        for (int i = 0; i < n; ++i)
            *names << q->columnName(i);
    }
    QList<QVariantList> out;
    SqliteStatement::Step step = row ? SqliteStatement::Step::Row : SqliteStatement::Step::Done;
    while (step == SqliteStatement::Step::Row) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << q->value(i);
        out.append(std::move(values));
        step = q->step();
    }
    const bool failed = step == SqliteStatement::Step::Failed;
    if (failed)
        m_lastError = q->error();
    done(q);
    if (failed)
        return std::nullopt;
    return out;
}

QStringList Database::tables()
{
    QStringList out;
    const auto r = rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    if (r)
        for (const QVariantList &row : *r)
            out << row.value(0).toString();
    return out;
}

QString Database::tableName(const QString &name)
{
    // SQLite's NOCASE folds the ASCII letters, which is every name our files
    // use; SQLite finds the name instead of the whole list coming back.
    const auto found =
        scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                              "NOCASE AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid LIMIT 1"),
               {name});
    if (found)
        return found->toString();
    // Beyond ASCII, Qt's folding decides, as for any other name of the file.
    for (const QString &t : tables())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

QStringList Database::columns(const QString &table)
{
    // Columns change only with the schema, whose every change SQLite counts;
    // reading a table's columns compiles a statement in SQLite each time, and
    // the validity check asks for a dozen tables' at every run.
    const std::optional<QVariant> schema = scalar(QStringLiteral("PRAGMA schema_version"));
    const qint64 version = schema ? schema->toLongLong() : -1;
    if (version < 0 || version != m_columnsSchema) {
        m_columns.clear();
        m_columnsSchema = version;
    }
    if (version >= 0)
        if (const auto kept = m_columns.find(table); kept != m_columns.end())
            return kept->second;
    QStringList out;
    const auto r = rows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    if (!r)
        return out;
    for (const QVariantList &row : *r)
        out << row.value(0).toString();
    if (version >= 0)
        m_columns.emplace(table, out);
    return out;
}

std::optional<int> Database::rowCount(const QString &table)
{
    const auto v = scalar(QStringLiteral("SELECT count(*) FROM ") + quoted(table));
    if (!v)
        return std::nullopt;
    return v->toInt();
}

int Database::userVersion()
{
    const auto v = scalar(QStringLiteral("PRAGMA user_version"));
    return v ? v->toInt() : -1;
}

bool Database::transaction()
{
    return exec(QStringLiteral("BEGIN"));
}

bool Database::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

bool Database::rollback()
{
    return exec(QStringLiteral("ROLLBACK"));
}

bool Database::integrityCheck(bool quick)
{
    const auto r = rows(quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"));
    return r && r->size() == 1 && r->first().value(0).toString() == QLatin1String("ok");
}

bool Database::compactInto(const QString &target)
{
    return exec(QStringLiteral("VACUUM INTO ?"), {target});
}

QString Database::quoted(const QString &identifier)
{
    // Built in one allocation: record sets quote names for every row they write.
    QString out;
    out.reserve(identifier.size() + 2);
    out += u'"';
    for (const QChar c : identifier) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

namespace {
const QString kSharedMemoryScheme = QStringLiteral("file:");
const QString kSharedMemoryQuery = QStringLiteral("?mode=memory&cache=shared");
} // namespace

QString Database::sharedMemoryPath(const QString &name)
{
    return kSharedMemoryScheme + QString::fromLatin1(QUrl::toPercentEncoding(name)) + kSharedMemoryQuery;
}

bool Database::isSharedMemoryPath(const QString &path)
{
    return path.startsWith(kSharedMemoryScheme) && path.endsWith(kSharedMemoryQuery);
}
