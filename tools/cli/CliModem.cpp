/*
 * Backs the --modem option by feeding the tool's ModemCommands a console that prints status lines
 * on the session's standard output, while a ModModem drives the session's serial link. dial() and
 * release() only forward to those commands, and release reads the console's link flag back.
 */
#include "CliModem.h"

#include "CliSession.h"
#include "modem/commands/ModModem.h"
#include "modem/commands/ModemCommands.h"
#include "modem/commands/ModemScreen.h"

// Prints each status line once; the link state is a plain flag.
class CliModem::Console : public ModemScreen, public ModemMenus {
public:
    explicit Console(QTextStream &out) : m_out(out) {}

    void showProgress(const QString &, const QString &line) override { print(line); }
    void showRelease(const QString &line) override { print(line); }
    void closeProgress() override { m_last.clear(); }
    void setBusyCursor(bool) override {}
    void setMainWindowEnabled(bool) override {}
    void setLinked(bool linked) override { m_linked = linked; }
    bool linked() const override { return m_linked; }

private:
    void print(const QString &line)
    {
        // A line equal to the last one printed is skipped; closeProgress forgets the last line, so
        // the next progress run prints its first line even if it repeats.
        if (line != m_last)
            m_out << line << Qt::endl;
        m_last = line;
    }

    QTextStream &m_out;
    QString m_last;
    bool m_linked = false;
};

CliModem::CliModem(CliSession &session)
    : m_session(session), m_console(std::make_unique<Console>(session.out())),
      m_modem(std::make_unique<ModModem>(session.comm(), session.context().log, SystemClock::instance()))
{
    // The console and modem are declared before m_commands, so they exist when it takes references
    // to them and are destroyed after it.
    m_commands =
        std::make_unique<ModemCommands>(session.context(), *m_modem, *m_console, *m_console, ModemCommands::Hooks{});
}

CliModem::~CliModem() = default;

bool CliModem::dial(const QString &number)
{
    return m_commands->dialNumber(number);
}

bool CliModem::release()
{
    m_commands->mnuModemRelease_Click();
    // The commands report the hang-up through setLinked on the console, so a flag still set means
    // the line stayed up.
    return !m_console->linked();
}
