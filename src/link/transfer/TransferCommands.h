#pragma once

#include "link/LinkExecutor.h"
#include "link/check/ConnectionAdvice.h"
#include "link/transfer/ReadBackResult.h"
#include "link/transfer/TransferEngine.h"
#include "link/transfer/TransferValueCheck.h"
#include "platform/Prompter.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FileCommands;
class MainWindowHost;
class ProgressSink;
class TransferScreen;
struct AppContext;

// The main window's Send and Receive commands. They run on the user-interface
// thread (or the command line's thread); the exchanges with the controller run
// through the link executor, so the command reads in order while windows repaint.
class TransferCommands {
public:
    // What reading the programming back after a send found.
    using VerifyResult = ReadBackResult;
    // A transfer that ended with its completion message, for the site history.
    struct Completed {
        enum class Kind { Send, Receive, Verify }; // Verify: a send whose read-back found it whole
        Kind kind = Kind::Send;
        QString revision; // the controller's, as the transfer read it
        // What the controller holds: the bodies received (a Receive, a Verify's
        // read-back) as they came, before any rule; empty: the working copy's
        // programming (a Send, the bodies it sent).
        QStringList bodies;
        // The file whose site the programming belongs to: the one sent, or for
        // a receive the configuration open before it (else receiveFile).
        QString siteFile;
    };
    // Runs on this thread once the completion message is shown; tells the user
    // itself when it fails (the transfer stands).
    using Snapshot = std::function<void(const Completed &)>;
    // Runs where the link lives: reads the programming back (the revision is
    // the one the send read) and compares it with the working database.
    using ReadBack =
        std::function<VerifyResult(TransferEngine &engine, const QString &revision, ProgressSink *progress)>;
    // Runs on this thread after a send every record of which was
    // acknowledged: the read-back to run, none when verifying is switched off.
    using Verify = std::function<ReadBack()>;

    struct Hooks {
        MainWindowHost *host = nullptr;   // none on the command line
        FileCommands *files = nullptr;    // File > Open when nothing is open
        std::function<void()> updateData; // post-processing of data from an older controller
        // Runs the exchanges where the link lives; by default, right here.
        LinkExecutor link;
        // The pause before a transfer, in seconds; by default Utility::Pause of as long.
        std::function<void(int)> pause;
        // Verify after Send; none: a send is not read back.
        Verify verify;
        // The line the failure message adds when no controller answered on
        // the opened port: where to look next (ConnectionAdvice).
        QString noAnswerAdvice = ConnectionAdvice::inTheTool();
        // Stores each completed transfer in the site history; none: nothing is kept.
        Snapshot snapshot;
        // Runs on this thread when the modem line dropped (NO CARRIER) during
        // a transfer, before its result is shown: hangs the modem up and marks
        // the link down. None: the caller hangs up (the command line releases
        // its call after every command).
        std::function<void()> lineDropped;
        // The file a receive is written to when no configuration is open (the
        // command line's output file): the received programming keeps its site.
        QString receiveFile;
        // Runs on this thread as a Send or Receive ends, just before its
        // outcome is told, with the message's words and how long the
        // transfer ran (the tool's desktop notification).
        std::function<void(const QString &message, qint64 elapsedMs)> ended;
    };

    TransferCommands(AppContext &context, TransferEngine &engine, TransferScreen &screen, Hooks hooks);

    void mnuSend_Click();
    void mnuRx_Click();

    // The last command ended with its completion message.
    bool succeeded() const { return m_succeeded; }
    // The last Send was refused by the value check: nothing was sent.
    bool refused() const { return m_refused; }
    // What the link reported for the last command's transfer; empty when it
    // stopped before the transfer.
    const TransferEngine::Outcome &lastOutcome() const { return m_lastOutcome; }
    // Values of the last received configuration that the controller should
    // not hold (a send of it would be refused), one line each.
    const QStringList &receivedProblems() const { return m_receivedProblems; }
    // The read-back of the last Send; empty when none ran.
    const std::optional<VerifyResult> &lastVerify() const { return m_lastVerify; }

private:
    void Send_Data();
    void Receive_Data(const QString &revision);
    // Runs the value check on a received configuration: the problems go to
    // the communications log and the error log, and into receivedProblems();
    // returns the message that lists them ("" when there are none).
    QString checkReceivedValues();
    bool modemDialling() const;
    // Runs the lineDropped hook when the transfer ended in a dropped line.
    void hangUpDroppedLine(const TransferEngine::Outcome &outcome);
    void enableMenus();
    // Tells the outcome of the transfer started last (m_transferTime).
    void tellOutcome(const QString &text, Prompter::Icon icon);
    void setBusy(bool busy);
    void link(const std::function<void()> &job);
    QString modelName() const;
    QString title() const;

    AppContext &m_context;
    TransferEngine &m_engine;
    TransferScreen &m_screen;
    Hooks m_hooks;
    TransferValueCheck m_values;
    bool m_succeeded = false;
    bool m_refused = false;
    TransferEngine::Outcome m_lastOutcome;
    std::optional<VerifyResult> m_lastVerify;
    QStringList m_receivedProblems;
    QString m_revision; // the controller's, as the last Send read it
    QElapsedTimer m_transferTime;
};
