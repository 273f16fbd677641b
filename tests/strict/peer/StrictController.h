#pragma once

#include "PeerDevice.h"
#include "ProgrammingBodies.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class PeerLog;

// How the controller behaves.
struct ControllerOptions {
    // The J reply to H; see revisions().
    QByteArray revisions = revisionsBody("02.00");
    // The U reply to Z: adjustment flag, then support flag.
    QByteArray daylight = "U11";
    // The controller's clock; it runs on from this value.
    QDateTime clock = QDateTime(QDate(2005, 12, 31), QTime(10, 0, 0));
    // The clock is lost until the tool sets it: Q is answered with lostClockReply.
    bool clockLost = false;
    QByteArray lostClockReply = "T120000130106";
    // ACK and reply go out in one write(); otherwise the reply follows replyDelayMs later.
    bool replyWithAck = true;
    int replyDelayMs = 20;
    // A reply or record not acknowledged after this long is written again (0: never).
    int repeatAfterMs = 0;
    int maxRepeats = 3;
    // Frames end with CR and a NUL (the tool's port drops the NUL).
    bool nulAfterCr = false;
    // The least time between the ACK of the J reply and the S or R that follows.
    int transferPauseMs = 900;
    // What a Send must carry, in order; a Send is refused as a violation when empty.
    QList<ProgrammingBody> expectedSend;
    // What a Receive transmits, in order (the last is A).
    QList<ProgrammingBody> programming;
    // During a Receive, right after X: a well-formed message of a type and length
    // this tool does not know, as a newer controller would send.
    bool conflictAfterConfiguration = false;
    QByteArray conflictBody = "X09";
    // Send records of these type letters are NAKed once, the first time they come.
    QSet<char> nakOnce;
    // Lines starting with AT come through a modem's data mode when the tool wakes
    // its modem: answered with NAK and not held against the tool.
    bool behindModem = false;
    // From the first frame whose text starts with this on, the controller
    // answers nothing at all (switched off, or cut off behind a line that
    // still holds). Empty: it always answers.
    QByteArray silentFrom;

    // A J body: second and main CPU "MM.mm" (the main CPU as the second when
    // empty), no third CPU, no option cards.
    static QByteArray revisionsBody(const QString &secondCpu, const QString &mainCpu = {});
};

// What the controller was asked and told.
struct ControllerResults {
    QList<QByteArray> requests; // H, S, R, Z, Q, T..., U... as they came
    int sendsCompleted = 0;     // Sends that carried every expected body and ended with A
    int receivesCompleted = 0;  // Receives whose A was acknowledged
    QList<QByteArray> timesSet; // T bodies the tool sent
    QList<QByteArray> daylightSet;
    int conflictsAcknowledged = 0;
    int conflictsRefused = 0; // NAKs of the conflict message
    // Frames that came once the controller was silent (silentFrom), as they came.
    QList<QByteArray> unanswered;
    int linesDropped = 0; // calls that dropped under the controller's line
};

// A controller that keeps the tool to the protocol: it answers every request
// as the protocol says and records as a violation every frame that is
// malformed, out of turn or not what it should be, every reply of its own
// that the tool did not acknowledge before its next frame, a transfer started
// without the pause after the revisions, and every Send body that differs
// from the one it computed from the configuration file.
class StrictController : public PeerDevice {
public:
    StrictController(ControllerOptions options, PeerLog &log);

    void receive(QByteArrayView bytes, Clock::time_point now) override;
    void toolDiscardedOutput(Clock::time_point now) override;
    void tick(Clock::time_point now) override;
    bool busy() const override;
    void finish(Clock::time_point now) override;
    void lineDropped(Clock::time_point now) override;

    const ControllerResults &results() const { return m_results; }

private:
    enum class Phase { Idle, Sending, Receiving };
    enum class Kind { Revisions, Reply, Record, Conflict };
    struct Pending {
        QByteArray body;
        QByteArray frame;
        Kind kind = Kind::Reply;
        bool written = false;
        Clock::time_point writtenAt;
        int naks = 0;
        int repeats = 0;
        bool toolDiscardedOutput = false;
    };

    void line(const QByteArray &text, Clock::time_point started, Clock::time_point now);
    void request(const QByteArray &body, Clock::time_point started, Clock::time_point now);
    void sendRecord(const QByteArray &body);
    void ack(Clock::time_point now);
    void nak(Clock::time_point now);
    void acknowledged(Clock::time_point now);
    void reply(const QByteArray &body, Kind kind, Clock::time_point now);
    void writeFrame(Pending &pending, Clock::time_point now, const QByteArray &before = {});
    void nextRecord(Clock::time_point now);
    bool transferMayStart(char letter, Clock::time_point started);
    QByteArray timeReply(Clock::time_point now) const;
    void setTime(const QByteArray &body, Clock::time_point now);
    void setDaylight(const QByteArray &body);
    bool toolTakesConflicts() const;
    void endPhase();
    QString describe(const Pending &pending) const;

    ControllerOptions m_options;
    PeerLog &m_log;
    ControllerResults m_results;

    // Input from the tool.
    QByteArray m_line;
    bool m_inLine = false;
    Clock::time_point m_lineStarted;
    bool m_nulDue = false;
    QByteArray m_lastFrame;

    // Output to the tool.
    std::optional<Pending> m_pending;
    std::optional<Clock::time_point> m_replyDue;
    int m_extraCopies = 0; // repeats of acknowledged frames whose ACK may still come

    Phase m_phase = Phase::Idle;
    // Send: the next expected body, the last one taken, the first difference.
    qsizetype m_sendIndex = 0;
    QByteArray m_lastSendBody;
    QByteArray m_nakedBody;
    QSet<qsizetype> m_naked;
    bool m_sendDiffers = false;
    // Receive: what goes out, and the next one.
    QList<ProgrammingBody> m_stream;
    qsizetype m_streamIndex = 0;

    // The last revision exchange: when its reply went and when it was acknowledged.
    std::optional<Clock::time_point> m_revisionsWritten;
    std::optional<Clock::time_point> m_revisionsAcked;
    QByteArray m_lastRevisions;

    QByteArray m_daylight;
    QDateTime m_clock;
    Clock::time_point m_clockSetAt;
    bool m_clockLost = false;
    bool m_silent = false; // silentFrom came: nothing is answered any more
};
