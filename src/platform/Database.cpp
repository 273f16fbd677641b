#include "platform/Database.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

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

QSqlQuery *Database::run(const QString &sql, const QVariantList &binds)
{
    const auto cached = m_statements.find(sql);
    if (cached != m_statements.end()) {
        QSqlQuery &q = cached->second.query;
        // A fresh statement refuses the wrong number of values; a reused one
        // would run with the values left from its last run instead.
        if (binds.size() != cached->second.binds) {
            m_lastError = QStringLiteral("Parameter count mismatch");
            return nullptr;
        }
        for (qsizetype i = 0; i < binds.size(); ++i)
            q.bindValue(int(i), binds.at(i));
        if (!q.exec()) {
            m_lastError = q.lastError().text();
            q.finish();
            return nullptr;
        }
        return &q;
    }

    QSqlQuery q = query();
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_lastError = q.lastError().text();
        return nullptr;
    }
    for (const QVariant &v : binds)
        q.addBindValue(v);
    // Only a statement that has run once is kept: its number of values is then
    // known to be right.
    if (!q.exec()) {
        m_lastError = q.lastError().text();
        return nullptr;
    }
    if (m_statements.size() >= kMaxStatements)
        m_statements.clear();
    return &m_statements.emplace(sql, Statement{std::move(q), binds.size()}).first->second.query;
}

void Database::done(QSqlQuery *query)
{
    if (query)
        query->finish();
}

bool Database::exec(const QString &sql, const QVariantList &binds)
{
    if (!m_open && m_lastError.isEmpty())
        m_lastError = QStringLiteral("database is not open");
    QSqlQuery *q = run(sql, binds);
    done(q);
    return q != nullptr;
}

std::optional<qint64> Database::insert(const QString &sql, const QVariantList &binds)
{
    QSqlQuery *q = run(sql, binds);
    if (!q)
        return std::nullopt;
    const qint64 id = q->lastInsertId().toLongLong();
    done(q);
    return id;
}

std::optional<QVariant> Database::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery *q = run(sql, binds);
    if (!q)
        return std::nullopt;
    std::optional<QVariant> value;
    if (q->next())
        value = q->value(0);
    done(q);
    return value;
}

std::optional<QList<QVariantList>> Database::rows(const QString &sql, const QVariantList &binds, QStringList *names)
{
    QSqlQuery *q = run(sql, binds);
    if (!q)
        return std::nullopt;
    QList<QVariantList> out;
    const QSqlRecord record = q->record();
    const int n = record.count();
    if (names) {
        names->clear();
        for (int i = 0; i < n; ++i)
            *names << record.fieldName(i);
    }
    while (q->next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q->value(i);
        out.append(std::move(row));
    }
    const bool failed = q->lastError().isValid();
    if (failed)
        m_lastError = q->lastError().text();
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
