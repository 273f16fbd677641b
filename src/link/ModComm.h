#pragma once

#include "link/LinkPort.h"
#include "link/LinkResults.h"
#include "link/LinkSettings.h"
#include "link/LinkState.h"
#include "link/ModemLines.h"
#include "link/Revisions.h"
#include "link/TraceFiles.h"

#include <QByteArray>

#include <chrono>
#include <optional>

class AppPaths;
class Clock;
class ErrorLog;
class PortMap;
class SerialPort;

// The serial link with the controller: opening the port, raw character I/O with
// its time-out, framing, the ACK/NAK handshake with five attempts, validation
// of received messages, the revision exchange and the transfer traces.
// Synchronous: each call returns when its exchange is over, so it runs on the
// link thread (or the command line's only thread), never on the UI thread.
// Nothing is raised to the caller; failures are logged and returned as values.
class ModComm {
public:
    static constexpr auto kCharTimeout = std::chrono::milliseconds(500);
    static constexpr int kSendAttempts = 5;
    static constexpr int kReceiveTries = 5;
    static constexpr qsizetype kReceivedLineCut = 50;
    // A line without CR ends after this many characters, so a far end that
    // streams without ever ending a line cannot hold the link forever.
    static constexpr qsizetype kLongestLine = 4096;

    ModComm(SerialPort &port, const PortMap &ports, const LinkSettings &settings, ErrorLog &log, const AppPaths &paths,
            const Clock &clock);

    // The settings of the job about to run, copied on the thread that hands it over.
    void useSettings(const LinkSettings &settings) { m_settings = settings; }
    const LinkSettings &settings() const { return m_settings; }

    // Opens the settings' device (LinkSettings::device); an open port is used as it is.
    OpenResult Init_Comm(int handshaking);
    // What the last Init_Comm returned.
    const OpenResult &lastOpen() const { return m_linkPort.lastOpen(); }
    void Exit_Comm();
    void MyPutStr(const QByteArray &text);
    QByteArray MyGet1Char();
    QByteArray MyGetString();
    QByteArray Compute_Checksum(const QByteArray &body);
    SendResult Send_Msg(const QByteArray &body);
    ReceiveResult Receive_Msg(bool checkRev);
    // Logs a line event of the port.
    void MSCom_OnComm(int event) { m_linkPort.MSCom_OnComm(event); }

    // Asks the controller for its revisions and fills revisions(). Does nothing
    // while a modem is being dialled (the caller knows: it owns the windows).
    void GetRevs(bool modemDialling = false);
    const Revisions &revisions() const { return m_revs; }
    // The answer to the last revision request.
    const SendResult &revisionRequest() const { return m_revisionRequest; }
    // The revision that decides a transfer's revision questions (after GetRevs).
    std::optional<QString> controllerRevision() const { return ControllerRevision(m_revisionRequest, m_revs); }

    LinkState &link() { return m_link; }
    const LinkState &link() const { return m_link; }
    TraceFiles &files() { return m_files; }
    SerialPort &port() { return m_port; }
    const PortMap &ports() const { return m_ports; }
    // The handshaking mode the port was last opened with by Init_Comm.
    int handshaking() const { return m_linkPort.handshaking(); }
    // The port was opened for a modem (RTS/CTS handshaking): the modem's
    // result lines, NO CARRIER above all, can come instead of the
    // controller's answers.
    bool overModem() const { return m_linkPort.overModem(); }
    // Why the last Init_Comm could not open the port ("" when it could).
    QString openFailure() const;

private:
    // Checks a received text and cuts it to its body; true when valid.
    bool Valid_message(QByteArray &buffer);
    // A text no reader takes that a newer controller could have sent.
    bool NewHWnOldSW(const QByteArray &raw) const;
    // A line up to CR (not kept); endedByCr tells a CR from a time-out.
    QByteArray readLine(bool *endedByCr);
    // The line a receive takes (over a modem, ModemLines::nextLine).
    QByteArray receiveLine();
    // Empties the input before a frame or an answer is written; true when,
    // over a modem, what came held NO CARRIER.
    bool discardInput();
    // Over a modem: an answer that is no ACK or NAK and begins NO CARRIER
    // (its rest is read). True when it was one.
    bool answerIsNoCarrier(const QByteArray &answer);
    // Notes a dropped call when a line of the text is NO CARRIER; true then.
    bool noteCarrierLost(const QByteArray &text);
    void trace(const QByteArray &text, const char *procedure = "Mygetstring");
    void logFailure(int number, const QString &procedure);
    // True while the port is usable; notes (once) a device that went away
    // since Init_Comm opened it.
    bool portUsable();

    SerialPort &m_port;
    const PortMap &m_ports;
    LinkSettings m_settings;
    ErrorLog &m_log;
    const Clock &m_clock;
    TraceFiles m_files;
    LinkPort m_linkPort;
    ModemLines m_modemLines;
    LinkState m_link;
    Revisions m_revs;
    SendResult m_revisionRequest;
};
