#include "StationsCliCommand.h"

#include "CliSession.h"
#include "ConfigurationFile.h"
#include "config/AtomicDatabaseWriter.h"
#include "config/FileLifecycle.h"
#include "config/stations/StationsCsv.h"
#include "core/OwnFiles.h"

#include <QFileInfo>

namespace {
constexpr auto kUsage = "usage: stations export FILE.mdb OUT.csv | stations import FILE.mdb IN.csv";

int exportStations(CliSession &session, const QString &configuration, const QString &csv)
{
    if (!openConfiguration(session, configuration))
        return CliExit::Refused;
    const StationsCsv::Result result = StationsCsv(session.context()).exportTo(csv);
    for (const QString &problem : result.problems)
        session.err() << problem << Qt::endl;
    if (!result.applied)
        return CliExit::OutputNotWritten;
    session.out() << "Exported the stations of " << configuration << " to " << csv << Qt::endl;
    return CliExit::Ok;
}

int importStations(CliSession &session, const QString &configuration, const QString &csv)
{
    // The file is replaced by a rename, which a read-only file would not stop.
    if (QFileInfo(configuration).exists() && !QFileInfo(configuration).isWritable()) {
        session.err() << configuration << " is read-only; nothing was imported." << Qt::endl;
        return CliExit::Refused;
    }
    if (!openConfiguration(session, configuration))
        return CliExit::Refused;
    AppContext &context = session.context();
    const StationsCsv::Result result = StationsCsv(context).importFrom(csv);
    if (!result.applied) {
        session.err() << csv << " was refused; nothing was imported:" << Qt::endl;
        for (const QString &problem : result.problems)
            session.err() << problem << Qt::endl;
        return CliExit::CsvRefused;
    }
    // Saved as Save saves: the tool's revision stored, then the working copy
    // written beside the file, checked, flushed and renamed over it.
    FileLifecycle(context).UpdateRev();
    AtomicDatabaseWriter writer;
    if (writer.write(context.paths.TempDbPath(), configuration) != AtomicDatabaseWriter::Outcome::Written) {
        session.err() << "cannot write " << configuration << ": " << writer.lastError() << Qt::endl;
        return CliExit::OutputNotWritten;
    }
    context.state.UnsavedChanges = false;
    session.out() << "Imported the stations of " << csv << " into " << configuration << Qt::endl;
    return CliExit::Ok;
}
} // namespace

int StationsCliCommand::run(CliSession &session, const QStringList &args)
{
    const QString action = args.value(0);
    if (args.size() != 3 || (action != QLatin1String("export") && action != QLatin1String("import"))) {
        session.err() << kUsage << Qt::endl;
        return CliExit::Usage;
    }
    const bool exporting = action == QLatin1String("export");
    const QString configuration = QFileInfo(args.at(1)).absoluteFilePath();
    const QString csv = QFileInfo(args.at(2)).absoluteFilePath();
    const AppPaths &paths = session.context().paths;
    QString refused = OwnFiles::refusal(paths, configuration,
                                        exporting ? QStringLiteral("exported") : QStringLiteral("imported into"));
    if (refused.isEmpty() && exporting)
        refused = OwnFiles::refusal(paths, csv, QStringLiteral("the output of an export"));
    if (!refused.isEmpty()) {
        session.err() << refused << Qt::endl;
        return CliExit::Usage;
    }
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    return exporting ? exportStations(session, configuration, csv) : importStations(session, configuration, csv);
}
