// The peer itself: its checksum and encoders against the protocol's examples,
// and each kind of fault it exists to catch, played by a scripted tool.
#include "StrictSupport.h"

#include <QRegularExpression>
#include <QThread>

#include <functional>

using namespace Qt::StringLiterals;

TEST(StrictPeerWire, ChecksumsAreTheProtocolsExamples)
{
    // The expected sums match the body's bytes added up and written as three upper-case hex
    // digits: for X0, 0x58 + 0x30 = 0x88, and for W11, 0x57 + 0x31 + 0x31 = 0xB9.
    const QList<std::pair<QByteArray, QByteArray>> cases{
        {"H", "048"}, {"A", "041"}, {"Z", "05A"}, {"X0", "088"}, {"W11", "0B9"}};
    for (const auto &[body, sum] : cases)
        EXPECT_EQ(WireFrame::checksum(body), sum) << body.constData();
    EXPECT_EQ(WireFrame::frame("H"), QByteArray("H048\r"));
    EXPECT_TRUE(WireFrame::parse("X0088").problem.isEmpty());
    EXPECT_FALSE(WireFrame::parse("X0089").problem.isEmpty());
    EXPECT_FALSE(WireFrame::parse("X00880").problem.isEmpty()); // X with three characters
    // Here the digits are right but one is lower case, so the same sum must still be refused.
    EXPECT_FALSE(WireFrame::parse("Z05a").problem.isEmpty());
    // X09 is not among the examples above, so this checks that any body framed with its own
    // checksum passes wellFormed.
    EXPECT_TRUE(WireFrame::wellFormed("X09" + WireFrame::checksum("X09")));
}

TEST(StrictPeerWire, EncodersGiveTheProtocolsExampleBodies)
{
    TempAppFolder app;
    // The file is copied under its own name so the edits below leave the template alone.
    const QString file = app.copyTemplate(u"DEFAULT"_s, u"examples.mdb"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"examples"_s);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const char *sql : {"UPDATE Clid SET archnum = '123', clid_string = NULL WHERE clid_station = 7",
                                "UPDATE DipSwitch SET QueueTone = 0, DialTone = 0, HfAlertTone = 0, PageAlertTone = 0, "
                                "RingbackTone = 0, PrivacyTone = 0, RingPattern = 1",
                                "UPDATE Bgm SET PageGroup1 = 1", "UPDATE ClassService SET Service = 2",
                                "INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1, PageGroup16) "
                                "VALUES (3, '07:45', 2, 5, 1, 1)",
                                "UPDATE SchedDays SET Monday = 1 WHERE Schedule IN (2, 5)",
                                "UPDATE ClockDef SET ClockA = 7, ClockB = 12"})
            EXPECT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(sql))) << sql;
        // The connection is closed inside the block so that the QSqlDatabase handle is gone before
        // removeDatabase; otherwise Qt reports that the connection is still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(u"examples"_s);

    // bodiesOf puts a read error as the last line, so a failed read shows up in the messages below
    // instead of passing silently.
    const QStringList bodies = bodiesOf(file);
    for (const QString &expected :
         {u"C07123"_s + QString(16, u' '), u"D1111111111111101"_s, u"M0111111111111111"_s, u"P2222111111111111"_s,
          u"E307:452051000000000000001"_s, u"W10"_s, u"W25"_s, u"I0007120"_s, u"X0"_s, u"A"_s})
        EXPECT_TRUE(bodies.contains(expected)) << expected.toStdString() << "\n" << bodies.join(u'\n').toStdString();
    // X first, A last, and the seven weekdays between the page groups and the stations.
    EXPECT_EQ(bodies.first(), u"X0"_s);
    EXPECT_EQ(bodies.last(), u"A"_s);
    // The first C01 body comes seven places after W10, so exactly seven weekday bodies, starting
    // with W10, come before the stations.
    EXPECT_EQ(bodies.indexOf(u"W10"_s) + 7, bodies.indexOf(QRegularExpression(u"C01.*"_s)));
    // The total is 116 bodies. Adding or dropping any record in the file's layout changes it.
    EXPECT_EQ(bodies.size(), 1 + 1 + 4 + 7 + 96 + 7);
}

// Each fault a tool could make, played on the wire, and what the peer says.
struct PlayedFault {
    // Used as the gtest parameter name, so it must be a valid identifier with no spaces.
    const char *name;
    // Plays the whole fault on an open tool. The test then reads any reply itself.
    std::function<void(ScriptedTool &)> play;
    // Only a substring of the first violation the peer reports needs to match.
    QString violation;
};

// An empty fixture, so that each PlayedFault runs as its own named test.
class StrictPeerCatches : public ::testing::TestWithParam<PlayedFault> {};

TEST_P(StrictPeerCatches, TheFault)
{
    TempAppFolder app;
    // The controller holds the template's programming and expects exactly that in a Send.
    ControllerOptions options = holding(app.copyTemplate(u"DEFAULT"_s, u"d.mdb"_s));
    StrictPeer peer(options);
    {
        ScriptedTool tool(peer.device());
        ASSERT_TRUE(tool.isOpen());
        GetParam().play(tool);
        // Gives the peer 300 ms to answer before the tool closes. The block then ends, closing the
        // tool's descriptor before stop.
        tool.read(300);
    }
    peer.stop();
    const QStringList found = peer.violations();
    ASSERT_FALSE(found.isEmpty()) << peer.report();
    // Only the first violation is checked, because one fault can lead to more complaints after it.
    EXPECT_TRUE(found.first().contains(GetParam().violation)) << peer.report();
}

namespace {
// Runs the revisions exchange (H, its reply, then an ACK) and waits pauseMs before the caller's
// next frame.
void revisionsThenPause(ScriptedTool &tool, int pauseMs)
{
    tool.frame("H");
    tool.read();
    tool.write(QByteArray(1, WireFrame::Ack));
    QThread::msleep(pauseMs);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Faults, StrictPeerCatches,
    ::testing::Values(
        PlayedFault{"ReplyNotAcknowledged",
                    [](ScriptedTool &t) {
                        // The reply to Z is read but never ACKed, so Q arrives while that reply is
                        // still waiting.
                        t.frame("Z");
                        t.read();
                        t.frame("Q");
                    },
                    u"the reply U11 was not acknowledged before the tool's next frame Q051"_s},
        PlayedFault{"WrongChecksum", [](ScriptedTool &t) { t.write("Z05B\r"_ba + '\0'); }, u"checksum 05B is wrong"_s},
        PlayedFault{"LowerCaseChecksum", [](ScriptedTool &t) { t.write("Z05a\r"_ba + '\0'); },
                    u"is not three upper-case hex digits"_s},
        PlayedFault{"NoNulAfterTheFrame",
                    [](ScriptedTool &t) {
                        // Framed correctly but with no trailing NUL; the reply is still read and
                        // ACKed so that nothing else goes wrong.
                        t.write("Z05A\r");
                        t.read();
                        t.write(QByteArray(1, WireFrame::Ack));
                    },
                    u"frame Z05A was not followed by a NUL"_s},
        PlayedFault{"WrongLength", [](ScriptedTool &t) { t.frame("T1200001301"); },
                    u"body of 11 characters where type T has 13"_s},
        PlayedFault{"SendWithoutRevisions", [](ScriptedTool &t) { t.frame("S"); },
                    u"S came with no revision exchange"_s},
        PlayedFault{"ReceiveWithoutThePause",
                    [](ScriptedTool &t) {
                        // 100 ms is under the one-second pause a transfer needs after the
                        // revisions are acknowledged.
                        revisionsThenPause(t, 100);
                        t.frame("R");
                    },
                    u"after the revisions reply was acknowledged; a transfer starts only after a pause"_s},
        PlayedFault{"SendOfOtherData",
                    [](ScriptedTool &t) {
                        // 1100 ms clears the pause, so the fault lies only in the data: the
                        // controller expects X0 as record 1.
                        revisionsThenPause(t, 1100);
                        t.frame("S");
                        t.read();
                        t.frame("X1");
                    },
                    u"Send record 1 of 115 (configuration) differs: expected \"X0\", the tool sent \"X1\""_s},
        PlayedFault{"NakOfAValidReply",
                    [](ScriptedTool &t) {
                        t.frame("Q");
                        t.read();
                        // A good reply is NAKed; the resend is then read and ACKed, so the NAK is
                        // the only fault.
                        t.write(QByteArray(1, WireFrame::Nak));
                        t.read();
                        t.write(QByteArray(1, WireFrame::Ack));
                    },
                    u"the tool NAKed the reply T100000123105, a valid message"_s},
        PlayedFault{"ImpossibleTimeSet", [](ScriptedTool &t) { t.frame("T240000010106"); },
                    u"the tool set the impossible date and time T240000010106"_s}),
    [](const ::testing::TestParamInfo<PlayedFault> &info) { return std::string(info.param.name); });

// A modem given a protocol frame before any call, then AT&F in a live call.
TEST(StrictPeerModem, CatchesFramesInCommandModeAndResetsInACall)
{
    ModemOptions modem;
    modem.numbers.insert("1", DialOutcome::Connect9600);
    // The sleep of 300 ms before "+++" is longer than this guard, so that escape counts.
    modem.guardMs = 200;
    modem.connectDelayMs = 50;
    StrictPeer peer(ControllerOptions{}, modem);
    {
        ScriptedTool tool(peer.device());
        tool.frame("H");
        tool.read();
        tool.write("ATDT1\r");
        // The longer quiet time lets the 50 ms connect delay pass before the read stops.
        EXPECT_TRUE(tool.read(1000, 400).contains("CONNECT 9600"));
        // This gives silence before "+++", longer than the 200 ms guard.
        QThread::msleep(300);
        tool.write("+++");
        EXPECT_TRUE(tool.read().contains("OK"));
        // Sent in command mode after the escape, but with the call still up, which is the second
        // violation.
        tool.write("AT&F\r");
        tool.read();
        // ATH ends the call, giving one hang-up and leaving callUp false.
        tool.write("ATH\r");
        EXPECT_TRUE(tool.read().contains("OK"));
    }
    peer.stop();
    const QStringList found = peer.violations();
    ASSERT_EQ(found.size(), 2) << peer.report();
    EXPECT_EQ(found[0], u"protocol frame H048 sent to the modem in command mode (no call)"_s);
    EXPECT_EQ(found[1], u"AT&F sent into a live call"_s);
    EXPECT_FALSE(peer.modem().callUp);
    EXPECT_EQ(peer.modem().hangUps, 1);
    EXPECT_EQ(peer.modem().escapes, 1);
}

// The line drops under the tool's frame: the modem reports NO CARRIER, and
// the same frame written again reaches it in command mode.
TEST(StrictPeerModem, CatchesAFrameWrittenAfterTheLineDropped)
{
    ModemOptions modem;
    modem.numbers.insert("1", DialOutcome::Connect9600);
    modem.connectDelayMs = 50;
    // The carrier drops as the H frame arrives, so this frame never reaches the controller whole.
    modem.dropAt = "H";
    StrictPeer peer(ControllerOptions{}, modem);
    {
        ScriptedTool tool(peer.device());
        tool.write("ATDT1\r");
        EXPECT_TRUE(tool.read(1000, 400).contains("CONNECT 9600"));
        tool.frame("H");
        EXPECT_TRUE(tool.read().startsWith("\r\nNO CARRIER\r\n"));
        // With the call gone, this second H goes to the modem in command mode, which is the one
        // violation.
        tool.frame("H");
        tool.read();
    }
    peer.stop();
    EXPECT_EQ(peer.violations(), QStringList{u"protocol frame H048 sent to the modem after the line dropped (NO "
                                             "CARRIER), in command mode (no call)"_s})
        << peer.report();
    EXPECT_EQ(peer.modem().drops, 1);
    EXPECT_EQ(peer.modem().afterDrop, QList<QByteArray>{"H048"});
    EXPECT_FALSE(peer.modem().callUp);
    EXPECT_EQ(peer.controller().requests, QList<QByteArray>{}); // the controller never got the H whole
    // The drop reaches the controller side as well, once.
    EXPECT_EQ(peer.controller().linesDropped, 1);
}

// "+++" written straight after data is data, not an escape.
TEST(StrictPeerModem, CatchesAnEscapeWithoutItsGuardTime)
{
    ModemOptions modem;
    modem.numbers.insert("1", DialOutcome::Connect9600);
    modem.guardMs = 200;
    modem.connectDelayMs = 50;
    // The test leaves the call up on purpose, so an unended call must not be reported.
    modem.callMustEnd = false;
    StrictPeer peer(ControllerOptions{}, modem);
    {
        ScriptedTool tool(peer.device());
        tool.write("ATDT1\r");
        EXPECT_TRUE(tool.read(1000, 400).contains("CONNECT 9600"));
        // "+++" follows "AT\r" with no silence between them, so the modem treats it as data.
        tool.write("AT\r+++");
        // Waits well past the 200 ms guard, in case the modem wrongly took the escape late.
        tool.read(600);
    }
    peer.stop();
    EXPECT_EQ(peer.violations(),
              QStringList{u"\"+++\" came without the guard time of silence before it: no escape, the modem stays in "
                          "data mode"_s})
        << peer.report();
    EXPECT_EQ(peer.modem().escapes, 0);
}
