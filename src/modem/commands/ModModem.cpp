/*
 * Drives the local modem with AT commands over the port the ModComm holds. It reads the modem's
 * answers line by line through MyGetString and times its waits with the injected Clock. Most
 * procedures first check that the port is open; if it is not, they log through logFailure under
 * the "modModem" module and return a failure code. ModemAttention wakes the modem by toggling DTR
 * and then trying "AT", "+++" and "ATV1Q0", and it is the first step of Dial and hangUp.
 * GetConnectStr then reads result lines until one of them decides the call. ConnectSpeed holds
 * whatever the last CONNECT line gave, and RemotePort must be set before InitComm_Remote and
 * testRemote are called.
 */
#include "modem/commands/ModModem.h"

#include "core/ErrorLog.h"
#include "link/ModComm.h"
#include "platform/Clock.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SerialPort.h"

#include <limits>

namespace {
const QString kModule = QStringLiteral("modModem");
// The connection test has always logged under this spelling.
const QString kTestModule = QStringLiteral("ModModem");
const QString kLineSettings = QStringLiteral("9600,n,8,1");
constexpr char kCr = '\r';
// The speed starts this many characters after the beginning of "CONNECT".
constexpr qsizetype kSpeedOffset = 8;

// A substring match: "OK" anywhere in the line counts, whatever surrounds it.
bool holdsOk(const QByteArray &line)
{
    return line.contains("OK");
}
} // namespace

ModModem::ModModem(ModComm &comm, ErrorLog &log, Clock &clock) : m_comm(comm), m_log(log), m_clock(clock)
{
}

void ModModem::logFailure(int number, const QString &description, const QString &procedure)
{
    m_log.LogError(number, description, kModule, kModule, procedure);
}

void ModModem::send(const QByteArray &command)
{
    m_comm.MyPutStr(command);
}

// Example: for "CONNECT 14400/ARQ", at is 0 and i starts at 8. The digits give 14400, and reading
// stops at '/'. A line with no digits at that place gives 0, and once the running value passes the
// qint32 maximum the result is 0 rather than a wrapped number.
qint32 ModModem::connectSpeed(const QByteArray &line)
{
    const qsizetype at = line.indexOf("CONNECT");
    if (at < 0)
        return 0;
    qsizetype i = at + kSpeedOffset;
    while (i < line.size() && line.at(i) == ' ')
        ++i;
    qint64 speed = 0;
    for (; i < line.size() && line.at(i) >= '0' && line.at(i) <= '9'; ++i) {
        speed = speed * 10 + (line.at(i) - '0');
        if (speed > std::numeric_limits<qint32>::max())
            return 0;
    }
    return qint32(speed);
}

// The port argument is not used. Lines are read until one holds OK, and the deadline is checked
// only after each read, so at least one line is always read and the wait can run past kOkWait by
// the length of the last read.
bool ModModem::GetOK(int)
{
    const auto deadline = m_clock.now() + kOkWait;
    for (;;) {
        if (holdsOk(m_comm.MyGetString()))
            return true;
        if (m_clock.now() > deadline)
            return false;
    }
}

// Once a device has refused DTR, its name is kept and later calls on that same device return at
// once. A different device is asked again.
void ModModem::setDtr(bool on)
{
    SerialPort &serial = m_comm.port();
    if (!m_noDtrDevice.isEmpty() && serial.device() == m_noDtrDevice)
        return;
    if (!serial.setDtr(on))
        m_noDtrDevice = serial.device();
}

int ModModem::ModemAttention(int port)
{
    SerialPort &serial = m_comm.port();
    if (!serial.isOpen()) {
        logFailure(ErrNo::PortNotOpen, QString(), QStringLiteral("ModemAttention"));
        return NoAnswer;
    }
    // Each round toggles DTR and then tries the three commands in turn. The first OK ends the
    // procedure with 0, so up to nine commands go out before NoAnswer.
    for (int attempt = 0; attempt < kAttentionAttempts; ++attempt) {
        // A pseudo-terminal or an adapter without the line refuses DTR: it is
        // not asked again (the port warns each time), and the pauses still
        // give the modem its guard time before "+++".
        setDtr(false);
        m_clock.sleepFor(kDtrWait);
        setDtr(true);
        m_clock.sleepFor(kDtrWait);
        for (const QByteArray &command : {QByteArray("AT\r"), QByteArray("+++"), QByteArray("ATV1Q0\r")}) {
            // Pending output is drained and earlier input cleared before each command, so an OK
            // left from a previous command is not read as this one's answer.
            serial.drainOutput();
            serial.clearInput();
            send(command);
            if (GetOK(port))
                return 0;
        }
    }
    return NoAnswer;
}

int ModModem::ModemInit(int port)
{
    if (!m_comm.port().isOpen()) {
        logFailure(ErrNo::PortNotOpen, QString(), QStringLiteral("ModemInit"));
        return 1;
    }
    // GetOK returns on the first OK it reads, and that OK may answer any of the three commands
    // sent here.
    send("AT&F\r");
    m_clock.sleepFor(kSettle);
    send("AT\r");
    send("ATE1V1Q0\r");
    return GetOK(port) ? 0 : 1;
}

int ModModem::CheckForModem(int port)
{
    if (!m_comm.port().isOpen()) {
        logFailure(ErrNo::PortNotOpen, QString(), QStringLiteral("CheckForModem"));
        return 1;
    }
    send("AT&F\r");
    return GetOK(port) ? 0 : 1;
}

// The number goes out as Latin-1 after "ATDT". A return of 0 only means the command was sent;
// GetConnectStr reads how the call ends.
int ModModem::Dial(int port, const QString &number)
{
    if (ModemAttention(port) != 0)
        return NoAnswer;
    m_clock.sleepFor(kSettle);
    send("ATDT" + number.toLatin1() + kCr);
    return 0;
}

int ModModem::GetConnectStr(int port)
{
    if (!m_comm.port().isOpen()) {
        logFailure(ErrNo::PortNotOpen, QString(), QStringLiteral("GetConnectStr"));
        return NoAnswer;
    }
    // Lines are tested in this order, with NO CARRIER before CARRIER, because "NO CARRIER" also
    // contains "CARRIER". A line that matches nothing just continues the wait until kConnectWait
    // has passed.
    const auto deadline = m_clock.now() + kConnectWait;
    for (;;) {
        const QByteArray line = m_comm.MyGetString();
        // NO CARRIER is the modem giving up on the call, not a carrier.
        if (line.contains("NO CARRIER"))
            return NoCarrier;
        if (line.contains("CARRIER"))
            return CarrierLine;
        if (line.contains("CONNECT")) {
            // Only exactly 9600 is accepted: "CONNECT 9600" gives Connect9600, while "CONNECT
            // 2400", or CONNECT with no number (speed 0), is logged and gives WrongSpeed.
            ConnectSpeed = connectSpeed(line);
            if (ConnectSpeed == 9600) {
                if (m_comm.settings().atCommandTrace) {
                    const QString procedure = QStringLiteral("GetNumber");
                    m_log.trace(QStringLiteral("Connect Speed = ") + QString::number(ConnectSpeed), procedure);
                    m_log.trace(QStringLiteral("Connect Settings = ") + kLineSettings, procedure);
                    m_log.trace(QStringLiteral("Connect Comport = ") + QString::number(port), procedure);
                    m_log.trace(QStringLiteral("Connect Handshaking = ") + QString::number(m_comm.handshaking()),
                                procedure);
                }
                return Connect9600;
            }
            logFailure(0, QStringLiteral("Modem Connect error.  Baud Rate <> 9600."), QStringLiteral("GetConnectStr"));
            return WrongSpeed;
        }
        if (line.contains("BUSY"))
            return Busy;
        if (line.contains("NO DIAL TONE"))
            return NoDialTone;
        if (m_clock.now() > deadline)
            return NoAnswer;
    }
}

int ModModem::ModemConnect(int port)
{
    const int code = GetConnectStr(port);
    // Both positive codes, CarrierLine and Connect9600, count as connected and become Connected
    // (0).
    if (code < 0)
        return code;
    // A new call: frames may go over the link again after a dropped one.
    m_comm.link().CarrierLost = false;
    return Connected;
}

bool ModModem::okWithinLines()
{
    for (int i = 0; i < kAnswerLines; ++i)
        if (holdsOk(m_comm.MyGetString()))
            return true;
    return false;
}

QByteArray ModModem::atCommand(const QString &command)
{
    // The command lists hold whole modem commands ("AT&F…") as often as the
    // part after "AT"; a second "AT" in front would make the modem refuse it.
    const QByteArray text = command.trimmed().toLatin1();
    // Example: "at&f " becomes "at&f\r", since the prefix test ignores case, while "E1" becomes
    // "ATE1\r".
    return (text.left(2).toUpper() == "AT" ? text : "AT" + text) + kCr;
}

bool ModModem::SendModemCommand(const QString &command, int)
{
    // This drains pending output first, whereas SetModemDefaults clears waiting input instead.
    // Both read up to kAnswerLines lines looking for an OK.
    m_comm.port().drainOutput();
    send(atCommand(command));
    return okWithinLines();
}

bool ModModem::SetModemDefaults(const QString &command)
{
    m_comm.port().clearInput();
    send(atCommand(command));
    return okWithinLines();
}

bool ModModem::InitComm_Remote()
{
    m_comm.Exit_Comm();
    // Numbers below PortMap::kFirstPort are raised to it. The remote device opens on the same
    // SerialPort the link uses, which is why the link's connection is closed first.
    if (RemotePort < PortMap::kFirstPort)
        RemotePort = PortMap::kFirstPort;
    SerialPort &serial = m_comm.port();
    serial.setNulDiscard(true);
    if (!serial.open(m_comm.ports().devicePath(RemotePort), SerialPort::HandshakeRtsCts)) {
        logFailure(ErrNo::DeviceNotAvailable, serial.openFailure(), QStringLiteral("InitComm_Remote"));
        return false;
    }
    serial.clearInput();
    // Returns the port's own open state after the clear, not a fixed true.
    return serial.isOpen();
}

void ModModem::ExitComm_Remote()
{
    if (m_comm.port().isOpen())
        m_comm.port().close();
}

bool ModModem::hangUp(int port)
{
    // When the modem does not answer the wake-up, ATH is never sent.
    if (ModemAttention(port) != 0)
        return false;
    m_comm.port().clearInput();
    send("ATH\r");
    return true;
}

int ModModem::manualDial(int port)
{
    m_comm.port().clearInput();
    send("ATX1D\r");
    return ModemConnect(port);
}

bool ModModem::testRemote()
{
    SerialPort &serial = m_comm.port();
    if (!serial.isOpen()) {
        // Logged under kTestModule, not kModule, so the connection test's entries keep their
        // module name.
        m_log.LogError(ErrNo::PortNotOpen, QString(), kTestModule, kTestModule, QStringLiteral("TestConnections"));
        return false;
    }
    serial.clearInput();
    send("AT\r");
    if (okWithinLines())
        return true;
    serial.clearInput();
    // Input is cleared both before and after the lone CR, and then the answer to AT&F is read.
    send(QByteArray(1, kCr));
    serial.clearInput();
    send("AT&F\r");
    return okWithinLines();
}
