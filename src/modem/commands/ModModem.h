#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

class Clock;
class ErrorLog;
class ModComm;

// The local modem's AT commands over the link's port: waking the modem,
// initialising it, dialling, waiting for the connection and checking its
// speed, hanging up, single commands, and the test of a modem on a second
// port. Synchronous, like every exchange of the link: it runs on the link
// thread (or the command line's only thread) and shows nothing. Procedures
// that take a port number work on the port already open; the number is only
// written to the trace. Whether the connection details are traced comes with
// the link settings of the job (LinkSettings::atCommandTrace).
class ModModem {
public:
    static constexpr auto kOkWait = std::chrono::seconds(3);
    static constexpr auto kConnectWait = std::chrono::seconds(30);
    static constexpr auto kDtrWait = std::chrono::seconds(1);
    static constexpr auto kSettle = std::chrono::seconds(1);
    static constexpr int kAttentionAttempts = 3;
    // Lines read for the answer to a single command.
    static constexpr int kAnswerLines = 5;

    // Result codes of the connection wait.
    enum ConnectCode {
        Connected = 0,
        CarrierLine = 1,
        Connect9600 = 2,
        NoAnswer = -1,
        NoCarrier = -2, // the far modem did not answer or the call dropped
        NoDialTone = -3,
        Busy = -4,
        WrongSpeed = -10,
    };

    ModModem(ModComm &comm, ErrorLog &log, Clock &clock);

    bool GetOK(int port);
    // 0 when the modem answered, -1 when it did not after three attempts.
    int ModemAttention(int port);
    // 0 when initialised, non-zero when the modem gave no OK.
    int ModemInit(int port);
    int CheckForModem(int port);
    // 0 when the dial command was sent, -1 when the modem did not answer.
    int Dial(int port, const QString &number);
    // One of ConnectCode: 1 and 2 connected, negative codes failures.
    int GetConnectStr(int port);
    // 0 when connected, else the negative code of GetConnectStr.
    int ModemConnect(int port);
    bool SendModemCommand(const QString &command, int port);
    bool SetModemDefaults(const QString &command);

    // Opens RemotePort (at least 1) with RTS/CTS handshaking for a modem being
    // prepared as the remote one; the link's port is closed first.
    bool InitComm_Remote();
    void ExitComm_Remote();

    // What the release does on the link: wakes the modem and hangs up. False
    // when the modem did not answer (nothing is sent then).
    bool hangUp(int port);
    // The manual connection: dials without a number and waits for the line.
    int manualDial(int port);
    // The connection test on RemotePort (already opened): "AT", then a lone CR
    // and "AT&F"; true when either was answered with OK.
    bool testRemote();

    ModComm &comm() { return m_comm; }
    Clock &clock() { return m_clock; }

    qint32 ConnectSpeed = 0;
    qint16 RemotePort = 0;

    // The speed read from a CONNECT line: the number that starts eight
    // characters after "CONNECT" (leading blanks skipped, reading stops at the
    // first character that is not a digit); 0 when there is none.
    static qint32 connectSpeed(const QByteArray &line);
    // "AT" + command + CR, or the command + CR when it already starts with "AT".
    static QByteArray atCommand(const QString &command);

private:
    void send(const QByteArray &command);
    void setDtr(bool on);
    // Reads up to kAnswerLines lines; true as soon as one holds OK.
    bool okWithinLines();
    void logFailure(int number, const QString &description, const QString &procedure);

    ModComm &m_comm;
    ErrorLog &m_log;
    Clock &m_clock;
    // The device that refused DTR, so it is not asked again.
    QString m_noDtrDevice;
};
