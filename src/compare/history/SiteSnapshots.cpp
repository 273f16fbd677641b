/*
 * Ties transfers and the site history together for the tool: settings come from the ini section,
 * record() builds and stores a snapshot after each completed transfer, and restore() rebuilds a
 * configuration database from stored bodies. openAsUntitled() reads a snapshot, closes the open
 * configuration, restores into the working copy and shows it as unsaved work. hook() hands
 * record() to the transfer commands as a callback that holds context by reference, so the context
 * must outlive it.
 */
#include "compare/history/SiteSnapshots.h"

#include "compare/SendBodies.h"
#include "config/ConfigRules.h"
#include "config/SiteIdentity.h"
#include "config/ValidityCheck.h"
#include "core/AppContext.h"
#include "core/FileCommands.h"
#include "core/MainWindowHost.h"
#include "link/records/ProgrammingModel.h"
#include "link/records/ReceiveTables.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordTypes.h"
#include "link/records/TransferLink.h"
#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

const QString SiteSnapshots::kSection = QStringLiteral("Linnet Tools");
const QString SiteSnapshots::kLimitKey = QStringLiteral("HistoryLimit");
const QString SiteSnapshots::kStoreKey = QStringLiteral("SiteStore");

namespace {
const QString kModule = QStringLiteral("SiteHistory");

// The readers only write their failures to the link's log: they are kept here.
class CollectingLink : public TransferLink {
public:
    // Sends always succeed, and every log line the readers write is collected; restore() refuses
    // when any was collected.
    bool Send_Msg(const QString &) override { return true; }
    void writeCommLog(const QString &line) override { problems << line; }
    void setExceptionsOccurred() override {}
    QStringList problems;
};
} // namespace

QString SiteSnapshots::databasePath(const AppPaths &paths)
{
    return paths.file(QStringLiteral("history"));
}

int SiteSnapshots::limit(const AppPaths &paths)
{
    // A missing or negative setting gives 0, which store() treats as no cap.
    return std::max(0, int(IniFile(paths.IniFilePath()).readInt(kSection, kLimitKey)));
}

QString SiteSnapshots::storeSetting(const AppPaths &paths)
{
    return IniFile(paths.IniFilePath()).readWhole(kSection, kStoreKey).trimmed();
}

QString SiteSnapshots::storeOf(const AppContext &context)
{
    // A command-line store wins over the ini even when it trims to empty, which then turns
    // queueing off.
    if (context.state.CommandLineStore)
        return context.state.CommandLineStore->trimmed();
    return storeSetting(context.paths);
}

QString SiteSnapshots::direction(TransferCommands::Completed::Kind kind)
{
    switch (kind) {
    case TransferCommands::Completed::Kind::Send: return QStringLiteral("Send");
    case TransferCommands::Completed::Kind::Receive: return QStringLiteral("Receive");
    case TransferCommands::Completed::Kind::Verify: return QStringLiteral("Verify");
    }
    // Reached only for a value outside the three kinds, giving an empty direction.
    return {};
}

// The first set of dialled number, link device and network port wins; otherwise the serial port,
// for example CommPort 3 gives "Port 3".
QString SiteSnapshots::linkName(const AppState &state)
{
    if (!state.DialledNumber.isEmpty())
        return QStringLiteral("Modem ") + state.DialledNumber;
    if (!state.LinkDevice.isEmpty())
        return state.LinkDevice;
    if (!state.settings.NetworkPort.isEmpty())
        return state.settings.NetworkPort;
    return QStringLiteral("Port %1").arg(state.settings.CommPort);
}

QString SiteSnapshots::loginName()
{
    // The password entry is preferred; an empty or missing name falls back to the USER environment
    // variable.
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString SiteSnapshots::loginAtHost()
{
    return loginName() + QLatin1Char('@') + QSysInfo::machineHostName();
}

QString SiteSnapshots::siteOfFile(SiteHistory &history, const QString &file)
{
    // Only an existing regular file is looked up; the id inside the file wins over the history's
    // newest snapshot of that absolute path.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    if (const std::optional<QString> id = SiteIdentity::read(file))
        return *id;
    return history.siteOfFile(QFileInfo(file).absoluteFilePath());
}

// Every failure is logged and shown to the user, and the result is Failed; the transfer itself is
// not affected.
SiteHistory::Stored SiteSnapshots::record(AppContext &context, const TransferCommands::Completed &completed)
{
    const QString working = context.paths.TempDbPath();
    const auto failed = [&](const QString &why) {
        context.log.LogError(ErrNo::DatabaseError, QStringLiteral("snapshot not stored: ") + why, kModule, kModule,
                             QStringLiteral("record"));
        context.prompter.message(
            QStringLiteral("The transfer completed, but its snapshot could not be stored in the site history:") +
                QStringLiteral("\r\n") + why,
            context.state.variant.ProductTitle, Prompter::Exclamation);
        return SiteHistory::Stored::Failed;
    };

    QStringList bodies = completed.bodies;
    // A transfer that carries no bodies has them rebuilt from the working copy, and an incomplete
    // build stores nothing.
    if (bodies.isEmpty()) {
        Database db(working, Database::Mode::ReadOnly);
        const SendBodies built = SendBodies::build(db, context.log);
        if (!built.complete)
            return failed(
                QStringLiteral("the programming could not be read whole from the working copy") +
                (built.problems.isEmpty() ? QString() : QStringLiteral(" (") + built.problems.first() + u')'));
        bodies = built.bodies;
    }

    SiteHistory history(databasePath(context.paths));
    if (!history.open())
        return failed(history.lastError());

    // The untitled name becomes empty, and a real file is made absolute, so history lookups by
    // FileName match what record() stored.
    const QString siteFile =
        completed.siteFile == context.state.untitled() ? QString() : QFileInfo(completed.siteFile).absoluteFilePath();
    QString site = SiteIdentity::read(working).value_or(QString());
    if (site.isEmpty()) {
        // A configuration without an id (a file of an older tool) gets one in
        // the working copy, which its next Save writes to the file; until
        // then the file is found by its name.
        site = siteOfFile(history, siteFile);
        if (site.isEmpty())
            site = SiteIdentity::fresh();
        // A failed write is only logged; the snapshot is still stored under the new id.
        if (!SiteIdentity::write(working, site))
            context.log.LogError(ErrNo::DatabaseError, QStringLiteral("cannot write the site id to the working copy"),
                                 kModule, kModule, QStringLiteral("record"));
    }

    SiteHistory::Snapshot snapshot;
    snapshot.site = site;
    snapshot.taken = context.clock.wallNow();
    snapshot.direction = direction(completed.kind);
    snapshot.revision = completed.revision;
    snapshot.link = linkName(context.state);
    // Without a site file the current file name is used, and without either the untitled name.
    snapshot.file = siteFile.isEmpty() ? QString(context.state.CurrentFileName) : siteFile;
    if (snapshot.file.isEmpty())
        snapshot.file = context.state.untitled();
    snapshot.who = loginName();
    // Queued for the team store in the same write, so that no snapshot is
    // stored here and forgotten there.
    const QString queueAs = storeOf(context).isEmpty() ? QString() : loginAtHost();
    // The limit is read from the ini on every record, so a changed setting applies to the next
    // transfer.
    const SiteHistory::Stored stored = history.store(snapshot, bodies, limit(context.paths), queueAs);
    if (stored == SiteHistory::Stored::Failed)
        return failed(history.lastError());
    return stored;
}

TransferCommands::Snapshot SiteSnapshots::hook(AppContext &context)
{
    return [&context](const TransferCommands::Completed &completed) { record(context, completed); };
}

QList<ProgrammingDiff::Difference> SiteSnapshots::compare(const QStringList &first, const QStringList &second)
{
    return ProgrammingDiff::compare(ProgrammingModel::fromBodies(first), ProgrammingModel::fromBodies(second));
}

// The target is replaced by a copy of the default database before the bodies are read into it;
// each output pointer may be null and is then skipped.
bool SiteSnapshots::restore(AppContext &context, const QStringList &bodies, const QString &site, const QString &target,
                            QString *error, int *boards, bool *clock, QStringList *beyondBoards)
{
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile::remove(target);
    if (!context.files.fcnCopyFile(context.paths.DefaultDbPath(), target))
        return refuse(QStringLiteral("cannot copy %1 to %2").arg(context.paths.DefaultDbPath(), target));
    // The copy may keep a read-only mode from the default database; owner write is added so the
    // tables can be written.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);

    CollectingLink link;
    RecordReaders::Received received;
    {
        ReceiveTables tables(context.log);
        if (!tables.Open_Tables(target))
            return refuse(QStringLiteral("cannot open ") + target);
        RecordReaders readers(tables, received, link, context.log);
        // The board count first, as the compare reads a programming: the tone
        // page groups are kept for the boards it names, wherever the
        // controller sent it.
        const auto read = [&](bool configuration) {
            for (const QString &body : bodies) {
                const RecordType *type = body.isEmpty() ? nullptr : RecordTypes::find(body.front());
                if (type && type->read && (body.front() == u'X') == configuration)
                    (readers.*type->read)(body);
            }
        };
        read(true);
        read(false);
        // The tables are closed before the target is opened again as a Database for the id and the
        // checks.
        tables.Close_Tables();
    }
    if (!link.problems.isEmpty())
        return refuse(link.problems.join(QStringLiteral("; ")));
    // No board rule runs here: what the snapshot holds is written as it is,
    // so that sending the restored file puts the controller back as it was.
    // What its board count does not use is only listed.
    if (!site.isEmpty() && !SiteIdentity::write(target, site))
        return refuse(QStringLiteral("cannot write the site id to ") + target);
    {
        Database db(target, Database::Mode::ReadOnly);
        if (const ValidityCheck::Result valid = ValidityCheck::check(db); !valid.valid)
            return refuse(valid.problems.join(QStringLiteral("; ")));
        if (beyondBoards)
            *beyondBoards = modProject::beyondBoards(db, received.ExpansionBoards);
    }
    if (boards)
        *boards = received.ExpansionBoards;
    if (clock)
        *clock = received.ClockBoard;
    return true;
}

bool SiteSnapshots::openAsUntitled(AppContext &context, FileCommands *files, SiteHistory &history, qint64 number)
{
    const QString title = QStringLiteral("Site History");
    const std::optional<SiteHistory::Snapshot> snapshot = history.snapshot(number);
    // The bodies are read only when the snapshot exists, so lastError() names whichever of the two
    // reads failed.
    const std::optional<QStringList> bodies = snapshot ? history.bodies(number) : std::nullopt;
    if (!bodies) {
        context.prompter.message(QStringLiteral("The snapshot could not be read: ") + history.lastError(), title,
                                 Prompter::Exclamation);
        return false;
    }
    AppState &state = context.state;
    // The open configuration is closed as File > Close does, with its question
    // about unsaved changes; a cancel keeps it and opens nothing.
    if (state.configurationOpen() && files)
        files->mnuFileClose_Click();
    if (state.configurationOpen())
        return false;
    QString error;
    int boards = 0;
    bool clock = false;
    QStringList unused;
    if (!restore(context, *bodies, snapshot->site, context.paths.TempDbPath(), &error, &boards, &clock, &unused)) {
        // The half-written working copy is removed so no partial programming is left behind.
        QFile::remove(context.paths.TempDbPath());
        context.log.LogError(ErrNo::DatabaseError, QStringLiteral("snapshot %1 not restored: ").arg(number) + error,
                             kModule, kModule, QStringLiteral("openAsUntitled"));
        context.prompter.message(QStringLiteral("The snapshot could not be restored:\r\n") + error, title,
                                 Prompter::Exclamation);
        return false;
    }
    state.ExpansionBoards = boards;
    state.ClockBoard = clock;
    modProject::GetTotalEvents(context.paths.TempDbPath(), state, context.log);
    // As after a receive: the programming exists only in the working copy, so
    // it is unsaved work, and the marker beside the copy keeps it over a crash.
    state.CurrentFileName = state.untitled();
    state.markUnsaved();
    // Without a host window only the state changes; the menus, switchboard and caption are updated
    // only when one exists.
    if (MainWindowHost *host = context.host) {
        host->File_Menu_Options();
        host->showSwitchBoard();
        host->setCaption(state.variant.ProductTitle + QStringLiteral(" - ") + state.untitled());
    }
    // What the board count does not use is only reported, never removed.
    if (!unused.isEmpty())
        context.prompter.message(beyondBoardsMessage(boards, unused), title, Prompter::Information);
    return true;
}

QString SiteSnapshots::beyondBoardsMessage(int boards, const QStringList &lines)
{
    // modProject::boardsText(boards) fills %1, and each unused line follows on its own line.
    return QStringLiteral("The restored programming holds what its %1 do not use. It is kept as the snapshot "
                          "holds it, and a Send sends it as it is; a Receive or fewer boards in System "
                          "Configuration would clear it:")
               .arg(modProject::boardsText(boards)) +
           QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
}
