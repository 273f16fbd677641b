/*
 * Runs the store command's sub-commands. run matches the first argument against the table
 * subcommands returns and passes the remaining arguments to that entry's function; if nothing
 * matches, it prints every form as usage. init connects straight to the URI it is given and brings
 * the schema up to date. report and history open the store named by --store or the settings
 * through openStore, and print a table or, with --json, an indented JSON document. history with
 * --diff fetches and unpacks the programming of two listed snapshots and prints their comparison.
 * summary is built from the same table, so the help, the usage text and the dispatch list the same
 * forms.
 */
#include "StoreCliCommand.h"

#include "CliSession.h"
#include "SnapshotTable.h"
#include "StoreSyncCli.h"
#include "compare/ProgrammingDiff.h"
#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "platform/IniFile.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreSchema.h"
#include "store/StoreSync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

int init(CliSession &session, const QStringList &args)
{
    // Exactly one URI is required. An argument starting with '-' counts as a stray option rather
    // than a URI, so "store init --json" is a usage error.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        session.err() << "usage: store init URI" << Qt::endl;
        return CliExit::Usage;
    }
    // Every message shows the URI as withoutPassword gives it, while the connection itself uses
    // the full argument.
    const QString shown = PgConnection::withoutPassword(args.first());
    PgConnection db;
    if (!db.connect(args.first(), 5, QStringLiteral("linnet-cli store init"))) {
        session.err() << "Cannot connect to the team store " << shown << ": " << db.lastError().message << Qt::endl;
        return CliExit::StoreFailed;
    }
    StoreSchema schema;
    if (!schema.init(db)) {
        session.err() << "The team store " << shown << " was left as it was: " << schema.lastError() << Qt::endl;
        return CliExit::StoreFailed;
    }
    // applied() lists the schema numbers this init brought in. An empty list means there was
    // nothing to apply, which is reported as success.
    if (schema.applied().isEmpty()) {
        session.out() << "The team store " << shown << " is up to date (schema " << StoreSchema::latest() << ")."
                      << Qt::endl;
        return CliExit::Ok;
    }
    // The applied numbers are joined for the message, so 3 and 4 give "applied 3, 4".
    QStringList applied;
    for (int number : schema.applied())
        applied << QString::number(number);
    session.out() << "The team store " << shown << " now has schema " << StoreSchema::latest() << " (applied "
                  << applied.join(QStringLiteral(", ")) << ")." << Qt::endl
                  << "Give each person a login of their own and GRANT it linnet_technician, linnet_office or "
                     "linnet_admin."
                  << Qt::endl;
    return CliExit::Ok;
}

// The store of the session opened, or nothing with the reason printed.
std::unique_ptr<SiteStore> openStore(CliSession &session)
{
    // An empty conninfo means neither --store nor the settings name a store. Both failures return
    // nullptr, so callers test only the pointer and return StoreFailed.
    const QString conninfo = StoreCliCommand::storeOf(session);
    if (conninfo.isEmpty()) {
        session.err() << "No team store is set: give --store URI, or set SiteStore in the [Linnet Tools] section of "
                      << session.context().paths.IniFilePath() << "." << Qt::endl;
        return nullptr;
    }
    auto store = std::make_unique<SiteStore>();
    if (!store->open(conninfo)) {
        session.err() << store->lastError() << Qt::endl;
        return nullptr;
    }
    return store;
}

// An invalid time stands for a transfer that never happened and gives an empty string. A valid one
// is shown in UTC to the minute, whatever the local zone.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

// Used for each of the three directions of a report row. JSON null means that direction never
// happened; otherwise the object carries the ISO UTC time, who and revision.
QJsonValue lastJson(const QDateTime &at, const QString &by, const QString &revision)
{
    if (!at.isValid())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("taken"), at.toUTC().toString(Qt::ISODate)},
                       {QStringLiteral("who"), by},
                       {QStringLiteral("revision"), revision}};
}

int report(CliSession &session, const QStringList &args)
{
    constexpr auto kUsage = "usage: store report [--json] [--not-verified-since YYYY-MM-DD] [--site NAME] [--by USER]";
    SiteStore::ReportFilter filter;
    bool json = false;
    // Options may come in any order, and each option that takes a value consumes the next argument
    // through ++i. hasValue stops an option given last from reading past the end: it falls to the
    // usage branch, as any unknown argument does.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--not-verified-since") && hasValue) {
            // A date that does not parse as ISO, such as one written with slashes, fails isValid
            // and is a usage error.
            filter.notVerifiedSince = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!filter.notVerifiedSince.isValid()) {
                session.err() << "--not-verified-since takes a date as YYYY-MM-DD, not " << args.at(i) << Qt::endl
                              << kUsage << Qt::endl;
                return CliExit::Usage;
            }
        } else if (arg == QLatin1String("--site") && hasValue) {
            filter.site = args.at(++i);
        } else if (arg == QLatin1String("--by") && hasValue) {
            filter.by = args.at(++i);
        } else {
            session.err() << kUsage << Qt::endl;
            return CliExit::Usage;
        }
    }
    const auto store = openStore(session);
    if (!store)
        return CliExit::StoreFailed;
    // The optional is absent when the query failed, which is different from an empty list of rows.
    const auto rows = store->report(filter);
    if (!rows) {
        session.err() << store->lastError() << Qt::endl;
        return CliExit::StoreFailed;
    }
    // The JSON form is printed even when no row matches, as an empty "sites" array. Only the text
    // form says in words that nothing matches.
    if (json) {
        QJsonArray list;
        for (const SiteStore::ReportRow &row : *rows)
            list.append(
                QJsonObject{{QStringLiteral("site"), row.site},
                            {QStringLiteral("name"), row.name},
                            {QStringLiteral("send"), lastJson(row.lastSend, row.sendBy, row.sendRevision)},
                            {QStringLiteral("receive"), lastJson(row.lastReceive, row.receiveBy, row.receiveRevision)},
                            {QStringLiteral("verify"), lastJson(row.lastVerify, row.verifyBy, row.verifyRevision)}});
        session.out() << QJsonDocument(QJsonObject{{QStringLiteral("sites"), list}}).toJson(QJsonDocument::Indented);
        return CliExit::Ok;
    }
    if (rows->isEmpty()) {
        session.out() << "No site of the team store matches." << Qt::endl;
        return CliExit::Ok;
    }
    // Each direction as "date who revision", "-" when there was none.
    const auto last = [](const QDateTime &at, const QString &by, const QString &revision) {
        if (!at.isValid())
            return QStringLiteral("-");
        return QStringLiteral("%1 %2 %3").arg(timeText(at), by, revision.isEmpty() ? QStringLiteral("-") : revision);
    };
    // The Site column is at least 4 wide, the width of its heading, and at most 40. A longest name
    // of 12 gives 12. A 55-character name gives 40 but is not cut, since arg only pads, so that
    // row's other columns shift right.
    qsizetype nameWidth = 4;
    for (const SiteStore::ReportRow &row : *rows)
        nameWidth = qMax(nameWidth, row.name.size());
    const int width = int(qMin<qsizetype>(nameWidth, 40));
    // Negative field widths pad on the right, so columns are left-aligned; each direction column
    // is 36 wide and the site id comes last.
    session.out() << QStringLiteral("%1  %2  %3  %4  %5")
                         .arg(QStringLiteral("Site"), -width)
                         .arg(QStringLiteral("Last Send (UTC)"), -36)
                         .arg(QStringLiteral("Last Receive (UTC)"), -36)
                         .arg(QStringLiteral("Last Verify (UTC)"), -36)
                         .arg(QStringLiteral("Id"))
                  << Qt::endl;
    for (const SiteStore::ReportRow &row : *rows)
        session.out() << QStringLiteral("%1  %2  %3  %4  %5")
                             .arg(row.name, -width)
                             .arg(last(row.lastSend, row.sendBy, row.sendRevision), -36)
                             .arg(last(row.lastReceive, row.receiveBy, row.receiveRevision), -36)
                             .arg(last(row.lastVerify, row.verifyBy, row.verifyRevision), -36)
                             .arg(row.site)
                      << Qt::endl;
    return CliExit::Ok;
}

// The programming of snapshot number of the listed ones; nothing, with the
// reason printed, when it is not among them or cannot be read.
std::optional<QStringList> programmingOf(CliSession &session, SiteStore &store,
                                         const QList<SiteStore::Snapshot> &snapshots, const QString &name,
                                         const QString &number)
{
    // ok is part of the match, so a number that does not parse never matches. For example, "abc"
    // gets the same "no snapshot" message as an unlisted 99. Only this site's listed snapshots are
    // searched.
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    const auto found = std::find_if(snapshots.cbegin(), snapshots.cend(),
                                    [&](const SiteStore::Snapshot &s) { return ok && s.number == n; });
    if (found == snapshots.cend()) {
        session.err() << "The team store has no snapshot " << number << " of " << name << "." << Qt::endl;
        return std::nullopt;
    }
    // The programming is fetched by the snapshot's hash. A store failure prints the store's error.
    const std::optional<QByteArray> packed = store.programming(found->hash);
    if (!packed) {
        session.err() << store.lastError() << Qt::endl;
        return std::nullopt;
    }
    // Returned as is, so the caller sees nullopt for any of the three failures, each already
    // printed.
    std::optional<QStringList> bodies = SiteHistory::unpack(*packed);
    if (!bodies)
        session.err() << "Snapshot " << number << " of the team store cannot be read: its programming is damaged."
                      << Qt::endl;
    return bodies;
}

int history(CliSession &session, const QStringList &args)
{
    constexpr auto kUsage = "usage: store history SITE [--json] [--diff N M]";
    QStringList rest = args;
    // --json may appear anywhere and is removed first; the rest is then checked by position. It
    // must be SITE alone, or SITE --diff N M with --diff second. So "A --json --diff 3 5" passes
    // and "--diff 3 5 A" fails.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    const qsizetype diffAt = rest.indexOf(QStringLiteral("--diff"));
    if (!(rest.size() == 1 || (rest.size() == 4 && diffAt == 1)) || rest.first().startsWith(QLatin1Char('-'))) {
        session.err() << kUsage << Qt::endl;
        return CliExit::Usage;
    }
    const auto store = openStore(session);
    if (!store)
        return CliExit::StoreFailed;
    const std::optional<QString> site = store->findSite(rest.first());
    if (!site) {
        session.err() << store->lastError() << Qt::endl;
        // An unknown site is Refused: the store gives no SQL state and its message begins "The
        // team store has no". Any other failure to find the site is StoreFailed.
        return store->lastSqlState().isEmpty() && store->lastError().startsWith(QStringLiteral("The team store has no"))
                   ? CliExit::Refused
                   : CliExit::StoreFailed;
    }
    const auto listed = store->history(*site);
    if (!listed) {
        session.err() << store->lastError() << Qt::endl;
        return CliExit::StoreFailed;
    }
    const QList<SiteStore::Snapshot> &snapshots = *listed;

    if (diffAt >= 0) {
        const auto a = programmingOf(session, *store, snapshots, rest.first(), rest.at(2));
        // The second snapshot is looked up only when the first was found, so at most one error is
        // printed before Refused.
        const auto b = a ? programmingOf(session, *store, snapshots, rest.first(), rest.at(3)) : std::nullopt;
        if (!a || !b)
            return CliExit::Refused;
        // The exit status is whatever printComparison returns.
        return printComparison(session.out(), *a, *b, json);
    }

    if (json) {
        QJsonArray list;
        // The hash is a byte array and is written into the JSON as Latin-1 text.
        for (const SiteStore::Snapshot &s : snapshots)
            list.append(QJsonObject{{QStringLiteral("number"), s.number},
                                    {QStringLiteral("uid"), s.uid},
                                    {QStringLiteral("taken"), s.taken.toUTC().toString(Qt::ISODate)},
                                    {QStringLiteral("direction"), s.direction},
                                    {QStringLiteral("revision"), s.revision},
                                    {QStringLiteral("link"), s.link},
                                    {QStringLiteral("who"), s.who},
                                    {QStringLiteral("file"), s.file},
                                    {QStringLiteral("hash"), QString::fromLatin1(s.hash)}});
        session.out() << QJsonDocument(
                             QJsonObject{{QStringLiteral("site"), *site}, {QStringLiteral("snapshots"), list}})
                             .toJson(QJsonDocument::Indented);
        return CliExit::Ok;
    }
    // Only the text form treats an empty history specially; the JSON form above gives an empty
    // "snapshots" array.
    if (snapshots.isEmpty()) {
        session.out() << "The team store holds no snapshots of " << rest.first() << " yet." << Qt::endl;
        return CliExit::Ok;
    }
    printSnapshotTable(session.out(), snapshots, {.number = 7, .who = 16});
    return CliExit::Ok;
}

} // namespace

std::vector<StoreCliCommand::Subcommand> StoreCliCommand::subcommands()
{
    // This order is the order of summary and of the usage text. sync and import-history show no
    // usage because they take no arguments; their functions refuse any themselves.
    return {
        {QStringLiteral("init"), QStringLiteral("URI"), init},
        {QStringLiteral("report"),
         QStringLiteral("[--json] [--not-verified-since YYYY-MM-DD] [--site NAME] [--by USER]"), report},
        {QStringLiteral("history"), QStringLiteral("SITE [--json] [--diff N M]"), history},
        {QStringLiteral("sync"), QString(), StoreSyncCli::sync},
        {QStringLiteral("import-history"), QString(), StoreSyncCli::importHistory},
    };
}

QString StoreCliCommand::summary() const
{
    QStringList forms;
    // Each form is the name, plus a space and the usage when there is one, for example "init URI"
    // or "sync".
    for (const Subcommand &sub : subcommands())
        forms << sub.name + (sub.usage.isEmpty() ? QString() : QLatin1Char(' ') + sub.usage);
    return forms.join(QStringLiteral(" | ")) + QStringLiteral("  the team store: its schema, the office's report, a "
                                                              "site's snapshots");
}

QString StoreCliCommand::storeOf(CliSession &session)
{
    // --store (CliSession puts it in the state), else the settings', read
    // whole, as the transfers' upload reads it.
    return StoreSync::storeOf(session.context());
}

// The first argument must match a name exactly, and the sub-command gets only the arguments after
// it. No argument or an unknown name prints every form on its own line and returns Usage.
int StoreCliCommand::run(CliSession &session, const QStringList &args)
{
    const auto subs = subcommands();
    for (const Subcommand &sub : subs)
        if (!args.isEmpty() && args.first() == sub.name)
            return sub.run(session, args.mid(1));
    session.err() << "usage:";
    for (const Subcommand &sub : subs)
        session.err() << "\n  store " << sub.name << (sub.usage.isEmpty() ? QString() : QLatin1Char(' ') + sub.usage);
    session.err() << Qt::endl;
    return CliExit::Usage;
}
