// linnet-cli, as a child process, against the strict controller (and modem).
#include "StrictSupport.h"

#include "FileContents.h"
#include "core/Variant.h"

#include <QDate>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// How the controller writes its replies.
struct ReplyStyle {
    const char *name;
    bool withAck;      // ACK and reply in one write
    bool nulAfterCr;   // frames end with CR NUL
    int repeatAfterMs; // unacknowledged replies are written again
    friend void PrintTo(const ReplyStyle &style, std::ostream *os) { *os << style.name; }
};

// A repeat comes a second after an unacknowledged frame: longer than the
// tool's own wait for an answer, so a busy machine does not make one.
const ReplyStyle kStyles[] = {
    {"ReplyInTheAcksWrite", true, false, 1000},
    {"ReplyAfterTheAck", false, false, 0},
    {"FramesEndingInNul", true, true, 1000},
};

ControllerOptions styled(ControllerOptions options, const ReplyStyle &style)
{
    options.replyWithAck = style.withAck;
    options.nulAfterCr = style.nulAfterCr;
    options.repeatAfterMs = style.repeatAfterMs;
    return options;
}
} // namespace

// The site the strict tests send and receive gives every table a record is
// built from a value that is not the template's, so a record whose reader or
// sender drops a value cannot come back equal by chance.
TEST(StrictSite, EveryTableARecordIsBuiltFromHoldsAValueNotTheTemplates)
{
    TempAppFolder app;
    EXPECT_EQ(recordTablesAsInTheTemplate(app, makeSite(app)), QStringList());
}

class StrictCliRevisions : public ::testing::TestWithParam<ReplyStyle> {};

TEST_P(StrictCliRevisions, ReadsTheRevisionsWithEveryReplyAcknowledged)
{
    TempAppFolder app;
    ControllerOptions options;
    options.revisions = ControllerOptions::revisionsBody(u"02.10"_s, u"10.03"_s);
    StrictPeer peer(styled(options, GetParam()));
    const CliRun run = cliOn(app, peer, {u"revs"_s});
    peer.stop();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"Second CPU: \tRev 2.10"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"Main CPU: \tRev 10.03"_s)) << run.out.toStdString();
    EXPECT_EQ(peer.controller().requests, QList<QByteArray>{"H"});
    EXPECT_CLEAN(peer);
}

INSTANTIATE_TEST_SUITE_P(Styles, StrictCliRevisions, ::testing::ValuesIn(kStyles),
                         [](const auto &info) { return std::string(info.param.name); });

class StrictCliTransfer : public ::testing::TestWithParam<ReplyStyle> {
protected:
    TempAppFolder app;
    QString site = makeSite(app);
};

// Every record the site makes, in order, body for body.
TEST_P(StrictCliTransfer, SendCarriesTheFileRecordForRecord)
{
    StrictPeer peer(styled(withoutPause(holding(site)), GetParam()));
    const CliRun run = cliOn(app, peer, {u"send"_s, u"--yes"_s, site});
    peer.stop();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(peer.controller().sendsCompleted, 1);
    EXPECT_CLEAN(peer);
}

TEST_P(StrictCliTransfer, ReceiveBringsTheControllersProgrammingBack)
{
    StrictPeer peer(styled(withoutPause(holding(site)), GetParam()));
    const QString out = app.file(u"received.mdb"_s);
    const CliRun run = cliOn(app, peer, {u"receive"_s, out});
    peer.stop();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(peer.controller().receivesCompleted, 1);
    EXPECT_TRUE(sameProgramming(out, site));
    EXPECT_CLEAN(peer);
}

INSTANTIATE_TEST_SUITE_P(Styles, StrictCliTransfer, ::testing::ValuesIn(kStyles),
                         [](const auto &info) { return std::string(info.param.name); });

// A file saved before the format gained a table: linnet-cli brings its copy to
// today's format, logs what it added, sends the template's rows for that table
// with the file's own programming, and leaves the file as it was.
TEST(StrictCliPreviousFormat, AFileWithoutATableOfTodaysFormatIsSent)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    const QString expected = app.file(u"expected.mdb"_s);
    ASSERT_TRUE(QFile::copy(site, expected));
    change(expected, {u"UPDATE ClassService SET Service = 1"_s}); // the template's rows
    change(site, {u"DROP TABLE ClassService"_s});
    const QByteArray before = bytes(site);

    StrictPeer peer(withoutPause(holding(expected)));
    const CliRun run = cliOn(app, peer, {u"send"_s, u"--yes"_s, site});
    peer.stop();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(peer.controller().sendsCompleted, 1);
    EXPECT_CLEAN(peer);
    EXPECT_EQ(bytes(site), before);
    Database errors(app.file(u"cli/errors"_s), Database::Mode::ReadOnly);
    EXPECT_EQ(errors.scalar(u"SELECT errdesc FROM Error WHERE errfcn = 'UpgradeFormat'"_s).value_or(QVariant()),
              u"Upgraded to the current format: added table ClassService with 16 rows"_s);
}

// S and R come no sooner than a second after the tool acknowledged the
// revisions. Three of each: a pause that waits for the next tick of a seconds
// clock lasts anywhere between nothing and a second, and one run could miss it.
TEST(StrictCliPause, SendAndReceiveWaitASecondAfterTheRevisions)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    for (int run = 0; run < 3; ++run) {
        StrictPeer sendPeer(holding(site));
        EXPECT_EQ(cliOn(app, sendPeer, {u"send"_s, u"--yes"_s, site}).status, 0);
        sendPeer.stop();
        EXPECT_CLEAN(sendPeer);
        StrictPeer receivePeer(holding(site));
        EXPECT_EQ(cliOn(app, receivePeer, {u"receive"_s, app.file(u"received.mdb"_s)}).status, 0);
        receivePeer.stop();
        EXPECT_CLEAN(receivePeer);
    }
}

// A controller that refuses records once: the tool sends the same record again.
TEST(StrictCliRetry, ARefusedRecordIsSentAgainUnchanged)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    ControllerOptions options = withoutPause(holding(site));
    options.nakOnce = {'X', 'E', 'C', 'A'};
    StrictPeer peer(options);
    const CliRun run = cliOn(app, peer, {u"send"_s, u"--yes"_s, site});
    peer.stop();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(peer.controller().sendsCompleted, 1);
    EXPECT_CLEAN(peer);
}

// The clock types of the controller's own list go both ways as two digits,
// beyond this tool's catalogue of eight (clock B type 12) and none at all with
// the clock board off: a Send carries them and a Receive brings them back
// without listing them as values the controller should not hold.
TEST(StrictCliClocks, TypesBeyondTheCatalogueAndNoTypeGoBothWays)
{
    const struct {
        const char *name;
        const char *clockDef;
        QByteArray body;
    } cases[] = {
        {"ClockBoardOff", "ClockEnabled = 0, ClockA = 0, ClockB = 0, Direction = 0, BCD_Type = 0", "I0000000"},
        {"ClockB12", "ClockEnabled = 1, ClockA = 7, ClockB = 12, Direction = 1, BCD_Type = 1", "I1107121"},
    };
    for (const auto &c : cases) {
        TempAppFolder app;
        const QString site = makeSite(app);
        change(site, {u"UPDATE ClockDef SET "_s + QLatin1String(c.clockDef)});
        const ControllerOptions options = withoutPause(holding(site));
        QList<QByteArray> bodies;
        for (const ProgrammingBody &b : options.programming)
            bodies << b.body;
        EXPECT_TRUE(bodies.contains(c.body)) << c.name;

        StrictPeer sendPeer(options);
        const CliRun send = cliOn(app, sendPeer, {u"send"_s, u"--yes"_s, site});
        sendPeer.stop();
        EXPECT_EQ(send.status, 0) << c.name << ": " << send.err.toStdString();
        EXPECT_EQ(sendPeer.controller().sendsCompleted, 1) << c.name;
        EXPECT_CLEAN(sendPeer);

        StrictPeer receivePeer(options);
        const QString out = app.file(u"received.mdb"_s);
        const CliRun receive = cliOn(app, receivePeer, {u"receive"_s, out});
        receivePeer.stop();
        EXPECT_EQ(receive.status, 0) << c.name << ": " << receive.err.toStdString();
        EXPECT_TRUE(sameProgramming(out, site)) << c.name;
        EXPECT_CLEAN(receivePeer);
    }
}

// A controller holding two events of one schedule at one start time: the
// Receive completes, writes the file, and lists the second event as the value
// check lists it (exit 9).
TEST(StrictCliReceiveValues, TwoEventsAtOneStartTimeAreListed)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    ControllerOptions options = withoutPause(holding(site));
    // The site's first event is schedule 1 at 08:00; the copy fires relay type 3.
    const auto first = std::find_if(options.programming.begin(), options.programming.end(),
                                    [](const ProgrammingBody &b) { return b.body.startsWith("E108:00"); });
    ASSERT_NE(first, options.programming.end());
    ProgrammingBody second = *first;
    second.body[7] = '3';
    options.programming.insert(first + 1, second);
    StrictPeer peer(options);
    const QString out = app.file(u"received.mdb"_s);
    const CliRun run = cliOn(app, peer, {u"receive"_s, out});
    peer.stop();
    EXPECT_EQ(run.status, 9) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE((run.out + run.err)
                    .contains(u"Event, row 2, StartTime: \"08:00\" (schedule 1 has another event at 08:00, in row "
                              "1) - allowed: one event per start time in a schedule"_s))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(peer.controller().receivesCompleted, 1);
    EXPECT_CLEAN(peer);
}

// A newer controller's message in the middle of a Receive: a tool that took
// the controller for 2.10 acknowledges and ignores it; one that took it for
// 2.00 refuses it five times and the Receive fails.
struct ConflictCase {
    const char *name;
    const char *revision;
    int status;
    int acknowledged;
    int refused;
    friend void PrintTo(const ConflictCase &c, std::ostream *os) { *os << c.name; }
};

class StrictCliConflict : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(StrictCliConflict, NewerMessageDuringReceive)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    ControllerOptions options = withoutPause(holding(site));
    options.revisions = ControllerOptions::revisionsBody(QString::fromLatin1(GetParam().revision));
    options.conflictAfterConfiguration = true;
    StrictPeer peer(options);
    const QString out = app.file(u"received.mdb"_s);
    const CliRun run = cliOn(app, peer, {u"receive"_s, out});
    peer.stop();
    EXPECT_EQ(run.status, GetParam().status) << run.err.toStdString();
    EXPECT_EQ(peer.controller().conflictsAcknowledged, GetParam().acknowledged);
    EXPECT_EQ(peer.controller().conflictsRefused, GetParam().refused);
    if (GetParam().status == 0) {
        EXPECT_TRUE(sameProgramming(out, site)); // the X09 changed nothing
    }
    EXPECT_CLEAN(peer);
}

INSTANTIATE_TEST_SUITE_P(Revisions, StrictCliConflict,
                         ::testing::Values(ConflictCase{"Rev210", "02.10", 0, 1, 0},
                                           ConflictCase{"Rev200", "02.00", 4, 0, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

// Fifty runs each of the two date/time exchanges with the reply in the same
// write as the ACK of the request, in blocks of ten; no ACK may go missing.
class StrictCliDateTime : public ::testing::TestWithParam<int> {
protected:
    static constexpr int kRunsPerBlock = 10;

    // Runs the command kRunsPerBlock times on a fresh controller each time,
    // checks each run, and fails once with the count and the first report.
    void runs(const ControllerOptions &options, const std::function<void(const CliRun &, const StrictPeer &)> &check)
    {
        int failed = 0;
        std::string first;
        for (int i = 0; i < kRunsPerBlock; ++i) {
            StrictPeer peer(options);
            const CliRun run = cliOn(app, peer, {u"datetime"_s});
            peer.stop();
            const bool hadFailure = ::testing::Test::HasFailure();
            check(run, peer);
            if (!peer.violations().isEmpty() || (!hadFailure && ::testing::Test::HasFailure())) {
                if (failed++ == 0)
                    first = "run " + std::to_string(GetParam() * kRunsPerBlock + i) + ":\n" + run.err.toStdString() +
                            peer.report();
            }
        }
        EXPECT_EQ(failed, 0) << "failed in " << failed << " of " << kRunsPerBlock << " runs; the first:\n" << first;
    }

    TempAppFolder app;
};

TEST_P(StrictCliDateTime, DaylightThenTime)
{
    ControllerOptions options;
    options.repeatAfterMs = 400;
    runs(options, [](const CliRun &run, const StrictPeer &peer) {
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.contains(u"Date and time: 12/31/05 10:0"_s)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(u"Daylight saving: on\n"_s)) << run.out.toStdString();
        EXPECT_EQ(peer.controller().requests, (QList<QByteArray>{"Z", "Q"}));
    });
}

TEST_P(StrictCliDateTime, LostClockIsSetThenReadAgain)
{
    ControllerOptions options;
    options.repeatAfterMs = 400;
    options.clockLost = true;
    options.daylight = "U01";
    runs(options, [](const CliRun &run, const StrictPeer &peer) {
        EXPECT_EQ(run.status, 0);
        const ControllerResults results = peer.controller();
        ASSERT_EQ(results.timesSet.size(), 1);
        EXPECT_EQ(results.requests.mid(0, 2), (QList<QByteArray>{"Z", "Q"}));
        EXPECT_EQ(results.requests.mid(3), (QList<QByteArray>{"Z", "Q"}));
        // The PC's date, and the controller shows it back.
        const QString today = QDate::currentDate().toString(u"MM/dd/yy"_s);
        EXPECT_TRUE(run.out.contains(u"Date and time: "_s + today)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(u"Daylight saving: off\n"_s)) << run.out.toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Blocks, StrictCliDateTime, ::testing::Range(0, 5));

// linnet-cli --modem: a dial that does not end in a connection at 9600 is a
// failed connection (status 7): no protocol frame reaches the modem in command
// mode and no call is left up. (The connection at 9600 is the Send below.)
struct DialCase {
    const char *name;
    DialOutcome outcome;
    int status;
    int calls;
    friend void PrintTo(const DialCase &c, std::ostream *os) { *os << c.name; }
};

class StrictCliModemDial : public ::testing::TestWithParam<DialCase> {};

TEST_P(StrictCliModemDial, RevisionsOverTheModem)
{
    TempAppFolder app;
    ModemOptions modem;
    modem.numbers.insert("5551234", GetParam().outcome);
    StrictPeer peer(ControllerOptions{}, modem);
    const CliRun run = cliOn(app, peer, {u"revs"_s}, u"5551234"_s);
    peer.stop();
    EXPECT_EQ(run.status, GetParam().status) << run.out.toStdString() << run.err.toStdString();
    const ModemResults results = peer.modem();
    EXPECT_EQ(results.dialled, QList<QByteArray>{"5551234"});
    EXPECT_EQ(results.calls, GetParam().calls);
    EXPECT_FALSE(results.callUp);
    EXPECT_EQ(peer.controller().requests, QList<QByteArray>{});
    EXPECT_CLEAN(peer);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StrictCliModemDial,
                         ::testing::Values(DialCase{"Connect2400", DialOutcome::Connect2400, 7, 1},
                                           DialCase{"NoCarrier", DialOutcome::NoCarrier, 7, 0},
                                           DialCase{"Busy", DialOutcome::Busy, 7, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// A whole Send over the modem link, then the hang-up.
TEST(StrictCliModemSend, SendOverTheModemThenHangUp)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    ModemOptions modem;
    modem.numbers.insert("5551234", DialOutcome::Connect9600);
    StrictPeer peer(withoutPause(holding(site)), modem);
    const CliRun run = cliOn(app, peer, {u"send"_s, u"--yes"_s, site}, u"5551234"_s);
    peer.stop();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(peer.controller().sendsCompleted, 1);
    EXPECT_EQ(peer.modem().hangUps, 1);
    EXPECT_CLEAN(peer);
}

// A modem that cannot be hung up: the command's own result does not hide that
// the call may still be up (status 7, and the message says so).
TEST(StrictCliModemSend, AHangUpThatFailsIsReported)
{
    TempAppFolder app;
    ModemOptions modem;
    modem.numbers.insert("5551234", DialOutcome::Connect9600);
    modem.deafInCall = true;
    modem.callMustEnd = false;
    StrictPeer peer(ControllerOptions{}, modem);
    const CliRun run = cliOn(app, peer, {u"revs"_s}, u"5551234"_s);
    peer.stop();
    EXPECT_EQ(run.status, 7) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"Transfer revision: 2.00"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(u"the call to 5551234 may still be up"_s)) << run.err.toStdString();
    EXPECT_TRUE(peer.modem().callUp);
}

// The modem line drops in the middle of a transfer: the modem reports NO
// CARRIER and is back in its command mode, where a frame would be taken for a
// command. The tool stops at once (the peer holds any frame, ACK or NAK written
// to the modem after the drop against it), says the line dropped in its
// message, its status (7) and log_file.txt, never that the controller refused
// anything, and hangs up: after the drop the modem hears only the hang-up.
namespace {
QString modelName()
{
    return QString::fromLatin1(Variant::activeRow().ModelName);
}

QString commLogOf(const TempAppFolder &app)
{
    QFile log(app.file(u"cli/log_file.txt"_s));
    return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
}

// The first record of that type a Send of the site carries.
QByteArray firstRecord(const QString &site, char letter)
{
    for (const ProgrammingBody &b : ProgrammingBodies::read(site))
        if (b.body.startsWith(letter))
            return b.body;
    return {};
}

ModemOptions connecting()
{
    ModemOptions modem;
    modem.numbers.insert("5551234", DialOutcome::Connect9600);
    return modem;
}

const QList<QByteArray> kHangUp{"AT", "ATH"};
} // namespace

TEST(StrictCliModemDrop, DuringASendNothingMoreGoesToTheModem)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    const QByteArray event = firstRecord(site, 'E');
    ASSERT_FALSE(event.isEmpty());
    ModemOptions modem = connecting();
    modem.dropAt = event;
    StrictPeer peer(withoutPause(holding(site)), modem);
    const CliRun run = cliOn(app, peer, {u"send"_s, u"--yes"_s, site}, u"5551234"_s);
    peer.stop();
    EXPECT_EQ(run.status, 7) << run.out.toStdString() << run.err.toStdString();
    const QString err = QString(run.err).replace(u"\r\n"_s, u"\n"_s);
    EXPECT_TRUE(err.contains(u"Error sending data to "_s + modelName() +
                             u".\nThe modem line dropped (NO CARRIER) while sending "_s + QString::fromLatin1(event) +
                             u".\n"_s))
        << err.toStdString();
    EXPECT_FALSE(err.contains(u"Refused by the controller"_s)) << err.toStdString();
    const QString log = commLogOf(app);
    EXPECT_TRUE(log.contains(u"\r\nERROR : THE MODEM LINE DROPPED (NO CARRIER) WHILE SENDING: "_s +
                             QString::fromLatin1(event) + u"\r\n"_s))
        << log.toStdString();
    EXPECT_FALSE(log.contains(u"REFUSED"_s)) << log.toStdString();
    const ModemResults results = peer.modem();
    EXPECT_EQ(results.drops, 1);
    EXPECT_EQ(results.afterDrop, kHangUp);
    EXPECT_FALSE(results.callUp);
    EXPECT_EQ(peer.controller().sendsCompleted, 0);
    EXPECT_CLEAN(peer);
}

// In place of the controller's first station record: no ACK or NAK follows,
// and nothing is written to the output file.
TEST(StrictCliModemDrop, DuringAReceiveNothingIsAnswered)
{
    TempAppFolder app;
    const QString site = makeSite(app);
    ModemOptions modem = connecting();
    modem.dropAt = firstRecord(site, 'C');
    StrictPeer peer(withoutPause(holding(site)), modem);
    const QString out = app.file(u"received.mdb"_s);
    const CliRun run = cliOn(app, peer, {u"receive"_s, out}, u"5551234"_s);
    peer.stop();
    EXPECT_EQ(run.status, 7) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(QString(run.err)
                    .replace(u"\r\n"_s, u"\n"_s)
                    .contains(u"Error receiving data\nThe modem line dropped (NO CARRIER) while receiving data.\n"_s))
        << run.err.toStdString();
    EXPECT_TRUE(commLogOf(app).contains(u"\r\nERROR : THE MODEM LINE DROPPED (NO CARRIER) WHILE RECEIVING DATA\r\n"_s))
        << commLogOf(app).toStdString();
    EXPECT_FALSE(QFile::exists(out));
    const ModemResults results = peer.modem();
    EXPECT_EQ(results.drops, 1);
    EXPECT_EQ(results.afterDrop, kHangUp);
    EXPECT_EQ(peer.controller().receivesCompleted, 0);
    EXPECT_CLEAN(peer);
}

// A far end that falls silent in the middle of a Send (the controller stops
// answering; over the modem the call still holds): each attempt of the record
// met silence, and the result says nothing answered, not that the controller
// refused it. The record is tried five times and nothing is sent after it.
class StrictCliSilentFarEnd : public ::testing::TestWithParam<bool> {};

TEST_P(StrictCliSilentFarEnd, NothingAnsweredIsNotARefusal)
{
    const bool overModem = GetParam();
    TempAppFolder app;
    const QString site = makeSite(app);
    const QByteArray event = firstRecord(site, 'E');
    ControllerOptions controller = withoutPause(holding(site));
    controller.silentFrom = event;
    StrictPeer peer(controller, overModem ? std::optional(connecting()) : std::nullopt);
    const CliRun run = cliOn(app, peer, {u"send"_s, u"--yes"_s, site}, overModem ? u"5551234"_s : QString());
    peer.stop();
    EXPECT_EQ(run.status, 4) << run.out.toStdString() << run.err.toStdString();
    const QString err = QString(run.err).replace(u"\r\n"_s, u"\n"_s);
    EXPECT_TRUE(err.contains(u"Error sending data to "_s + modelName() + u".\n"_s)) << err.toStdString();
    EXPECT_TRUE(err.contains(u"\n\nNothing answered (the controller or the line to it fell silent):\n"_s +
                             QString::fromLatin1(event) + u" (log_file.txt)"_s))
        << err.toStdString();
    EXPECT_FALSE(err.contains(u"Refused by the controller"_s)) << err.toStdString();
    EXPECT_FALSE(err.contains(u"NO CARRIER"_s)) << err.toStdString();
    const QString log = commLogOf(app);
    EXPECT_TRUE(log.contains(u"\r\nERROR : NOTHING ANSWERED THE RECORD: "_s + QString::fromLatin1(event) + u"\r\n"_s))
        << log.toStdString();
    EXPECT_FALSE(log.contains(u"REFUSED"_s)) << log.toStdString();
    const QByteArray frame = WireFrame::frame(event).chopped(1); // as the controller kept it, without its CR
    EXPECT_EQ(peer.controller().unanswered, QList<QByteArray>(5, frame));
    if (overModem) {
        EXPECT_EQ(peer.modem().hangUps, 1);
        EXPECT_FALSE(peer.modem().callUp);
    }
    EXPECT_CLEAN(peer);
}

INSTANTIATE_TEST_SUITE_P(Links, StrictCliSilentFarEnd, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "OverTheModem" : "DirectCable"; });
