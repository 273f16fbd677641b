/*
 * Runs Set System Date and Time. mnuDate_Click marks the state busy, disables the menus, opens the
 * port and reads the controller's daylight-saving and clock reply, each engine step run on the
 * link through link(). A valid reply fills the session with callbacks that send daylight and
 * date/time back over the link, then the dialog hook is shown. Failures close the progress window
 * and show the connection message with any advice; the log is closed and exceptions reported
 * before busy and the menus are released.
 */
#include "link/datetime/DateTimeCommand.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/MainWindowHost.h"
#include "link/ModComm.h"
#include "link/datetime/DateTimeEngine.h"
#include "link/datetime/DateTimeScreen.h"

#include <optional>

DateTimeCommand::DateTimeCommand(AppContext &context, DateTimeEngine &engine, DateTimeScreen &screen, Hooks hooks)
    : m_context(context), m_engine(engine), m_screen(screen), m_hooks(std::move(hooks))
{
}

QString DateTimeCommand::connectionFailureText()
{
    // Line feed before carriage return, as the message has always been written.
    return QStringLiteral("Cannot perform 'Set System Date and Time'.\n\rCommunications not established.");
}

QString DateTimeCommand::exceptionsText()
{
    return QStringLiteral("Receiving exceptions have occurred. Check the Log file for more information.");
}

QString DateTimeCommand::updateFailureText()
{
    return QStringLiteral("A Communication Problem occurred. Time could not be updated. Please try  again.");
}

QString DateTimeCommand::title() const
{
    return m_context.state.variant.ProductTitle;
}

// Each engine call below goes through here, handing the engine's ModComm and the application state
// to the link hook.
void DateTimeCommand::link(const std::function<void()> &job)
{
    m_hooks.link.run(m_engine.comm(), m_context.state, job);
}

bool DateTimeCommand::busy() const
{
    return BusyRules::dateTimeBusy(m_context.state);
}

void DateTimeCommand::fail(const QString &cause)
{
    m_screen.closeProgress();
    m_context.prompter.message(ConnectionAdvice::appended(connectionFailureText(), cause), title(),
                               Prompter::Exclamation);
}

bool DateTimeCommand::readController()
{
    // Reads up to kSetFromPcTries + 1 times, setting the controller from the PC's clock after each
    // invalid reply; were kSetFromPcTries 2, the third invalid reply would fail the command.
    for (int setFromPc = 0;; ++setFromPc) {
        DateTimeEngine::Reading reading;
        link([&] {
            m_engine.startLog();
            m_session.daylight = m_engine.Receive_Daylight_Savings();
            reading = m_engine.queryDateTime();
        });
        // A refused query and an unanswered one both end the command; the no-answer advice is
        // added only when the engine reports noAnswer.
        if (!reading.queryAccepted || !reading.replied) {
            // Without a reply the log may hold the rejected attempts.
            m_replyMissing = reading.queryAccepted;
            fail(reading.noAnswer ? m_hooks.noAnswerAdvice : QString());
            return false;
        }
        if (reading.valid) {
            m_session.reply = reading.body;
            return true;
        }
        // A controller whose clock stays impossible after being set from the
        // PC is not going to take the dialog's values either.
        if (setFromPc == kSetFromPcTries) {
            fail({});
            return false;
        }
        link([&] { m_engine.SendCurrentDateTime(); });
    }
}

void DateTimeCommand::mnuDate_Click()
{
    if (busy()) {
        m_result = Result::Busy;
        return;
    }
    AppState &state = m_context.state;
    // Held in an optional so the busy mark can be dropped at the end, before the menus come back.
    std::optional<BusyScope> dateTime(std::in_place, state, BusyWith::DateTime);
    m_session = {};
    m_replyMissing = false;
    m_screen.showProgress(QStringLiteral("Preparing to Communicate"), QStringLiteral("Preparing to communicate with ") +
                                                                          state.variant.ModelName +
                                                                          QStringLiteral(" system..."));
    if (m_hooks.host)
        m_hooks.host->DisableAllRootMenus();

    bool connected = false;
    QString openFailure;
    link([&] {
        connected = m_engine.openPort();
        if (!connected)
            openFailure = m_engine.comm().openFailure();
    });
    // Stays NotConnected unless the dialog is shown, including when readController fails after the
    // port opened.
    m_result = Result::NotConnected;
    if (!connected) {
        // What is wrong with the port, which is what the user has to put right.
        fail(openFailure);
    } else if (readController()) {
        m_screen.closeProgress();
        // The callbacks hold this and run on the link; each returns whether the engine's send
        // succeeded.
        m_session.sendDaylight = [this](bool on) {
            bool ok = false;
            link([&] { ok = m_engine.SendDayLight(on, m_session.daylight.supported); });
            return ok;
        };
        m_session.sendDateTime = [this](const QByteArray &body) {
            bool ok = false;
            link([&] { ok = m_engine.SendDateTime(body); });
            return ok;
        };
        m_result = Result::Shown;
        if (m_hooks.showDialog)
            m_hooks.showDialog(m_session);
    }
    // The log is closed whether or not the dialog was shown.
    bool exceptions = false;
    link([&] {
        m_engine.closeLog();
        exceptions = m_engine.exceptionsOccurred();
    });
    // Exceptions are reported only after a shown dialog or an accepted but unanswered query; a
    // port that never opened adds no second message.
    if ((m_result == Result::Shown || m_replyMissing) && exceptions)
        m_context.prompter.message(exceptionsText(), title(), Prompter::Exclamation);
    dateTime.reset();
    if (m_hooks.host)
        m_hooks.host->InableAllRootMenus();
}
