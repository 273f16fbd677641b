/*
 * Prints a configuration's reports to PDF files for the print command. The arguments are parsed
 * and the report names resolved to indices before anything is opened. The file is then opened into
 * the working copy, and ReportPrinting writes each chosen report into the output folder; the run
 * lists each file written and each report that failed.
 */
#include "PrintCliCommand.h"

#include "CliSession.h"
#include "ConfigurationFile.h"
#include "core/OwnFiles.h"
#include "reports/ReportList.h"
#include "reports/ReportPrinting.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
constexpr const char *kUsage = "usage: print FILE.mdb --pdf OUT_DIR [--reports NAME,...]";

struct Arguments {
    QString file;
    QString pdfDir;
    QStringList reports;
};

// Options and the one file may come in any order. --reports may be given more than once and its
// lists add up, so "--reports 1,,clid --reports 3" gives 1, clid and 3.
bool parse(const QStringList &args, Arguments &parsed, QString &problem)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == "--pdf"_L1 || arg == "--reports"_L1) {
            if (i + 1 >= args.size()) {
                problem = arg + u" needs a value"_s;
                return false;
            }
            const QString value = args[++i];
            if (arg == "--pdf"_L1)
                parsed.pdfDir = value;
            else
                parsed.reports << value.split(u',', Qt::SkipEmptyParts);
        } else if (arg.startsWith("--"_L1)) {
            problem = u"unknown option "_s + arg;
            return false;
        } else if (parsed.file.isEmpty()) {
            parsed.file = arg;
        } else {
            problem = u"one configuration file only"_s;
            return false;
        }
    }
    if (parsed.file.isEmpty() || parsed.pdfDir.isEmpty()) {
        problem = u"a configuration file and --pdf OUT_DIR are needed"_s;
        return false;
    }
    return true;
}
} // namespace

int PrintCliCommand::run(CliSession &session, const QStringList &args)
{
    Arguments parsed;
    QString problem;
    if (!parse(args, parsed, problem)) {
        session.err() << problem << Qt::endl << kUsage << Qt::endl;
        return CliExit::Usage;
    }
    QList<int> indices;
    for (const QString &name : parsed.reports) {
        // Names are matched after spaces are trimmed, and the first unknown name stops the run
        // before the file is opened.
        const int index = ReportList::find(name.trimmed());
        if (index < 0) {
            session.err() << "no report is called \"" << name.trimmed()
                          << "\"; the reports are 0-8 or bgm, pagegrp, phonlst, sched, event, clid, class, dip, clocks"
                          << Qt::endl;
            return CliExit::Usage;
        }
        indices << index;
    }
    const QString file = QFileInfo(parsed.file).absoluteFilePath();
    AppContext &context = session.context();
    if (const QString refused = OwnFiles::refusal(context.paths, file, u"printed"_s); !refused.isEmpty()) {
        session.err() << refused << Qt::endl;
        return CliExit::Usage;
    }
    // Checked before opening: unsaved work in the working copy ends the run with Setup.
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    if (!openConfiguration(session, file))
        return CliExit::Refused;
    if (indices.isEmpty()) {
        // What Select All checks: the clock report only with a clock board.
        for (int i = 0; i < ReportList::kCount; ++i)
            if (i != ReportList::kClockOptions || context.state.ClockBoard)
                indices << i;
    }
    // ReportPrinting reads from the working copy's path and is given the current file name and the
    // clock's time.
    const ReportPrinting printing(context.paths.appDir(), context.paths.TempDbPath(), context.state.CurrentFileName,
                                  context.clock.wallNow());
    // One report that cannot be printed does not keep the others from their files.
    const PrintOutcome outcome =
        printing.printAll(indices, PrintDestination::pdf(QDir(parsed.pdfDir).absolutePath()), {}, true);
    for (const QString &output : outcome.outputs)
        session.out() << "Wrote " << output << Qt::endl;
    for (const auto &[index, error] : outcome.failures)
        session.err() << ReportList::caption(index).trimmed() << " could not be printed: " << error << Qt::endl;
    // Any single failure gives PrintFailed, even when other reports were written.
    return outcome.failures.isEmpty() ? CliExit::Ok : CliExit::PrintFailed;
}
