/*
 * Exports a configuration's stations to CSV or imports them from one. Both paths first open the
 * configuration into the working copy. An export writes the CSV straight away. An import builds a
 * plan and prints it, and applies it only when it is not a dry run and the options allow its
 * flagged changes and conflicts. An applied import is then saved over the file through
 * AtomicDatabaseWriter, unless the file changed on disk after the import began.
 */
#include "StationsCliCommand.h"

#include "CliSession.h"
#include "ConfigurationFile.h"
#include "config/AtomicDatabaseWriter.h"
#include "config/FileIdentity.h"
#include "config/OpenSteps.h"
#include "config/stations/StationsCsv.h"
#include "core/OwnFiles.h"

#include <QFileInfo>

namespace {
constexpr auto kUsage =
    "usage: stations export FILE.mdb OUT.csv | stations import [--dry-run] [--accept-changes] [--clear-conflicts] "
    "FILE.mdb IN.csv";

// Problems are printed even when the export succeeded; only a failed export gives
// OutputNotWritten.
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

// What the file holds besides its changes, on standard error: the changes
// that look like a spreadsheet's doing, the file's numbers that conflict with
// existing ones, and the conflicts the configuration already holds.
void printFindings(CliSession &session, const StationsImportPlan &plan)
{
    for (const QString &line : plan.flaggedLines())
        session.err() << "warning: " << line << Qt::endl;
    for (const QString &line : plan.conflictLines())
        session.err() << "conflict: " << line << Qt::endl;
    for (const QString &line : plan.notes)
        session.err() << "note: " << line << Qt::endl;
}

int importStations(CliSession &session, const QString &configuration, const QString &csv, bool dryRun,
                   bool acceptChanges, bool clearConflicts)
{
    // The file is replaced by a rename, which a read-only file would not stop.
    if (!dryRun && QFileInfo(configuration).exists() && !QFileInfo(configuration).isWritable()) {
        session.err() << configuration << " is read-only; nothing was imported." << Qt::endl;
        return CliExit::Refused;
    }
    // What the file holds now: a change another program makes while the
    // import runs is not written over.
    const FileIdentity read = FileIdentity::of(configuration);
    if (!openConfiguration(session, configuration))
        return CliExit::Refused;
    AppContext &context = session.context();
    // The same plan the tool's preview shows.
    StationsCsv stations(context);
    const StationsImportPlan plan = stations.planImport(csv);
    // A refused plan still prints its findings after the problems, so every reason is shown at
    // once.
    if (plan.refused()) {
        session.err() << csv << " was refused; nothing was imported:" << Qt::endl;
        for (const QString &problem : plan.problems)
            session.err() << problem << Qt::endl;
        printFindings(session, plan);
        return CliExit::CsvRefused;
    }
    for (const QString &line : plan.lines())
        session.out() << line << Qt::endl;
    printFindings(session, plan);
    // An empty change list ends with Ok before the options are weighed, so --dry-run and the
    // refusals below do not apply to it.
    if (plan.changes.isEmpty()) {
        session.out() << csv << " holds the stations of " << configuration << "; nothing to change." << Qt::endl;
        return CliExit::Ok;
    }
    // A dry run returns before the checks for flagged changes and conflicts, so it reports the
    // change count even when a real import would be refused.
    if (dryRun) {
        session.out() << plan.changes.size() << " change(s); --dry-run: nothing was changed." << Qt::endl;
        return CliExit::Ok;
    }
    // Both refusals are printed before returning, so one run names both when both apply. For
    // example, 2 flagged changes and 1 conflict with neither option print both messages and exit
    // with CsvRefused.
    const bool flaggedRefused = plan.flaggedCount() > 0 && !acceptChanges;
    const bool conflictsRefused = !plan.conflicts.isEmpty() && !clearConflicts;
    if (flaggedRefused)
        session.err() << plan.flaggedCount()
                      << " change(s) look like a spreadsheet's doing; nothing was imported. Correct the file, or give "
                         "--accept-changes to import the values as they are."
                      << Qt::endl;
    if (conflictsRefused)
        session.err() << plan.conflicts.size()
                      << " arch number(s) of the file conflict with existing Arch Numbers; nothing was imported. "
                         "Correct the file, or give --clear-conflicts to save the file's Arch Numbers and delete Arch "
                         "Numbers for conflicting stations."
                      << Qt::endl;
    if (flaggedRefused || conflictsRefused)
        return CliExit::CsvRefused;
    const StationsCsv::Result result = stations.apply(plan, acceptChanges, clearConflicts);
    if (!result.applied) {
        for (const QString &problem : result.problems)
            session.err() << problem << Qt::endl;
        return CliExit::CsvRefused;
    }
    // Saved as Save saves: the tool's revision stored, then the working copy
    // written beside the file, checked, flushed and renamed over it.
    OpenSteps(context).UpdateRev();
    // The identity taken before opening is checked after the changes are made in the working copy
    // but before the write, so a change made by another program leaves the file as it was.
    if (read.changedOnDisk(configuration)) {
        session.err() << configuration << " was changed by another program while the import ran; nothing was imported."
                      << Qt::endl;
        return CliExit::OutputNotWritten;
    }
    AtomicDatabaseWriter writer;
    if (writer.write(context.paths.TempDbPath(), configuration) != AtomicDatabaseWriter::Outcome::Written) {
        session.err() << "cannot write " << configuration << ": " << writer.lastError() << Qt::endl;
        return CliExit::OutputNotWritten;
    }
    // Cleared only once the file holds the working copy's content.
    context.state.UnsavedChanges = false;
    session.out() << "Imported " << plan.changes.size() << " change(s) of " << csv << " into " << configuration
                  << Qt::endl;
    return CliExit::Ok;
}
} // namespace

int StationsCliCommand::run(CliSession &session, const QStringList &args)
{
    // args.value(0) gives an empty string when there are no arguments, and that then fails the
    // action check below as a usage error.
    const QString action = args.value(0);
    QStringList files;
    bool dryRun = false;
    bool acceptChanges = false;
    bool clearConflicts = false;
    bool unknownOption = false;
    // Options may sit anywhere after the action; any other word beginning with -- makes the
    // command a usage error.
    for (const QString &arg : args.mid(1)) {
        if (arg == QLatin1String("--dry-run"))
            dryRun = true;
        else if (arg == QLatin1String("--accept-changes"))
            acceptChanges = true;
        else if (arg == QLatin1String("--clear-conflicts"))
            clearConflicts = true;
        else if (arg.startsWith(QLatin1String("--")))
            unknownOption = true;
        else
            files << arg;
    }
    const bool exporting = action == QLatin1String("export");
    // Exactly two files are needed, and export takes none of the import options.
    if (files.size() != 2 || unknownOption || (!exporting && action != QLatin1String("import")) ||
        (exporting && (dryRun || acceptChanges || clearConflicts))) {
        session.err() << kUsage << Qt::endl;
        return CliExit::Usage;
    }
    const QString configuration = QFileInfo(files.at(0)).absoluteFilePath();
    const QString csv = QFileInfo(files.at(1)).absoluteFilePath();
    const AppPaths &paths = session.context().paths;
    QString refused = OwnFiles::refusal(paths, configuration,
                                        exporting ? QStringLiteral("exported") : QStringLiteral("imported into"));
    // Only an export checks the CSV path as an output; an import reads it.
    if (refused.isEmpty() && exporting)
        refused = OwnFiles::refusal(paths, csv, QStringLiteral("the output of an export"));
    if (!refused.isEmpty()) {
        session.err() << refused << Qt::endl;
        return CliExit::Usage;
    }
    // Checked after the arguments and before any file is opened.
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    return exporting ? exportStations(session, configuration, csv)
                     : importStations(session, configuration, csv, dryRun, acceptChanges, clearConflicts);
}
