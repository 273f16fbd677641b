/*
 * Reads the controller's programming back and compares it with the working database. The option to
 * do so is an integer under kSection and kKey in the INI file. hook wraps run in the two-stage
 * callable that TransferCommands expects: the outer stage checks the option and returns an empty
 * ReadBack when it is off. run copies the default database to a scratch path, receives into the
 * copy, then compares the temp database against it. The scratch file is removed before the copy
 * and again at the end, except when the copy fails.
 */
#include "compare/VerifyAfterSend.h"

#include "core/AppContext.h"
#include "link/transfer/TransferEngine.h"
#include "platform/IniFile.h"
#include "platform/StayAwake.h"

#include <QFile>

const QString VerifyAfterSend::kSection = QStringLiteral("Linnet Tools");
const QString VerifyAfterSend::kKey = QStringLiteral("VerifyAfterSend");

namespace {
const QString kModule = QStringLiteral("VerifyAfterSend");
} // namespace

bool VerifyAfterSend::enabled(const AppPaths &paths)
{
    // Any non-zero value turns the read-back on.
    return IniFile(paths.IniFilePath()).readInt(kSection, kKey) != 0;
}

bool VerifyAfterSend::setEnabled(const AppPaths &paths, bool on)
{
    return IniFile(paths.IniFilePath()).write(kSection, kKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString VerifyAfterSend::scratchPath(const AppPaths &paths)
{
    return paths.file(QStringLiteral("~VERIFY"));
}

VerifyAfterSend::Result VerifyAfterSend::run(AppContext &context, TransferEngine &engine, const QString &revision,
                                             ProgressSink *progress)
{
    // A read-back is an exchange of its own from the Tools menu and linnet-cli
    // verify; after a Send it nests in the Send's own scope.
    const StayAwake awake(QStringLiteral("Reading the programming back from the controller"));
    Result result;
    result.revision = revision;
    const QString scratch = scratchPath(context.paths);
    const QString procedure = QStringLiteral("run");
    // Clears any scratch file an earlier read-back left behind, so the copy starts fresh.
    QFile::remove(scratch);
    if (!context.files.fcnCopyFile(context.paths.DefaultDbPath(), scratch)) {
        result.problems << QStringLiteral("cannot copy ") + context.paths.DefaultDbPath() + QStringLiteral(" to ") +
                               scratch;
        context.log.LogError(ErrNo::PathFileAccessError, result.problems.last(), kModule, kModule, procedure);
        return result;
    }
    // Adds owner write permission so the receive can store into the copy, whatever permissions it
    // took from the default database.
    QFile::setPermissions(scratch, QFile::permissions(scratch) | QFile::WriteOwner);
    const TransferEngine::Outcome outcome = engine.Receive_Data(revision, progress, scratch);
    // A received programming needs both an opened port and a delivered transfer; the problem lines
    // below are chosen in order of port, lost device, dropped line, no revision, and otherwise an
    // incomplete transfer.
    result.received = outcome.portOpened && outcome.delivered;
    if (!result.received) {
        // Why, in words the technician can act on.
        if (!outcome.portOpened)
            result.problems << (outcome.openFailure.isEmpty() ? QStringLiteral("The port could not be opened.")
                                                              : outcome.openFailure);
        else if (!outcome.lostDevice.isEmpty())
            result.problems << QStringLiteral("The device %1 went away during the transfer.").arg(outcome.lostDevice);
        else if (outcome.lineDropped)
            result.problems << QStringLiteral("The modem line dropped (NO CARRIER) while receiving data.");
        else if (revision.isEmpty())
            result.problems << QStringLiteral("No controller answered. Check that it is powered and connected to "
                                              "this port; the connection check (Tools > Connection Check, or "
                                              "linnet-cli check-port) says more.");
        else
            result.problems << QStringLiteral("The controller's programming did not arrive whole; log_file.txt says "
                                              "where it stopped.");
    } else {
        // The working database is the first programming and the received copy the second, so
        // "added" marks what only the controller holds.
        const ProgrammingCompare::Result compared = ProgrammingCompare::databases(
            context.paths.TempDbPath(), scratch, context.log, QStringLiteral("The open configuration"),
            QStringLiteral("The controller's programming"));
        // Problems reported by the comparison are kept even when differences were also found.
        result.problems << compared.problems;
        result.differences = compared.differences;
        // The site history keeps what the controller sent, as a Receive's snapshot.
        result.bodies = outcome.bodies;
    }
    // Reached after both a failed and a successful receive.
    QFile::remove(scratch);
    return result;
}

TransferCommands::Verify VerifyAfterSend::hook(AppContext &context, bool force)
{
    // The option is read here, on the command's thread; the read-back runs where the link lives.
    return [&context, force]() -> TransferCommands::ReadBack {
        // With force, the option is never read.
        if (!force && !enabled(context.paths))
            return {};
        // Only the context is captured; the engine, revision and progress come from the Send when
        // it calls the read-back.
        return [&context](TransferEngine &engine, const QString &revision, ProgressSink *progress) {
            const Result result = run(context, engine, revision, progress);
            TransferCommands::VerifyResult verify;
            verify.received = result.received;
            // Problems come first and then one line per difference, so both reach the Send as one
            // list.
            verify.differences = result.problems + ProgrammingDiff::lines(result.differences);
            verify.bodies = result.bodies;
            return verify;
        };
    };
}
