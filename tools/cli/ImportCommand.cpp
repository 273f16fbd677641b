#include "ImportCommand.h"

#include "CliSession.h"
#include "ConfigurationFile.h"
#include "config/AtomicDatabaseWriter.h"
#include "config/ConfigFileProbe.h"
#include "config/JetOpen.h"
#include "config/OpenSteps.h"
#include "core/FileProblems.h"
#include "core/OwnFiles.h"

#include <QFileInfo>

int ImportCommand::run(CliSession &session, const QStringList &args)
{
    if (args.size() != 2) {
        session.err() << "usage: import IN.mdb OUT.mdb" << Qt::endl;
        return CliExit::Usage;
    }
    AppContext &context = session.context();
    const QString in = QFileInfo(args[0]).absoluteFilePath();
    const QString out = QFileInfo(args[1]).absoluteFilePath();
    for (const auto &[path, use] :
         {std::pair{in, QStringLiteral("imported")}, std::pair{out, QStringLiteral("the output of an import")}}) {
        if (const QString refused = OwnFiles::refusal(context.paths, path, use); !refused.isEmpty()) {
            session.err() << refused << Qt::endl;
            return CliExit::Usage;
        }
    }
    const QFileInfo inInfo(in), outInfo(out);
    if (in == out || (outInfo.exists() && inInfo.canonicalFilePath() == outInfo.canonicalFilePath())) {
        session.err() << "The output must be another file: " << in << " is only read." << Qt::endl;
        return CliExit::Usage;
    }
    if (const QString why = FileProblems::whyNotReadable(in); !why.isEmpty()) {
        if (FileProblems::isMissing(why))
            session.err() << in << " does not exist." << Qt::endl;
        else
            session.err() << "File " << in << " did not open: " << why << Qt::endl;
        return CliExit::Refused;
    }
    if (ConfigFileProbe::probe(in) != ConfigFileProbe::Kind::Jet) {
        session.err() << in << " is not a Jet (Access) database: there is nothing to import." << Qt::endl;
        return CliExit::Refused;
    }
    // Refused before the work is done, as a receive refuses its output.
    if (const QString unwritable = unwritableTarget(out); !unwritable.isEmpty()) {
        session.err() << "cannot write " << out << ": " << unwritable << Qt::endl;
        return CliExit::Refused;
    }
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;

    session.useWorkingCopy();
    JetOpen jet(context);
    OpenSteps steps(context);
    // The import opens as File > Open opens it (page groups of absent boards
    // cleared, newer-file warning, validity test); the file written is what
    // Save As would write of it.
    if (!jet.ImportJetToWorkingDatabase(in))
        return CliExit::Refused; // the message says why
    if (!steps.apply()) {
        session.err() << in << " is not a valid configuration file once imported." << Qt::endl;
        return CliExit::Refused;
    }
    steps.UpdateRev();
    // The file written is a configuration of its own site, as File > Open's import makes it.
    steps.startNewSite();
    AtomicDatabaseWriter writer;
    if (writer.write(context.paths.TempDbPath(), out) != AtomicDatabaseWriter::Outcome::Written) {
        session.err() << "cannot write " << out << ": " << writer.lastError() << Qt::endl;
        return CliExit::OutputNotWritten;
    }
    session.out() << "Imported " << in << " into " << out << Qt::endl;
    // Written all the same, so the values can be corrected in the tool.
    return jet.ReportImportedValues() ? CliExit::ReceivedValues : CliExit::Ok;
}
