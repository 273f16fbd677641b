/*
 * Runs the revision exchange with the controller while recording a comm log, then prints the
 * revision lines and the transfer revision, on standard output only when the controller answered.
 */
#include "RevsCommand.h"

#include "CliSession.h"

int RevsCommand::run(CliSession &session, const QStringList &args)
{
    if (!args.isEmpty()) {
        session.err() << "revs takes no arguments" << Qt::endl;
        return CliExit::Usage;
    }
    ModComm &comm = session.comm();
    TraceFiles &files = comm.files();
    if (!files.createCommLog())
        session.err() << "cannot create " << files.commLogPath() << Qt::endl;

    comm.GetRevs();
    files.closeCommLog();

    if (!comm.openFailure().isEmpty())
        session.err() << comm.openFailure() << Qt::endl;
    // Without a controller every line reports the problem: standard error.
    const std::optional<QString> revision = comm.controllerRevision();
    QTextStream &stream = revision ? session.out() : session.err();
    for (const QString &line : comm.revisions().lines())
        stream << line << Qt::endl;
    stream << "Transfer revision: " << revision.value_or(QStringLiteral("none (no answer)")) << Qt::endl;
    // The status is NoController whenever no revision came back, whatever the cause.
    return revision ? CliExit::Ok : CliExit::NoController;
}
