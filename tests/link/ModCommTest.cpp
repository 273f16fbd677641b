/*
 * Tests the ModComm link against LinkFixture's simulated port and clock. It covers the checksum
 * and length rules, sending with retries on NAK or silence, modem line drops, receiving with
 * ACK/NAK answers and comm-log lines, the half-second character time-out, the trace files, opening
 * the port and how settings reach a job. The port's queued replies, fed input and responder supply
 * the controller's side, and the fixture's clock makes every wait measurable to the millisecond.
 * Most tests call open() first; those about opening call Init_Comm themselves.
 */
#include "CaseNames.h"
#include "LinkFixture.h"

#include "core/AppState.h"
#include "link/LinkExecutor.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {
// A body and the three upper-case hex characters expected as its checksum.
struct ChecksumCase {
    const char *body;
    const char *sum;
};
void PrintTo(const ChecksumCase &c, std::ostream *os)
{
    *os << '"' << QByteArray(c.body).toHex().toStdString() << "\" -> " << c.sum;
}
class Checksum : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(Checksum, IsSumModulo4096InUpperHex)
{
    EXPECT_EQ(LinkFrame::checksum(QByteArray(GetParam().body)), QByteArray(GetParam().sum));
}
// 'H' is 0x48, giving "048". "X0" sums 0x58 + 0x30 = 0x88, giving "088". The empty body sums to
// zero and still gives three characters, "000".
INSTANTIATE_TEST_SUITE_P(
    Bodies, Checksum,
    ::testing::Values(ChecksumCase{"H", "048"}, ChecksumCase{"A", "041"}, ChecksumCase{"Z", "05A"},
                      ChecksumCase{"X0", "088"}, ChecksumCase{"W11", "0B9"}, ChecksumCase{"", "000"},
                      // 0xFF * 16 = 0xFF0, 0xFF * 17 = 0x10EF wraps to 0EF
                      ChecksumCase{"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "FF0"},
                      ChecksumCase{"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "0EF"}),
    [](const auto &info) { return "Sum" + std::string(info.param.sum); });

// The body length of every message the tool receives, written down from the
// protocol rather than read from the link's own table: exactly that length
// with a right checksum is valid, one character less or more is a wrong length.
struct LengthCase {
    char letter;
    int length;
};
void PrintTo(const LengthCase &c, std::ostream *os)
{
    *os << c.letter << " is " << c.length;
}
class BodyLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BodyLength, OnlyTheProtocolsLengthIsValid)
{
    const auto [letter, length] = GetParam();
    const auto verdict = [](const QByteArray &body) {
        const QByteArray text = body + LinkFrame::checksum(body);
        return LinkFrame::validate(text.constData(), std::size_t(text.size())).verdict;
    };
    // For 'I' with length 8 the body is 'I' and seven '1's. Because the padding is size - 1, size
    // must be at least 1.
    const auto body = [letter](int size) { return QByteArray(1, letter) + QByteArray(size - 1, '1'); };
    EXPECT_EQ(verdict(body(length)), LinkFrame::Verdict::Valid);
    EXPECT_EQ(verdict(body(length + 1)), LinkFrame::Verdict::WrongLength);
    if (length > 1) {
        EXPECT_EQ(verdict(body(length - 1)), LinkFrame::Verdict::WrongLength);
    }
}
// These lengths are kept apart from MessageFormats. A table change that alters a received length
// therefore fails here, while MessageFormatsTest would simply follow the table.
INSTANTIATE_TEST_SUITE_P(Letters, BodyLength,
                         ::testing::Values(LengthCase{'I', 8}, LengthCase{'M', 17}, LengthCase{'K', 17},
                                           LengthCase{'N', 17}, LengthCase{'C', 22}, LengthCase{'X', 2},
                                           LengthCase{'D', 17}, LengthCase{'E', 26}, LengthCase{'G', 18},
                                           LengthCase{'W', 3}, LengthCase{'A', 1}, LengthCase{'T', 13},
                                           LengthCase{'J', 15}, LengthCase{'P', 17}, LengthCase{'U', 3}),
                         [](const auto &info) { return std::string(1, info.param.letter); });
} // namespace

using ModCommTest = LinkFixture;

TEST_F(ModCommTest, ChecksumOverflowGivesEmptyTextAndIsLogged)
{
    comm.files().createCommLog();
    // 128 bytes of 0xFF sum to 128 × 255 = 32640, which still gives three characters. One byte
    // more sums to 32895.
    EXPECT_EQ(comm.Compute_Checksum(QByteArray(128, '\xFF')).size(), 3); // 32640 still fits
    const QByteArray body(129, '\xFF');
    // On overflow the result is empty, ExceptionsOccurred is set, and the comm log gets one line
    // ending in the body. Exactly one error row is written, with "Bad CheckSum" in its fifth
    // column.
    EXPECT_EQ(comm.Compute_Checksum(body), QByteArray());
    EXPECT_TRUE(comm.link().ExceptionsOccurred);
    EXPECT_EQ(commLog(), QStringList{QStringLiteral("ERROR 6 COMPUTING CHECK SUM (Compute_Checksum): ") +
                                     QString::fromLatin1(body)});
    const auto rows = errorRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][4].toString(), QStringLiteral("Bad CheckSum"));
}

TEST_F(ModCommTest, FramesGoOnTheWireWithChecksumCrAndNul)
{
    open();
    port.queueReply(ack());
    port.queueReply(ack());
    EXPECT_TRUE(comm.Send_Msg("H"));
    EXPECT_TRUE(comm.Send_Msg("A"));
    // Each frame is the body, its checksum, a CR and a NUL, six bytes for a one-letter body. The
    // explicit size keeps the trailing NUL in each QByteArray.
    EXPECT_EQ(port.writes(), (QList<QByteArray>{QByteArray("H048\r\0", 6), QByteArray("A041\r\0", 6)}));
}

namespace {
struct AnswerCase {
    const char *name;
    std::vector<QByteArray> answers; // one per transmission; "" is silence
    bool result;
    // The number of writes expected: one first transmission plus one for each retry.
    int transmissions;
    bool noResponse;
    bool nakLimit;
    bool silent; // nothing answered: no attempt met more than silence or a blank
};
class SendAnswers : public LinkFixture, public ::testing::WithParamInterface<AnswerCase> {};

// The single answer bytes: 6 is ACK and 21 is NAK.
const QByteArray kAckByte(1, 6), kNakByte(1, 21);

TEST_P(SendAnswers, CountAttemptsAndSetTheFlags)
{
    const AnswerCase &c = GetParam();
    open();
    for (const QByteArray &a : c.answers)
        port.queueReply(a);
    const auto start = clock.now();
    const SendResult sent = comm.Send_Msg("X0");
    EXPECT_EQ(sent, c.result);
    EXPECT_EQ(port.writes().size(), c.transmissions);
    EXPECT_EQ(sent.noResponse, c.noResponse);
    EXPECT_EQ(sent.nakLimit, c.nakLimit);
    EXPECT_EQ(sent.silent, c.silent);
    EXPECT_FALSE(sent.carrierLost);
    // Each unanswered transmission waits 500 ms for its answer.
    const auto silences = std::count(c.answers.begin(), c.answers.begin() + c.transmissions, QByteArray());
    EXPECT_EQ(clock.now() - start, silences * ModComm::kCharTimeout);
}
// Five transmissions is the most a send makes. Five NAKs set nakLimit. Five silences or blanks set
// noResponse and silent. Repeated garble sets noResponse but not silent. A NAK followed by an ACK
// in one reply, mixed with silence and garbage, still fails with neither flag.
INSTANTIATE_TEST_SUITE_P(
    Controllers, SendAnswers,
    ::testing::Values(
        AnswerCase{"AckAtOnce", {kAckByte}, true, 1, false, false, false},
        AnswerCase{"AckAfterNaks", {kNakByte, kNakByte, kAckByte}, true, 3, false, false, false},
        AnswerCase{"Silent", {"", "", "", "", ""}, false, 5, true, false, true},
        AnswerCase{"FiveNaks", {kNakByte, kNakByte, kNakByte, kNakByte, kNakByte}, false, 5, false, true, false},
        AnswerCase{"ThreeNaksTwoSilences", {kNakByte, kNakByte, kNakByte, "", ""}, false, 5, false, false, false},
        AnswerCase{"BlankIsNoAnswer", {" ", " ", " ", " ", " "}, false, 5, true, false, true},
        AnswerCase{"GarbleIsAnAnswer", {"x", "x", "x", "x", "x"}, false, 5, true, false, false},
        AnswerCase{"MixedNeverAck", {"x", "\x15\x06", "", "?", "0"}, false, 5, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace

// Over a modem (the port opened with RTS/CTS handshaking) the modem's NO
// CARRIER ends a send at once, wherever it comes in the input: the modem is
// back in its command mode, where every further attempt would be taken as a
// command, so nothing more is written until a new call. A direct cable knows
// no modem: the same bytes are an answer that is no ACK.
struct DropCase {
    const char *name;
    // Passed to Init_Comm: the modem cases use 2 and the direct cable 0.
    int handshaking;
    QByteArray reply; // to the first transmission
    QByteArray later; // arriving 100 ms after it
    int transmissions;
    bool carrierLost;
};
class SendOverAModem : public LinkFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SendOverAModem, StopsAtOnceWhenTheLineDrops)
{
    const DropCase &c = GetParam();
    ASSERT_TRUE(comm.Init_Comm(c.handshaking));
    port.queueReply(c.reply);
    if (!c.later.isEmpty())
        port.feed(c.later, 100ms);
    const SendResult sent = comm.Send_Msg("X0");
    EXPECT_FALSE(sent);
    EXPECT_EQ(port.writes().size(), c.transmissions);
    EXPECT_EQ(sent.carrierLost, c.carrierLost);
    EXPECT_EQ(comm.link().CarrierLost, c.carrierLost);
    // Once the carrier is lost, a later send reports carrierLost without writing anything. Only
    // Exit_Comm followed by Init_Comm clears CarrierLost.
    if (c.carrierLost) {
        EXPECT_TRUE(sent.noResponse); // no controller answered
        EXPECT_TRUE(comm.Send_Msg("A").carrierLost);
        EXPECT_EQ(port.writes().size(), c.transmissions);
        // Opening the port again starts afresh.
        comm.Exit_Comm();
        ASSERT_TRUE(comm.Init_Comm(c.handshaking));
        EXPECT_FALSE(comm.link().CarrierLost);
    }
}
// SplitByTheRead delivers NO CARRIER in two pieces 100 ms apart, so the link must join them before
// it recognises the line. RING is another modem line but no drop, so all five attempts are made.
INSTANTIATE_TEST_SUITE_P(Lines, SendOverAModem,
                         ::testing::Values(DropCase{"ResultLine", 2, "\r\nNO CARRIER\r\n", {}, 1, true},
                                           DropCase{"WithoutLineBreaks", 2, "NO CARRIER\r\n", {}, 1, true},
                                           DropCase{"AfterAGarbledAnswer", 2, "?\r\nNO CARRIER\r\n", {}, 1, true},
                                           DropCase{"SplitByTheRead", 2, "?\r\nNO CAR", "RIER\r\n", 1, true},
                                           DropCase{"RingIsNoDrop", 2, "\r\nRING\r\n", {}, 5, false},
                                           DropCase{"DirectCable", 0, "\r\nNO CARRIER\r\n", {}, 5, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Over a modem, a NO CARRIER instead of a message, or right after one, is not
// answered: an ACK or NAK would go to the modem's command mode.
TEST_F(ModCommTest, ReceiveOverAModemAnswersNothingOnceTheLineDropped)
{
    // The first input is the modem's words alone; the second is a valid frame followed by them.
    // Each round starts from a closed, reset port so the previous round's CarrierLost does not
    // carry over.
    for (const QByteArray &input : {QByteArray("\r\nNO CARRIER\r\n"), framed("X0") + "\r\nNO CARRIER\r\n"}) {
        SCOPED_TRACE(input.toStdString());
        comm.Exit_Comm();
        port.reset();
        ASSERT_TRUE(comm.Init_Comm(SerialPort::HandshakeRtsCts));
        comm.files().createCommLog();
        port.feed(input);
        const ReceiveResult received = comm.Receive_Msg(false);
        EXPECT_FALSE(received);
        EXPECT_TRUE(received.carrierLost);
        EXPECT_TRUE(port.writes().isEmpty());
        EXPECT_EQ(commLog(), QStringList{}); // no NACK line for the modem's words
        // A second receive after the drop also reports carrierLost and writes nothing.
        EXPECT_TRUE(comm.Receive_Msg(false).carrierLost);
        EXPECT_TRUE(port.writes().isEmpty());
    }
    // A station's text may read NO CARRIER: only a line of its own is the modem's.
    comm.Exit_Comm();
    port.reset();
    ASSERT_TRUE(comm.Init_Comm(SerialPort::HandshakeRtsCts));
    // A 22-character C body with NO CARRIER inside its text, which is BodyLength's length for C,
    // so it is valid and gets an ACK.
    const QByteArray station = "C000007NO CARRIER     ";
    port.feed(framed(station));
    const ReceiveResult received = comm.Receive_Msg(false);
    EXPECT_TRUE(received);
    EXPECT_EQ(received.message, station);
    EXPECT_EQ(answersWritten(), ack());
}

TEST_F(ModCommTest, AnswerMustArriveWithin500Milliseconds)
{
    open();
    port.queueReply(ack(), 499ms);
    EXPECT_TRUE(comm.Send_Msg("X0"));
    EXPECT_EQ(port.writes().size(), 1);

    port.queueReply(ack(), 501ms); // too late for the first transmission, in time for the second
    port.queueReply("");
    EXPECT_TRUE(comm.Send_Msg("X0"));
    // writes() counts from the start of the test, so 3 means this send made two transmissions
    // after the one above.
    EXPECT_EQ(port.writes().size(), 3);
}

TEST_F(ModCommTest, SendOnClosedPortFailsAsNoResponse)
{
    // No open() here, so the port is closed. The send fails as no response rather than NAK limit
    // and leaves an error row whose fifth column names Send_Msg.
    const SendResult sent = comm.Send_Msg("H");
    EXPECT_FALSE(sent);
    EXPECT_TRUE(sent.noResponse);
    EXPECT_FALSE(sent.nakLimit);
    EXPECT_TRUE(comm.link().ExceptionsOccurred);
    ASSERT_FALSE(errorRows().isEmpty());
    EXPECT_EQ(errorRows().last()[4].toString(), QStringLiteral("Send_Msg"));
}

TEST_F(ModCommTest, TransmitTraceLeavesOutRequestsAndDateTime)
{
    open();
    ASSERT_TRUE(comm.files().createTransmit());
    // Of these bodies only X0, S and A reach the trace, as the expected lines below show.
    for (const char *body : {"X0", "H", "S", "Q", "R", "T120000010106", "U11", "Z", "A"}) {
        port.queueReply(ack());
        comm.Send_Msg(body);
    }
    comm.files().closeData();
    QFile f(app.context().paths.TxTracePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("Date - Time - "));
    // Each traced line ends in CR, and the file ends with a newline, so the split leaves a final
    // empty element.
    EXPECT_EQ(lines.mid(1), (QList<QByteArray>{"X0088\r", "S053\r", "A041\r", ""}));
}

namespace {
struct ReceiveCase {
    const char *name;
    QByteArray sent; // the controller's line, resent after each NAK
    bool result;
    // The body the link kept, with the checksum taken off, even when the line was refused.
    QByteArray msgBuffer;
    QByteArray answers; // ACK/NAK bytes the tool wrote
    QStringList log;
    bool exceptions;
};
class ReceiveLines : public LinkFixture, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveLines, AreValidatedAnsweredAndLogged)
{
    const ReceiveCase &c = GetParam();
    open();
    comm.files().createCommLog();
    port.feed(c.sent + '\r');
    // The responder replays the same line whenever the tool writes a NAK, so a bad line is refused
    // on all five tries.
    port.setResponder([&](const QByteArray &w) { return w == QByteArray(1, 21) ? c.sent + '\r' : QByteArray(); });
    const ReceiveResult received = comm.Receive_Msg(false);
    EXPECT_EQ(received, c.result);
    EXPECT_EQ(received.message, c.msgBuffer);
    EXPECT_EQ(answersWritten(), c.answers);
    EXPECT_EQ(commLog(), c.log);
    EXPECT_EQ(comm.link().ExceptionsOccurred, c.exceptions);
}

// Five numbered NACK lines, one per refusal, each followed by the received text.
QStringList nackLines(const QString &copy)
{
    QStringList out;
    for (int i = 1; i <= 5; ++i)
        out << QString::number(i) + QStringLiteral(" - NACK:  ") + copy;
    return out;
}
// For checksum errors each NACK line is preceded by the mismatch line, making ten lines in all.
QStringList mismatchThenNack(const QString &mismatch, const QString &copy)
{
    QStringList out;
    for (int i = 1; i <= 5; ++i)
        out << mismatch << QString::number(i) + QStringLiteral(" - NACK:  ") + copy;
    return out;
}

// X0089 carries 089 where 088 is correct. A lower-case "0b9" is refused although it names the same
// value as 0B9. X00880 loses "880" as its checksum, leaving "X00", the wrong length for X. A
// 61-character line is cut to 50 before logging, which leaves 47 after the checksum is removed.
// Only checksum mismatches set ExceptionsOccurred.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReceiveLines,
    ::testing::Values(
        ReceiveCase{"Valid", "X0088", true, "X0", "\x06", {"Valid :  X0088"}, false},
        ReceiveCase{"TrailingBlanksRemoved", "X0088   ", true, "X0", "\x06", {"Valid :  X0088"}, false},
        ReceiveCase{
            "ChecksumMismatch", "X0089", false, "X0", "\x15\x15\x15\x15\x15",
            mismatchThenNack("ERROR : CHECK SUM DOES NOT MATCH: X0089. The correct check sum is : 088", "X0089"), true},
        ReceiveCase{
            "LowerCaseChecksum", "W110b9", false, "W11", "\x15\x15\x15\x15\x15",
            mismatchThenNack("ERROR : CHECK SUM DOES NOT MATCH: W110b9. The correct check sum is : 0B9", "W110b9"),
            true},
        ReceiveCase{"WrongLengthForType", "X00880", false, "X00", "\x15\x15\x15\x15\x15", nackLines("X00880"), false},
        ReceiveCase{"UnknownType", "Y12" + LinkFrame::checksum("Y12"), false, "Y12", "\x15\x15\x15\x15\x15",
                    nackLines("Y12" + LinkFrame::checksum("Y12")), false},
        ReceiveCase{"TooShort", "X00", false, "X00", "\x15\x15\x15\x15\x15", nackLines("X00"), false},
        ReceiveCase{"CutTo50", "E" + QByteArray(60, '1'), false, "E" + QByteArray(46, '1'), "\x15\x15\x15\x15\x15",
                    nackLines("E" + QString(49, QLatin1Char('1'))), false}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace

// The character time-out is half a second from the call, to the millisecond:
// a controller that answers within it is heard, one a moment later is not.
TEST_F(ModCommTest, TheCharacterTimeOutIsHalfASecond)
{
    using namespace std::chrono_literals;
    open();
    // An ACK due at 499 ms is heard within that time. One due at 501 ms or later is missed, and
    // the call costs exactly 500 ms.
    for (const auto &[after, heard] : {std::pair{0ms, true}, {499ms, true}, {501ms, false}, {600ms, false}}) {
        SCOPED_TRACE(after.count());
        port.reset();
        port.feed("\x06", after);
        const auto start = clock.now();
        EXPECT_EQ(comm.MyGet1Char(), heard ? QByteArray("\x06") : QByteArray());
        if (heard)
            EXPECT_LE(clock.now() - start, after);
        else
            EXPECT_EQ(clock.now() - start, std::chrono::steady_clock::duration(500ms));
    }
}

// Each silent try writes a NAK and an empty NACK line and waits one time-out, so 5 × 500 ms = 2500
// ms in all.
TEST_F(ModCommTest, SilenceUsesAllFiveTriesWithEmptyNackLines)
{
    open();
    comm.files().createCommLog();
    const auto start = clock.now();
    EXPECT_FALSE(comm.Receive_Msg(false));
    EXPECT_EQ(answersWritten(), QByteArray(5, 21));
    EXPECT_EQ(commLog(), (QStringList{"1 - NACK:  ", "2 - NACK:  ", "3 - NACK:  ", "4 - NACK:  ", "5 - NACK:  "}));
    EXPECT_EQ(clock.now() - start, 5 * ModComm::kCharTimeout);
}

TEST_F(ModCommTest, NewerControllerMessageIsAcceptedOnlyWithCheckRev)
{
    const QByteArray y12 = "Y12" + LinkFrame::checksum("Y12");
    open();
    comm.files().createCommLog();
    port.feed(y12 + '\r');
    // With checkRev true, an unknown type with a right checksum still gets a NACK line, then the
    // rev-conflict line and an ACK, and the receive succeeds.
    EXPECT_TRUE(comm.Receive_Msg(true));
    EXPECT_EQ(answersWritten(), ack());
    EXPECT_EQ(commLog(),
              (QStringList{"1 - NACK:  " + QString::fromLatin1(y12), "Ignore Message Due to Rev Conflicts"}));

    // A corrupt message of an unknown type is still refused.
    port.feed("Y12000\r");
    // "000" is not Y12's checksum, which is 0x59 + 0x31 + 0x32 = 0x0BC. So every replay is refused
    // even with checkRev.
    port.setResponder([](const QByteArray &) { return QByteArray("Y12000\r"); });
    EXPECT_FALSE(comm.Receive_Msg(true));
}

TEST_F(ModCommTest, ReceiveTraceTakesRecordTextsOnly)
{
    open();
    ASSERT_TRUE(comm.files().createReceive());
    // A J body of 15 characters, the length BodyLength gives for J, with its checksum added.
    const QByteArray j = "J02051003000010" + LinkFrame::checksum("J02051003000010");
    for (const QByteArray &text : {QByteArray("X1089"), j, QByteArray("A041")}) {
        port.feed(text + '\r');
        EXPECT_TRUE(comm.Receive_Msg(false));
    }
    // While the state is busy with date and time, and the settings are handed over again, the X0
    // received next must not reach the trace.
    const BusyScope dateTime(app.context().state, BusyWith::DateTime);
    comm.useSettings(LinkSettings::of(app.context().state)); // as a job gets it
    port.feed("X0088\r");
    EXPECT_TRUE(comm.Receive_Msg(false));
    comm.files().closeData();
    QFile f(app.context().paths.RxTracePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Of the four messages, only the X1 and A lines appear in the trace.
    EXPECT_EQ(f.readAll().split('\n').mid(1), (QList<QByteArray>{"X1089\r", "A041\r", ""}));
}

TEST_F(ModCommTest, NulFillerIsDiscardedByThePort)
{
    open();
    // The port discards NUL bytes, so the NULs inside and after the frame never reach the link,
    // and "X0088" still validates.
    EXPECT_TRUE(port.nulDiscard());
    port.feed(QByteArray("X0\0"
                         "088\r\0",
                         8));
    const ReceiveResult received = comm.Receive_Msg(false);
    EXPECT_TRUE(received);
    EXPECT_EQ(received.message, "X0");
}

TEST_F(ModCommTest, GarbageNeverHangsTheReceive)
{
    open();
    const QList<QByteArray> garbage = {QByteArray(10000, 'x') + '\r', QByteArray(300, '\0'), QByteArray("\r\r\r\r\r\r"),
                                       QByteArray("\x06\x15\xff\x80\x7f\r"), QByteArray(20000, 'J')};
    // Each piece of garbage must end the receive within five character time-outs. clearInput drops
    // what is left before the next piece.
    for (const QByteArray &g : garbage) {
        port.feed(g);
        const auto start = clock.now();
        EXPECT_FALSE(comm.Receive_Msg(true));
        EXPECT_LE(clock.now() - start, 5 * ModComm::kCharTimeout);
        port.clearInput();
    }
    // A line without CR ends at the longest line; the rest is read as further
    // lines. (Fed in pieces the 1024-byte input buffer can hold.)
    for (int i = 0; i <= ModComm::kLongestLine / 1000; ++i)
        port.feed(QByteArray(i < ModComm::kLongestLine / 1000 ? 1000 : ModComm::kLongestLine % 1000 + 10, 'x'),
                  std::chrono::milliseconds(100 * i));
    EXPECT_EQ(comm.MyGetString().size(), ModComm::kLongestLine);
    EXPECT_EQ(comm.MyGetString().size(), 10);
}

TEST_F(ModCommTest, PortZeroIsOpenedAsPortOne)
{
    ports.setDevice(1, QStringLiteral("/dev/first"));
    app.context().state.settings.CommPort = 0;
    comm.useSettings(LinkSettings::of(app.context().state)); // as a job gets it
    // CommPort 0 opens device 1 with no handshaking, and keepOpenedPort then writes 1 back into
    // the settings.
    const OpenResult opened = comm.Init_Comm(0);
    EXPECT_TRUE(opened);
    LinkSettings::keepOpenedPort(opened, app.context().state); // as the caller keeps it
    EXPECT_EQ(app.context().state.settings.CommPort, 1);
    EXPECT_EQ(port.device(), QStringLiteral("/dev/first"));
    EXPECT_EQ(port.lastHandshaking(), 0);

    // An open port is used unchanged, whatever mode is asked.
    EXPECT_TRUE(comm.Init_Comm(2));
    EXPECT_EQ(port.openCount(), 1);
    EXPECT_EQ(port.lastHandshaking(), 0);

    comm.Exit_Comm();
    EXPECT_FALSE(port.isOpen());
    port.failNextOpen(QStringLiteral("busy"));
    // The failure text is kept in openFailure, and Init_Comm writes no error row for it.
    EXPECT_FALSE(comm.Init_Comm(2));
    EXPECT_EQ(comm.openFailure(), QStringLiteral("busy"));
    EXPECT_TRUE(errorRows().isEmpty()); // the caller reports it
}

TEST_F(ModCommTest, AJobGetsTheSettingsOfWhenItIsHandedOver)
{
    // The link reads no application state of its own: a change made between
    // two jobs reaches the second one, and only through the executor.
    ports.setDevice(1, QStringLiteral("/dev/first"));
    ports.setDevice(2, QStringLiteral("/dev/second"));
    AppState &state = app.context().state;
    state.settings.CommPort = 2;
    state.DebugTrace = true;
    state.ATCommandTrace = true;
    LinkSettings seen;
    // run hands comm the settings taken from state before the job runs. The job sees CommPort 2
    // and both trace flags, and opens the second device.
    LinkExecutor().run(comm, state, [&] {
        seen = comm.settings();
        comm.Init_Comm(0);
    });
    EXPECT_EQ(seen.commPort, 2);
    EXPECT_TRUE(seen.debugTrace);
    EXPECT_TRUE(seen.atCommandTrace);
    EXPECT_EQ(port.device(), QStringLiteral("/dev/second"));

    comm.Exit_Comm();
    state.settings.CommPort = 0;
    state.DebugTrace = false;
    bool ranThere = false;
    // An executor built with a dispatcher runs the job through it. The settings still come from
    // state at hand-over, so CommPort 0 opens device 1.
    const LinkExecutor elsewhere([&ranThere](const std::function<void()> &job) {
        ranThere = true;
        job();
    });
    elsewhere.run(comm, state, [&] {
        seen = comm.settings();
        comm.Init_Comm(0);
    });
    EXPECT_TRUE(ranThere);
    EXPECT_FALSE(seen.debugTrace);
    EXPECT_EQ(port.device(), QStringLiteral("/dev/first"));
    EXPECT_EQ(state.settings.CommPort, 1); // kept back here from what the job opened
}

TEST_F(ModCommTest, DebugTraceLinesGoToTheErrorLog)
{
    open();
    app.context().state.DebugTrace = true;
    comm.useSettings(LinkSettings::of(app.context().state)); // as a job gets it
    // The three replies go in order: silence to the AT line, a blank to the first H frame, and an
    // ACK to the retry.
    port.queueReply("");                                     // to the AT line
    port.queueReply(" ");
    port.queueReply(ack());
    comm.MyPutStr("AT\r");
    EXPECT_TRUE(comm.Send_Msg("H"));
    QStringList texts;
    for (const QVariantList &row : errorRows()) {
        // Every debug row has code 0 and "Not An Error" in columns 2 and 3. The text is in column
        // 1 and the procedure in column 4.
        EXPECT_EQ(row[0].toInt(), 0);
        EXPECT_EQ(row[2].toString(), QStringLiteral("Not An Error"));
        EXPECT_EQ(row[3].toString(), QStringLiteral("Not An Error"));
        texts << row[1].toString() + QLatin1Char('|') + row[4].toString();
    }
    // The first reply is not traced. The blank reply is traced as EMPTY String, and the ACK as its
    // character and its code 6.
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Transmitting = AT\r|MyPutStr"),
                           QStringLiteral("Send Data Message = H048\r") + QChar(0) + QStringLiteral("|Mygetstring"),
                           QStringLiteral("Response => EMPTY String|Mygetstring"),
                           QStringLiteral("Send Data Message = H048\r") + QChar(0) + QStringLiteral("|Mygetstring"),
                           QStringLiteral("Response => Chr=\x06 Ascii=6|Mygetstring")}));
}

TEST_F(ModCommTest, LineEventsAreLoggedWithTheirTexts)
{
    port.raiseLineEvent(SerialPort::EventRxOverflow);
    // Only events that have a text are logged, so 1001 leaves no row.
    port.raiseLineEvent(1001); // not a logged event
    port.raiseLineEvent(SerialPort::EventFraming);
    const auto rows = errorRows();
    ASSERT_EQ(rows.size(), 2);
    // The overflow row carries code 1008 and the form and procedure names frmMenu and OnComm.
    EXPECT_EQ(rows[0], (QVariantList{1008, "Recieve Buffer Overflow", "frmMenu", "frmMenu", "OnComm"}));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("framing Error"));
}
