#pragma once

#include "link/records/TransferLink.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class AppPaths;
class ErrorLog;
class ModComm;
class ProgressSink;
class RecordReaders;

// The part of the Send and Receive commands that talks to the controller. Runs
// on the link thread (or the command line's only thread); every message to the
// user is left to the caller, which gets the outcome.
class TransferEngine {
public:
    TransferEngine(ModComm &comm, ErrorLog &log, const AppPaths &paths);

    // Creates the communications log anew and reads the controller's
    // revisions. The revision that decides the questions, or nothing when the
    // controller did not answer.
    std::optional<QString> prepare(bool modemDialling = false);

    struct Outcome {
        bool portOpened = false;
        // The sequence reached its end message. For a send this alone does not
        // mean the controller holds the programming: see delivered.
        bool AllDone = false;
        bool ExceptionsOccurred = false;
        // Send: every record was built and acknowledged. Receive: as AllDone.
        bool delivered = false;
        QStringList refused;         // records the controller refused (five NAKs), in order
        QStringList notAnswered;     // records nothing answered, in order
        QStringList notAcknowledged; // records answered, but neither acknowledged nor refused
        // The modem line dropped (NO CARRIER): the transfer stopped at once
        // and nothing more was written to the modem.
        bool lineDropped = false;
        QString droppedWhileSending; // the record being sent then; "" for S, R or a received record
        QString lostDevice;          // the device went away during the transfer
        QString openFailure;         // why the port could not be opened, when it was not
        // The opening request (S or R) was never answered: no controller there.
        bool noAnswer = false;
        // Receive: what the received configuration says; the caller stores it
        // in the application state on its own thread. The clock board is only
        // known when its message came.
        int ExpansionBoards = 0;
        std::optional<bool> ClockBoard;
        // Receive: every message the readers were given, as it came over the
        // wire (each byte decoded to its own character, so that encoding gives
        // back the same bytes), before any rule of the receive: the site
        // history keeps these.
        QStringList bodies;
    };

    // Sends S and every record in the fixed order. The working database is
    // read for the duration of the transfer; expansionBoards is the
    // configuration's board count, taken from the application state by the caller.
    Outcome Send_Data(int expansionBoards, ProgressSink *progress);
    // Sends R and stores every received record in the working database until
    // the end message A. revision decides the revision-conflict rule. The
    // application state is not written: the boards and the clock board come
    // back in the outcome. database: where to store instead of the working
    // database (the read-back after a send stores into a scratch copy).
    Outcome Receive_Data(const QString &revision, ProgressSink *progress, const QString &database = {});
    // The messages the next receive is expected to bring, by type letter, for
    // its time left (the configuration it replaces). Without it, a receive
    // expects what the working database holds when it starts.
    void expectOnReceive(const QHash<char, int> &messages) { m_expected = messages; }

    // Adds lines to the communications log of the transfer that just ended.
    void appendToCommLog(const QStringList &lines);

    // Dispatches the validated body of a received message to its reader.
    void Process_Msg(RecordReaders &readers, const QByteArray &body, ProgressSink *progress);

    const TransferFlags &flags() const { return m_flags; }
    ModComm &comm() { return m_comm; }

private:
    ModComm &m_comm;
    ErrorLog &m_log;
    const AppPaths &m_paths;
    TransferFlags m_flags;
    // Bodies received by type letter during the current receive, for the progress.
    QHash<char, int> m_received;
    std::optional<QHash<char, int>> m_expected;
};
