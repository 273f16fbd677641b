#pragma once

#include "ProgressLine.h"
#include "core/AppContext.h"
#include "link/ModComm.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompter.h"
#include "platform/serial/DevicePort.h"
#include "platform/serial/PortMap.h"

#include <QTextStream>

#include <memory>

class StartUp;

// What every command works with: the application folder (seeded from the
// templates on first use) set up by the tool's own start-up steps without
// windows (settings, errors database, variant, single-instance lock), its
// error log and shared state, a prompter that never waits on the terminal (it
// prints each prompt and gives the cautious answer), and the serial link on
// the chosen port or device.
class CliSession {
public:
    struct Options {
        QString appDir;
        QString device; // wins over port
        int port = 0;   // 0: the settings file's "Com Port"
        bool trace = false;
        // The controller gets a second between the revision exchange and the
        // transfer; a simulator does not need it.
        bool pause = true;
        // The command only reads the application folder (the site history)
        // and writes nothing of it: it takes no lock, so that it runs beside
        // the tool or a transfer on the same folder, and its error-log
        // entries are printed on standard error instead of written to the
        // tool's errors database. It has no serial link.
        bool readingOnly = false;
        // The team store's connection string (--store), in place of the
        // settings' [Linnet Tools] SiteStore; "" for the settings' own.
        QString store;
    };

    explicit CliSession(const Options &options);
    ~CliSession();

    // False when the application folder cannot be prepared or is in use by
    // another instance; the reason is in error, or was printed when error is "".
    bool prepare(QString *error);

    AppContext &context() { return *m_context; }
    ModComm &comm() { return *m_comm; }
    ScriptedPrompter &prompter() { return m_prompter; }
    const Options &options() const { return m_options; }
    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    // Progress on standard output: one updating line on a terminal. Prompts
    // end an open progress line before they are printed.
    ProgressLine &progress() { return m_progress; }

    // Prompts are printed as they come: messages that report a problem
    // (exclamation or critical icon) on standard error, the rest and every
    // question with its answer on standard output; everything on standard
    // error once a command's standard output carries data.
    void setPromptsToStandardError(bool all) { m_promptsToError = all; }
    // While held, messages with the information icon (completions) wait;
    // releasing prints them in order, dropping forgets them.
    void holdInformation(bool hold);
    void dropHeldInformation() { m_held.clear(); }
    // A text printed already (the exceptions window's, which lists the
    // received values its closing message repeats): a problem message it
    // holds whole is not printed again.
    void printedAlready(const QString &text) { m_printed << text; }
    // The command writes the working copy: it is removed when the session ends,
    // also by Ctrl+C or a termination signal (unless it then holds unsaved
    // work the tool is to offer back).
    void useWorkingCopy();

private:
    void echo(const ScriptedPrompter::Prompt &prompt, Prompter::Answer answer);

    Options m_options;
    ScriptedPrompter m_prompter;
    QtRegistry m_registry;
    DevicePort m_port;
    PortMap m_ports;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<ModComm> m_comm;
    QTextStream m_out;
    QTextStream m_err;
    ProgressLine m_progress{m_out, ProgressLine::standardOutputIsTerminal()};
    bool m_promptsToError = false;
    bool m_holdInformation = false;
    QList<ScriptedPrompter::Prompt> m_held;
    QStringList m_printed;
    bool m_prepared = false;
    bool m_usesWorkingCopy = false; // start-up done: the folder is ours until the end
};
