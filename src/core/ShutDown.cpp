/*
 * Shuts the tool down along three paths that share the same steps: save the window size and
 * settings, release the modem through the callbacks, and end communications. queryClose can be
 * cancelled by a refused file close or by a No about the modem, unload may retry the release, and
 * withoutQuestions never prompts but logs a failed release.
 */
#include "core/ShutDown.h"

#include "core/AppContext.h"
#include "core/CompactErrors.h"
#include "core/FileCommands.h"
#include "core/SettingsFile.h"

ShutDown::ShutDown(AppContext &context, ShutDownHost &host) : m_context(context), m_host(host)
{
}

// Empty unless a release was tried and failed: already releasing, release disabled, no callback or
// a successful callback all give empty. True or false is the user's answer, given only when there
// is a question.
std::optional<bool> ShutDown::releaseModem(const QString &failedQuestion)
{
    const bool ask = !failedQuestion.isEmpty();
    if (m_context.state.ModemReleasing()) {
        if (ask)
            m_context.prompter.ask(kModemBeingReleased, kModemTitle, Prompter::YesNo, Prompter::Exclamation);
        return std::nullopt;
    }
    if (!m_host.modemReleaseEnabled() || !m_callbacks.releaseModem || m_callbacks.releaseModem())
        return std::nullopt;
    if (!ask) {
        m_context.log.LogError(ErrNo::DeviceNotAvailable, QStringLiteral("Modem Release Unsuccessful"),
                               QStringLiteral("frmMenu"), QStringLiteral("frmMenu"),
                               QStringLiteral("shutDownWithoutQuestions"));
        return std::nullopt;
    }
    return m_context.prompter.ask(failedQuestion, kModemTitle, Prompter::YesNo, Prompter::Exclamation) ==
           Prompter::AnswerYes;
}

void ShutDown::saveSettings()
{
    const QSize size = m_host.windowSizeTwips();
    m_context.state.settings.MdiHeight = size.height();
    m_context.state.settings.MdiWidth = size.width();
    modProject::SaveIniFile(m_context);
}

void ShutDown::exitComm()
{
    if (m_callbacks.exitComm)
        m_callbacks.exitComm();
}

bool ShutDown::queryClose()
{
    bool cancel = false;
    m_host.setBusyCursor(true);
    if (m_host.closeEnabled() && m_fileCommands)
        cancel = !m_fileCommands->mnuFileClose_Click();
    saveSettings();
    // An empty result compares unequal to false, so only an explicit No cancels. The settings are
    // saved and communications end even when the close is cancelled.
    if (releaseModem(kShutDownAnyway) == false)
        cancel = true;
    exitComm();
    CompactErrors(m_context);
    m_host.setBusyCursor(false);
    return !cancel;
}

void ShutDown::unload()
{
    if (releaseModem(kTryAgain) == true && m_callbacks.modemReleaseCommand)
        m_callbacks.modemReleaseCommand();
    exitComm();
    m_host.unloadAllWindows();
}

void ShutDown::withoutQuestions()
{
    if (m_fileCommands)
        m_fileCommands->shutDownWithoutQuestions();
    saveSettings();
    releaseModem({});
    exitComm();
    CompactErrors(m_context);
}
