#include "TransferCliCommands.h"

#include "CliSession.h"
#include "ConfigurationFile.h"
#include "compare/ProgrammingCompare.h"
#include "compare/SendBodies.h"
#include "compare/VerifyAfterSend.h"
#include "compare/history/SiteSnapshots.h"
#include "config/AtomicDatabaseWriter.h"
#include "config/OpenSteps.h"
#include "config/UnsavedMarker.h"
#include "config/ValueCheck.h"
#include "core/OwnFiles.h"
#include "core/ProgressSink.h"
#include "core/Utility.h"
#include "link/check/ConnectionAdvice.h"
#include "link/transfer/TimeLeft.h"
#include "link/transfer/TransferCommands.h"
#include "link/transfer/TransferEngine.h"
#include "link/transfer/TransferScreen.h"
#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Prints what the progress window would show, each change once (on a
// terminal, as one updating line).
class ConsoleScreen : public TransferScreen, public ProgressSink {
public:
    ConsoleScreen(ProgressLine &progress, CliSession &session)
        : m_progress(progress), m_err(session.err()), m_session(session)
    {
    }

    void showProgress() override {}
    void closeProgress() override {}
    ProgressSink &sink() override { return *this; }
    ProgressSink &linkSink() override { return *this; }
    void setMainWindowEnabled(bool) override {}
    void showExceptions(const QString &text, const QString &logFileName) override
    {
        m_progress.end();
        m_err << text << " (" << logFileName << ")" << Qt::endl;
        // The closing message repeats the received values the text lists.
        m_session.printedAlready(text);
    }

    void WhatToDisplay(const QString &label, const QString &text, int percent) override
    {
        m_step = QStringLiteral("%1 %2 %3 %").arg(label, text).arg(percent).simplified();
        print();
    }
    void SetModemComm() override {}
    void SetModemRelease() override {}
    void ChangeCaption(const QString &) override {}
    // The time left follows the step on the same line: "... 40 % (About 12 s left)".
    void ShowTimeLeft(int seconds) override
    {
        m_timeLeft = seconds >= 0 ? TimeLeft::text(seconds) : QString();
        if (!m_step.isEmpty())
            print();
    }

private:
    ProgressLine &m_progress;
    QTextStream &m_err;
    void print()
    {
        const QString line = m_timeLeft.isEmpty() ? m_step : QStringLiteral("%1 (%2)").arg(m_step, m_timeLeft);
        if (line != m_last)
            m_progress.show(line);
        m_last = line;
    }

    CliSession &m_session;
    QString m_step;
    QString m_timeLeft;
    QString m_last;
};

// receivedProblems: where a receive leaves the values the controller should
// not hold.
int transfer(CliSession &session, bool send, TransferCommands::Verify verify = {},
             QStringList *receivedProblems = nullptr, const QString &receiveFile = {})
{
    AppContext &context = session.context();
    ConsoleScreen screen(session.progress(), session);
    TransferEngine engine(session.comm(), context.log, context.paths);
    // The command line keeps no unsaved-work marker while it runs (no working
    // copy follows the unsaved state here): its output is the file it writes
    // itself (a receive whose output cannot be written leaves one explicitly,
    // for the tool to offer the programming back).
    OpenSteps steps(context);
    session.useWorkingCopy();
    TransferCommands::Hooks hooks;
    if (!session.options().pause)
        hooks.pause = [](int) {};
    // Data from a controller older than the tool is brought up to date, as the tool does.
    hooks.updateData = [&steps] { steps.UpdateData(); };
    hooks.verify = std::move(verify);
    hooks.noAnswerAdvice = ConnectionAdvice::onTheCommandLine();
    // Every completed transfer leaves its snapshot in the site history, as in the tool.
    hooks.snapshot = SiteSnapshots::hook(context);
    hooks.receiveFile = receiveFile;
    TransferCommands commands(context, engine, screen, std::move(hooks));
    if (send)
        commands.mnuSend_Click();
    else
        commands.mnuRx_Click();
    session.progress().end();
    if (receivedProblems)
        *receivedProblems = commands.receivedProblems();
    if (commands.refused())
        return CliExit::Refused;
    if (commands.succeeded())
        return CliExit::Ok;
    // The call is what failed, not the controller: dial again and repeat.
    if (commands.lastOutcome().lineDropped)
        return CliExit::NoModemLink;
    // As in the tool: the failure message is followed by why the port could not be opened.
    const bool portFailed = !session.comm().port().isOpen() && !session.comm().openFailure().isEmpty();
    if (portFailed)
        session.err() << session.comm().openFailure() << Qt::endl;
    // No port, or nothing answering on it, is not a failed transfer: there was none.
    if (portFailed || commands.lastOutcome().noAnswer)
        return CliExit::NoController;
    return CliExit::TransferFailed;
}
} // namespace

int SendCliCommand::run(CliSession &session, const QStringList &args)
{
    QStringList rest = args;
    const bool yes = rest.removeAll(QStringLiteral("--yes")) > 0;
    const bool verify = rest.removeAll(QStringLiteral("--verify")) > 0;
    if (rest.size() != 1) {
        session.err() << "usage: send [--yes] [--verify] FILE.mdb" << Qt::endl;
        return CliExit::Usage;
    }
    const QString file = QFileInfo(rest.first()).absoluteFilePath();
    if (const QString refused = OwnFiles::refusal(session.context().paths, file, QStringLiteral("sent"));
        !refused.isEmpty()) {
        session.err() << refused << Qt::endl;
        return CliExit::Usage;
    }
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    if (!openConfiguration(session, file))
        return CliExit::Refused;
    // Queued only now, so that a message of the opening cannot take the answer
    // meant for the revision question.
    if (yes)
        session.prompter().answer(Prompter::AnswerYes);
    return transfer(session, true,
                    verify ? VerifyAfterSend::hook(session.context(), true) : TransferCommands::Verify());
}

int ReceiveCliCommand::run(CliSession &session, const QStringList &args)
{
    if (args.size() != 1) {
        session.err() << "usage: receive OUT.mdb" << Qt::endl;
        return CliExit::Usage;
    }
    const QString target = QFileInfo(args.first()).absoluteFilePath();
    const QString refused =
        OwnFiles::refusal(session.context().paths, target, QStringLiteral("the output of a receive"));
    if (!refused.isEmpty()) {
        session.err() << refused << Qt::endl;
        return CliExit::Usage;
    }
    // A target that cannot be written is refused before the controller is
    // asked for anything: a receive is not repeated lightly on site.
    if (const QString unwritable = unwritableTarget(target); !unwritable.isEmpty()) {
        session.err() << "cannot write " << target << ": " << unwritable << Qt::endl;
        return CliExit::Refused;
    }
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    QStringList problems;
    // The completion message says the programming is in OUT: it waits until it is.
    session.holdInformation(true);
    const int status = transfer(session, false, {}, &problems, target);
    if (status != CliExit::Ok) {
        session.holdInformation(false);
        return status;
    }
    // Written and flushed beside the target, then renamed over it: a crash at
    // any moment leaves the previous file or the complete new one.
    AtomicDatabaseWriter writer;
    if (writer.write(session.context().paths.TempDbPath(), target) != AtomicDatabaseWriter::Outcome::Written) {
        session.dropHeldInformation();
        session.err() << "cannot write " << target << ": " << writer.lastError() << Qt::endl;
        // The working copy now holds the only copy: the tool's next start offers it back.
        if (UnsavedMarker(session.context().paths.UnsavedMarkerPath()).write(session.context().state.untitled()))
            session.err() << "The received programming is kept in the working copy: start the Programming Tool "
                             "to recover it."
                          << Qt::endl;
        return CliExit::OutputNotWritten;
    }
    session.holdInformation(false);
    session.context().state.UnsavedChanges = false;
    session.out() << "Saved " << target << Qt::endl;
    return problems.isEmpty() ? CliExit::Ok : CliExit::ReceivedValues;
}

int DumpCliCommand::run(CliSession &session, const QStringList &args)
{
    if (args.size() != 1) {
        session.err() << "usage: dump FILE.mdb" << Qt::endl;
        return CliExit::Usage;
    }
    const QString refused = OwnFiles::refusal(session.context().paths, args.first(), QStringLiteral("dumped"));
    if (!refused.isEmpty()) {
        session.err() << refused << Qt::endl;
        return CliExit::Usage;
    }
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    // Standard output carries the bodies only.
    session.setPromptsToStandardError(true);
    if (!openConfiguration(session, args.first()))
        return CliExit::Refused;
    AppContext &context = session.context();
    Database db(context.paths.TempDbPath(), Database::Mode::ReadOnly);
    if (const QList<ValueCheck::Problem> problems = ValueCheck::check(db); !problems.isEmpty()) {
        session.err() << ValueCheck::message(problems).replace(QLatin1String("\r\n"), QLatin1String("\n")) << Qt::endl;
        return CliExit::Refused;
    }
    // The order of a send, after its start request, ending where a send ends.
    const SendBodies bodies = SendBodies::build(db, context.log);
    for (const QString &body : bodies.bodies)
        session.out() << body << Qt::endl;
    for (const QString &line : bodies.problems)
        session.err() << line << Qt::endl;
    return bodies.complete ? CliExit::Ok : CliExit::TransferFailed;
}

namespace {
// Opens a file as File > Open does and reads the programming its send would
// carry; nothing, with the reason printed, when it is refused.
std::optional<ProgrammingModel> openedProgramming(CliSession &session, const QString &file)
{
    if (!openConfiguration(session, file))
        return std::nullopt;
    AppContext &context = session.context();
    QStringList problems;
    ProgrammingModel model = ProgrammingCompare::model(context.paths.TempDbPath(), context.log, &problems, file);
    for (const QString &line : problems)
        session.err() << line << Qt::endl;
    if (!problems.isEmpty())
        return std::nullopt;
    return model;
}

void printDifferences(CliSession &session, const QList<ProgrammingDiff::Difference> &differences, bool json)
{
    if (json) {
        session.out() << QJsonDocument(ProgrammingDiff::toJson(differences)).toJson(QJsonDocument::Indented);
        return;
    }
    for (const QString &line : ProgrammingDiff::lines(differences))
        session.out() << line << Qt::endl;
}

bool refusedArgument(CliSession &session, const QString &file, const QString &use)
{
    const QString refused = OwnFiles::refusal(session.context().paths, QFileInfo(file).absoluteFilePath(), use);
    if (!refused.isEmpty())
        session.err() << refused << Qt::endl;
    return !refused.isEmpty();
}
} // namespace

int DiffCliCommand::run(CliSession &session, const QStringList &args)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 2) {
        session.err() << "usage: diff [--json] A.mdb B.mdb" << Qt::endl;
        return CliExit::Usage;
    }
    for (const QString &file : rest)
        if (refusedArgument(session, file, QStringLiteral("compared")))
            return CliExit::Usage;
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    // Standard output carries the differences only.
    session.setPromptsToStandardError(true);
    const std::optional<ProgrammingModel> first = openedProgramming(session, rest[0]);
    if (!first)
        return CliExit::Refused;
    const std::optional<ProgrammingModel> second = openedProgramming(session, rest[1]);
    if (!second)
        return CliExit::Refused;
    const QList<ProgrammingDiff::Difference> differences = ProgrammingDiff::compare(*first, *second);
    printDifferences(session, differences, json);
    return differences.isEmpty() ? CliExit::Ok : CliExit::Different;
}

int VerifyCliCommand::run(CliSession &session, const QStringList &args)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.size() != 1) {
        session.err() << "usage: verify [--json] FILE.mdb" << Qt::endl;
        return CliExit::Usage;
    }
    if (refusedArgument(session, rest.first(), QStringLiteral("verified")))
        return CliExit::Usage;
    if (workingCopyHoldsUnsavedWork(session))
        return CliExit::Setup;
    session.setPromptsToStandardError(true);
    if (!openedProgramming(session, rest.first()))
        return CliExit::Refused;
    AppContext &context = session.context();
    // Standard output carries the result (JSON for scripts): the progress goes
    // to standard error, a line per step.
    ProgressLine progress(session.err(), false);
    ConsoleScreen screen(progress, session);
    TransferEngine engine(session.comm(), context.log, context.paths);
    // The revision exchange and the pause of a receive, then the programming
    // into a scratch copy: the file and the working copy stay as opened.
    const QString revision = engine.prepare().value_or(QString());
    if (session.options().pause)
        Utility::Pause(1000);
    const VerifyAfterSend::Result result = VerifyAfterSend::run(context, engine, revision, &screen);
    if (!result.received)
        session.err() << "Error receiving data" << Qt::endl;
    for (const QString &line : result.problems)
        session.err() << line << Qt::endl;
    if (!result.problems.isEmpty()) {
        // A script reading the JSON learns why there is nothing to compare.
        if (json) {
            const QJsonObject failure{{QStringLiteral("received"), result.received},
                                      {QStringLiteral("error"), result.problems.join(u'\n')}};
            session.out() << QJsonDocument(failure).toJson(QJsonDocument::Indented);
        }
        return CliExit::TransferFailed;
    }
    printDifferences(session, result.differences, json);
    if (!result.differences.isEmpty())
        return CliExit::Different;
    // The controller holds the file's programming: the site history keeps it.
    TransferCommands::Completed completed;
    completed.kind = TransferCommands::Completed::Kind::Verify;
    completed.revision = revision;
    completed.bodies = result.bodies;
    completed.siteFile = QFileInfo(rest.first()).absoluteFilePath();
    SiteSnapshots::record(context, completed);
    return CliExit::Ok;
}
