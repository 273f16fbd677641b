#pragma once

#include <QString>

#include <memory>

class CliSession;
class ModemCommands;
class ModModem;

// The --modem option: dials the number through the tool's own dial steps
// before the command runs, and hangs up after it. The status lines go to
// standard output, the messages as the session prints every prompt.
class CliModem {
public:
    explicit CliModem(CliSession &session);
    ~CliModem();

    // True when the modem connected.
    bool dial(const QString &number);
    // True when the modem hung up.
    bool release();

private:
    class Console;
    CliSession &m_session;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<ModModem> m_modem;
    std::unique_ptr<ModemCommands> m_commands;
};
