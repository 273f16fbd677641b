#include "StoreCliCommand.h"

#include "CliSession.h"
#include "StoreSyncCli.h"
#include "platform/IniFile.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreSchema.h"
#include "store/StoreSync.h"

namespace {

int init(CliSession &session, const QStringList &args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        session.err() << "usage: store init URI" << Qt::endl;
        return CliExit::Usage;
    }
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
    if (schema.applied().isEmpty()) {
        session.out() << "The team store " << shown << " is up to date (schema " << StoreSchema::latest() << ")."
                      << Qt::endl;
        return CliExit::Ok;
    }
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

} // namespace

std::vector<StoreCliCommand::Subcommand> StoreCliCommand::subcommands()
{
    return {
        {QStringLiteral("init"), QStringLiteral("URI"), init},
        {QStringLiteral("sync"), QString(), StoreSyncCli::sync},
        {QStringLiteral("import-history"), QString(), StoreSyncCli::importHistory},
    };
}

QString StoreCliCommand::summary() const
{
    QStringList forms;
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
