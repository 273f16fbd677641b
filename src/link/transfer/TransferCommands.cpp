#include "link/transfer/TransferCommands.h"

#include "config/ConfigRules.h"
#include "config/SiteIdentity.h"
#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/Capacities.h"
#include "core/FileCommands.h"
#include "core/MainWindowHost.h"
#include "core/ProgressSink.h"
#include "link/ModComm.h"
#include "link/Revisions.h"
#include "link/transfer/TransferEngine.h"
#include "link/transfer/TransferMessages.h"
#include "link/transfer/TransferPace.h"
#include "link/transfer/TransferScreen.h"

namespace {
const QString kLogFileName = QStringLiteral("log_file.txt");
const QString kFrmMenu = QStringLiteral("frmMenu");
constexpr int kPauseSeconds = 1;
} // namespace

TransferCommands::TransferCommands(AppContext &context, TransferEngine &engine, TransferScreen &screen, Hooks hooks)
    : m_context(context), m_engine(engine), m_screen(screen), m_hooks(std::move(hooks)),
      m_values(context.paths, context.log, context.prompter)
{
    if (!m_hooks.pause)
        m_hooks.pause = [](int seconds) { Utility::Pause(seconds * 1000); };
}

QString TransferCommands::modelName() const
{
    return m_context.state.variant.ModelName;
}

QString TransferCommands::title() const
{
    return m_context.state.variant.ProductTitle;
}

void TransferCommands::link(const std::function<void()> &job)
{
    m_hooks.link.run(m_engine.comm(), m_context.state, job);
}

bool TransferCommands::modemDialling() const
{
    return BusyRules::modemDialling(m_context.state);
}

void TransferCommands::enableMenus()
{
    if (m_hooks.host)
        m_hooks.host->InableAllRootMenus();
}

void TransferCommands::hangUpDroppedLine(const TransferEngine::Outcome &outcome)
{
    if (outcome.lineDropped && m_hooks.lineDropped)
        m_hooks.lineDropped();
}

void TransferCommands::tellOutcome(const QString &text, Prompter::Icon icon)
{
    if (m_hooks.ended)
        m_hooks.ended(text, m_transferTime.isValid() ? m_transferTime.elapsed() : 0);
    m_context.prompter.message(text, title(), icon);
}

void TransferCommands::setBusy(bool busy)
{
    if (m_hooks.host)
        m_hooks.host->setBusyCursor(busy);
}

void TransferCommands::mnuSend_Click()
{
    m_succeeded = false;
    m_refused = false;
    m_lastOutcome = {};
    m_lastVerify.reset();
    m_revision.clear();
    if (modemDialling())
        return;
    AppState &state = m_context.state;
    if (m_hooks.host) {
        m_hooks.host->DisableAllRootMenus();
        if (!m_hooks.host->SaveOpenForms(QStringLiteral("Send Data"))) {
            enableMenus();
            return;
        }
    }
    if (!state.configurationOpen() && m_hooks.files)
        m_hooks.files->mnuFileOpen_Click();
    m_screen.showProgress();
    m_screen.sink().WhatToDisplay(QStringLiteral("Preparing to send data..."), QString(), 1);
    if (!state.configurationOpen()) {
        enableMenus();
        m_screen.closeProgress();
        return;
    }
    // A value the controller would misread refuses the whole send before
    // anything, the revision request included, goes to the port. The refusal
    // is the only message: nothing was attempted that could have failed.
    if (!m_values.allowsSend(title())) {
        m_refused = true;
        m_screen.closeProgress();
        enableMenus();
        return;
    }

    std::optional<QString> revision;
    link([&] { revision = m_engine.prepare(); });
    m_revision = revision.value_or(QString());
    if (revision && *revision < Capacities::kSupportedControllerRev) {
        const auto answer =
            m_context.prompter.ask(SendWarningText(modelName()), title(), Prompter::YesNo, Prompter::Exclamation);
        if (answer != Prompter::AnswerYes) {
            enableMenus();
            m_screen.closeProgress();
            return;
        }
    }
    m_hooks.pause(kPauseSeconds);
    Send_Data();
    enableMenus();
    m_screen.closeProgress();
}

void TransferCommands::Send_Data()
{
    m_transferTime.start();
    setBusy(true);
    m_screen.setMainWindowEnabled(false);
    TransferEngine::Outcome outcome;
    const int boards = m_context.state.ExpansionBoards;
    link([&] { outcome = m_engine.Send_Data(boards, &m_screen.linkSink()); });
    m_lastOutcome = outcome;
    // Verify after Send: the programming is read back and compared before the
    // outcome is told, so that a difference turns it into a failure.
    if (const ReadBack readBack = outcome.delivered && m_hooks.verify ? m_hooks.verify() : ReadBack())
        link([&] { m_lastVerify = readBack(m_engine, m_revision, &m_screen.linkSink()); });
    m_screen.setMainWindowEnabled(true);
    m_screen.closeProgress();
    setBusy(false);
    hangUpDroppedLine(outcome);

    const QString failure = QStringLiteral("Error sending data to ") + modelName() + QStringLiteral(".");
    if (!outcome.portOpened) {
        tellOutcome(failure, Prompter::Exclamation);
        return;
    }
    // Success only when the controller acknowledged every record: a refused
    // record leaves the controller without part of the programming even when
    // the sequence went on to its end.
    const QString verifyFailure =
        outcome.delivered && m_lastVerify ? m_lastVerify->failureLines(m_context.log) : QString();
    m_succeeded = outcome.delivered && verifyFailure.isEmpty();
    // The snapshot is stored (its transaction committed) before the outcome
    // is told: a completion message left on screen when the power goes must
    // not cost the record of a transfer the tool called complete.
    if (m_succeeded && m_hooks.snapshot) {
        Completed completed;
        completed.revision = m_revision;
        completed.siteFile = m_context.state.CurrentFileName;
        // A read-back that matched is the controller's own word for what it holds.
        if (m_lastVerify && m_lastVerify->received && !m_lastVerify->bodies.isEmpty()) {
            completed.kind = Completed::Kind::Verify;
            completed.bodies = m_lastVerify->bodies;
        }
        m_hooks.snapshot(completed);
    }
    if (m_succeeded)
        tellOutcome(QStringLiteral("Send data completed successfully."), Prompter::Information);
    else if (outcome.delivered)
        tellOutcome(failure + verifyFailure, Prompter::Exclamation);
    else
        tellOutcome(TransferMessages::withCause(failure, outcome, m_hooks.noAnswerAdvice, true), Prompter::Exclamation);
    if (outcome.ExceptionsOccurred)
        m_screen.showExceptions(TransferMessages::sendExceptions(modelName(), outcome), kLogFileName);
}

QString TransferCommands::checkReceivedValues()
{
    const TransferValueCheck::Received found = m_values.received();
    m_receivedProblems = found.problems;
    if (!found.commLogLines.isEmpty())
        link([&] { m_engine.appendToCommLog(found.commLogLines); });
    return found.message;
}

void TransferCommands::mnuRx_Click()
{
    m_succeeded = false;
    m_receivedProblems.clear();
    m_lastOutcome = {};
    if (modemDialling())
        return;
    m_screen.showProgress();
    m_screen.sink().WhatToDisplay(QStringLiteral("Preparing to receive data..."), QString(), 1);
    if (m_hooks.host)
        m_hooks.host->DisableAllRootMenus();

    std::optional<QString> controllerRevision;
    link([&] { controllerRevision = m_engine.prepare(); });
    const QString revision = controllerRevision.value_or(QString());
    m_hooks.pause(kPauseSeconds);
    Receive_Data(revision);
    // Data from a controller older than the tool is brought up to date,
    // whatever the outcome of the transfer.
    if (revision < Capacities::kSupportedControllerRev && m_hooks.updateData)
        m_hooks.updateData();
    enableMenus();
    m_screen.closeProgress();
}

void TransferCommands::Receive_Data(const QString &revision)
{
    AppState &state = m_context.state;
    const AppPaths &paths = m_context.paths;
    // The received programming continues the site of the configuration open
    // before (or of the file it is received into): its id is kept across the
    // template copy below.
    const bool wasOpen = state.configurationOpen();
    const std::optional<QString> site = wasOpen ? SiteIdentity::read(paths.TempDbPath()) : std::nullopt;
    const QString siteFile =
        wasOpen && state.CurrentFileName != state.untitled() ? QString(state.CurrentFileName) : m_hooks.receiveFile;
    // The time left expects the records of the configuration this replaces (open, or received into).
    if (const auto guess = TransferPace::messagesOfFile(wasOpen ? paths.TempDbPath() : m_hooks.receiveFile))
        m_engine.expectOnReceive(*guess);
    if (!m_context.files.fcnCopyFile(paths.DefaultDbPath(), paths.TempDbPath()))
        m_context.prompter.message(QStringLiteral("Error receiving data into Database."), title(),
                                   Prompter::Exclamation);
    state.TotalEvents = 0;
    state.ExpansionBoards = 0;

    m_transferTime.start();
    setBusy(true);
    m_screen.setMainWindowEnabled(false);
    TransferEngine::Outcome outcome;
    link([&] { outcome = m_engine.Receive_Data(revision, &m_screen.linkSink()); });
    m_lastOutcome = outcome;
    if (outcome.portOpened) {
        state.ExpansionBoards = outcome.ExpansionBoards;
        if (outcome.ClockBoard)
            state.ClockBoard = *outcome.ClockBoard;
    }

    const QString failure = QStringLiteral("Error receiving data");
    if (!outcome.portOpened) {
        m_screen.setMainWindowEnabled(true);
        m_screen.closeProgress();
        setBusy(false);
        tellOutcome(failure, Prompter::Exclamation);
        return;
    }
    const QString exceptions =
        QStringLiteral("Receiving exceptions have occurred. Check the Log file for more information.");
    if (!outcome.delivered) {
        if (outcome.ExceptionsOccurred)
            m_screen.showExceptions(exceptions, kLogFileName);
        m_screen.setMainWindowEnabled(true);
        m_screen.closeProgress();
        setBusy(false);
        hangUpDroppedLine(outcome);
        tellOutcome(TransferMessages::withCause(failure, outcome, m_hooks.noAnswerAdvice, false),
                    Prompter::Exclamation);
        return;
    }
    if (site && !SiteIdentity::write(paths.TempDbPath(), *site))
        m_context.log.LogError(ErrNo::DatabaseError, QStringLiteral("cannot keep the site id"), kFrmMenu, kFrmMenu,
                               QStringLiteral("mnuRx"));
    // Boards the received configuration does not have carry no programming.
    modProject::Validate_Config(paths.TempDbPath(), state, m_context.log);
    modProject::GetTotalEvents(paths.TempDbPath(), state, m_context.log);
    // From here the programming exists only in the working copy: it is
    // unsaved work, which a kill or a power loss during the messages below
    // must not lose (the marker beside the working copy follows).
    state.CurrentFileName = state.untitled();
    state.markUnsaved();
    // What is left must be what a send would accept: a controller can hold
    // values this tool refuses to send, and the technician has to see them.
    const QString refusedValues = checkReceivedValues();
    if (outcome.ExceptionsOccurred || !refusedValues.isEmpty()) {
        QString text = outcome.ExceptionsOccurred ? exceptions : QString();
        if (!refusedValues.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + refusedValues;
        m_screen.showExceptions(text, kLogFileName);
    }
    m_screen.setMainWindowEnabled(true);
    m_screen.closeProgress();
    setBusy(false);

    m_succeeded = true;
    // Stored before the outcome is told, as for a send.
    if (m_hooks.snapshot) {
        Completed completed;
        completed.kind = Completed::Kind::Receive;
        completed.revision = revision;
        completed.siteFile = siteFile;
        // The snapshot is what the controller sent, not the working copy
        // after the board rules above: two snapshots of one programming
        // compare equal, and a restore of it holds all the controller held.
        completed.bodies = outcome.bodies;
        m_hooks.snapshot(completed);
    }
    if (refusedValues.isEmpty())
        tellOutcome(QStringLiteral("Receive Data completed successfully."), Prompter::Information);
    else
        tellOutcome(refusedValues, Prompter::Exclamation);
    setBusy(true);
    if (m_hooks.host) {
        m_hooks.host->File_Menu_Options();
        m_hooks.host->showSwitchBoard();
        m_hooks.host->setCaption(title() + QStringLiteral(" - ") + state.untitled());
    }
    setBusy(false);
}
