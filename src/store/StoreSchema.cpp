/*
 * Reads the compiled-in migration scripts from the ":/store" resource folder and applies the ones
 * newer than the number the store records. init() first takes a transaction-scoped advisory lock
 * and makes the linnet schema and its migration table if they are missing. It then reads the
 * current number, refuses a store ahead of the tool, and runs and records each newer script. The
 * whole run commits once at the end. Every failure goes through fail(), which rolls back and
 * clears the list of applied numbers.
 */
#include "StoreSchema.h"

#include "platform/PgConnection.h"

#include <QDir>
#include <QFile>

#include <algorithm>

// The migrations are compiled in from data/store; a static library's
// resource is registered by calling its initialiser once.
static void loadResources()
{
    // A function-local static is initialised once, even when several threads arrive together.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(store_sql);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {

// Two inits at once wait for each other instead of both applying a migration.
constexpr qint64 kInitLock = 0x6c696e6e6574; // "linnet"

} // namespace

QList<StoreSchema::Migration> StoreSchema::migrations()
{
    loadResources();
    QList<Migration> found;
    const QDir folder(QStringLiteral(":/store"));
    for (const QString &file : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        bool numbered = false;
        // The number is the text before the first "-": "007-roles.sql" gives 7. A name with no
        // number, a number of 0 or below, or an unreadable file is skipped without a word.
        const int number = file.section(QLatin1Char('-'), 0, 0).toInt(&numbered);
        QFile text(folder.filePath(file));
        if (!numbered || number <= 0 || !text.open(QIODevice::ReadOnly))
            continue;
        found.append({number, file, QString::fromUtf8(text.readAll())});
    }
    // entryList() sorts by name, where "10-x.sql" comes before "9-x.sql"; sorting by number puts 9
    // first.
    std::sort(found.begin(), found.end(), [](const Migration &a, const Migration &b) { return a.number < b.number; });
    return found;
}

int StoreSchema::latest()
{
    const QList<Migration> all = migrations();
    // 0 when the build holds no migrations.
    return all.isEmpty() ? 0 : all.last().number;
}

std::optional<int> StoreSchema::version(PgConnection &db, QString *error)
{
    // to_regclass() yields NULL for a missing table instead of an error, so a database without the
    // schema reads as version 0.
    const auto table = db.exec(QStringLiteral("SELECT to_regclass('linnet.linnet_migration') IS NOT NULL"));
    if (!table) {
        if (error)
            *error = db.lastError().message;
        return std::nullopt;
    }
    // PostgreSQL's text form of a true boolean is "t".
    if (table->rows.value(0).value(0).toString() != QLatin1String("t"))
        return 0;
    // coalesce() turns the max of an empty table into 0.
    const auto newest = db.exec(QStringLiteral("SELECT coalesce(max(number), 0) FROM linnet.linnet_migration"));
    if (!newest) {
        if (error)
            *error = db.lastError().message;
        return std::nullopt;
    }
    return newest->rows.value(0).value(0).toInt();
}

bool StoreSchema::fail(PgConnection &db, const QString &what)
{
    m_lastError = what;
    db.rollback();
    m_applied.clear();
    return false;
}

bool StoreSchema::init(PgConnection &db)
{
    // Cleared so that applied() reports only this call's migrations.
    m_applied.clear();
    m_lastError.clear();
    const QList<Migration> all = migrations();
    if (all.isEmpty()) {
        m_lastError = QStringLiteral("this build of the tool holds no store schema");
        return false;
    }
    if (!db.begin())
        return fail(db, db.lastError().message);
    // The lock is held until commit or rollback, so a second init waits here and then reads the
    // numbers the first one recorded. It is taken before the CREATE statements so two inits never
    // race to make the table.
    if (!db.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {kInitLock}) ||
        !db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS linnet")) ||
        !db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS linnet.linnet_migration (number integer PRIMARY KEY, "
                                "name text NOT NULL, applied_at timestamptz NOT NULL DEFAULT now(), "
                                "applied_by text NOT NULL DEFAULT session_user)")))
        return fail(db, db.lastError().message);
    QString error;
    const std::optional<int> current = version(db, &error);
    if (!current)
        return fail(db, error);
    // For example, a store at 5 with a tool whose newest migration is 4 is refused and left
    // untouched.
    if (*current > all.last().number)
        return fail(db, QStringLiteral("the store's schema (%1) is newer than this tool's (%2): update the tool")
                            .arg(*current)
                            .arg(all.last().number));
    for (const Migration &migration : all) {
        // With the store at 3 and migrations 1 to 5, only 4 and 5 run; a number missing below the
        // current one is never filled in.
        if (migration.number <= *current)
            continue;
        if (!db.runScript(migration.sql))
            return fail(db, QStringLiteral("%1: %2").arg(migration.name, db.lastError().message));
        if (!db.exec(QStringLiteral("INSERT INTO linnet.linnet_migration (number, name) VALUES ($1, $2)"),
                     {migration.number, migration.name}))
            return fail(db, db.lastError().message);
        // These numbers only stand once the commit succeeds; fail() clears them because the
        // rollback undoes their scripts.
        m_applied << migration.number;
    }
    if (!db.commit())
        return fail(db, db.lastError().message);
    return true;
}
