#include "CliSession.h"

#include "CliInterrupt.h"
#include "config/UnsavedMarker.h"
#include "core/StartUp.h"

#include <algorithm>
#include <utility>

CliSession::CliSession(const Options &options) : m_options(options), m_out(stdout), m_err(stderr)
{
    m_prompter.setEcho(
        [this](const ScriptedPrompter::Prompt &prompt, Prompter::Answer answer) { echo(prompt, answer); });
}

CliSession::~CliSession()
{
    // The working copy was this run's scratch space: nothing of it is left
    // behind, unless it holds unsaved work the tool is to offer back.
    if (!m_prepared || !m_usesWorkingCopy)
        return;
    m_comm.reset(); // the link's files and port are closed first
    const AppPaths &paths = m_context->paths;
    if (!UnsavedMarker(paths.UnsavedMarkerPath()).exists())
        m_context->files.RemoveFile(paths.file(QStringLiteral("~temp.*")));
}

void CliSession::useWorkingCopy()
{
    m_usesWorkingCopy = true;
    const AppPaths &paths = m_context->paths;
    CliInterrupt::arm(paths.TempDbPath(), paths.UnsavedMarkerPath());
}

void CliSession::holdInformation(bool hold)
{
    m_holdInformation = hold;
    if (hold)
        return;
    const QList<ScriptedPrompter::Prompt> held = std::exchange(m_held, {});
    for (const ScriptedPrompter::Prompt &prompt : held)
        echo(prompt, Prompter::AnswerOk);
}

void CliSession::echo(const ScriptedPrompter::Prompt &prompt, Prompter::Answer answer)
{
    if (m_holdInformation && prompt.buttons == Prompter::Ok && prompt.icon == Prompter::Information) {
        m_held << prompt;
        return;
    }
    // A question and its answer belong to the command's dialogue; a message
    // with a warning icon reports a problem.
    const bool problem =
        prompt.buttons == Prompter::Ok && (prompt.icon == Prompter::Exclamation || prompt.icon == Prompter::Critical);
    if (problem && !prompt.text.isEmpty() &&
        std::any_of(m_printed.cbegin(), m_printed.cend(),
                    [&](const QString &printed) { return printed.contains(prompt.text); }))
        return;
    QTextStream &stream = problem || m_promptsToError ? m_err : m_out;
    m_progress.end();
    stream << QString(prompt.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (prompt.buttons == Prompter::YesNo)
        stream << (answer == Prompter::AnswerYes ? " Yes" : " No");
    stream << Qt::endl;
}

bool CliSession::prepare(QString *error)
{
    const AppPaths paths(m_options.appDir.isEmpty() ? AppPaths::defaultAppDir() : m_options.appDir);
    if (!paths.seedFromTemplates(error))
        return false;
    m_context = std::make_unique<AppContext>(paths, m_prompter, m_registry);
    m_startUp = std::make_unique<StartUp>(*m_context);
    if (!m_options.store.isEmpty())
        m_context->state.CommandLineStore = m_options.store;
    if (m_options.readingOnly) {
        m_context->log.divert([this](const QString &entry) {
            m_progress.end();
            m_err << "logged: " << entry << Qt::endl;
        });
        m_startUp->runReadingOnly();
        return true;
    }
    if (!m_startUp->runWithoutWindows()) {
        error->clear(); // the prompter has printed why
        return false;
    }
    AppState &state = m_context->state;
    state.DebugTrace = m_options.trace;
    // A port number given here means that port's device, not the network
    // port of settings.ini (which this program never writes back).
    if (m_options.port != 0) {
        state.settings.CommPort = qint16(m_options.port);
        state.settings.NetworkPort.clear();
    }
    state.LinkDevice = m_options.device;

    m_ports = PortMap(paths.IniFilePath());
    m_ports.setOverride(m_options.device);
    m_comm = std::make_unique<ModComm>(m_port, m_ports, LinkSettings::of(state), m_context->log, m_context->paths,
                                       m_context->clock);
    m_prepared = true;
    return true;
}
