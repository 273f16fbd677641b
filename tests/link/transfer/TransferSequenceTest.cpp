/*
 * Drives the Send and Receive menu actions of TransferCommands through the fixture's simulator.
 * Each test checks what the user and the logs see: prompts, progress percentages, frames on the
 * port, the exceptions text, the communications log and the working database afterwards. Faults
 * come either from sim.faults() or from a replaced port responder that answers a chosen record
 * itself. Parameterised suites cover records whose refusal does not end a send, the three ways a
 * record can go unacknowledged, and damaged working files. ReceiveSequence tests mostly send a
 * full programming first, so the simulator holds known content to receive back.
 */
#include "TransferFixture.h"

#include "DamagedFiles.h"
#include "config/FileLifecycle.h"
#include "link/LinkFrame.h"
#include "link/Revisions.h"
#include "link/check/ConnectionAdvice.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Exact prompt texts. messages() is compared to them whole, so any change in wording fails these
// tests.
const QString kSendFailed = QStringLiteral("Error sending data to Linnet.");
const QString kSendDone = QStringLiteral("Send data completed successfully.");
// Tables compared row by row after a receive. Event is left out because events come back in the
// controller's order and are compared by schedule and time instead.
const QStringList kTables = {QStringLiteral("SchedDays"),    QStringLiteral("Clid"),      QStringLiteral("PageGroup"),
                             QStringLiteral("ClassService"), QStringLiteral("DipSwitch"), QStringLiteral("Bgm"),
                             QStringLiteral("EmergencyPG"),  QStringLiteral("TonesPG"),   QStringLiteral("Config"),
                             QStringLiteral("ClockDef")};
} // namespace

// Adds nothing to the fixture; it only groups the send tests under one name.
class SendSequence : public TransferFixture {};

TEST_F(SendSequence, AFullSendShowsEveryProgressValueInOrder)
{
    // Three events on schedule 2 at 00:15, 01:15 and 02:15.
    for (int e = 0; e < 3; ++e)
        work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup1) VALUES (2, '0%1:15', 1)").arg(e));
    commands.mnuSend_Click();

    EXPECT_EQ(messages(), QStringList{kSendDone});
    // Fixed steps up to 30, every value from 31 to 62, then fixed steps to 100. distinctPercents
    // collapses repeats, so each value must appear once and in this order.
    QList<int> expected{1, 3, 10, 20, 30};
    for (int p = 31; p <= 62; ++p)
        expected << p;
    expected << 75 << 80 << 90 << 98 << 100;
    EXPECT_EQ(screen.distinctPercents(), expected);
    EXPECT_EQ(screen.shown.last(), QStringLiteral("Finished||100"));
    EXPECT_EQ(host.saveOpenForms, QStringList{QStringLiteral("Send Data")});
    EXPECT_EQ(host.menus, (QStringList{QStringLiteral("disable"), QStringLiteral("enable")}));

    const QStringList sent = framesSent();
    QStringList letters;
    // Neighbouring bodies of the same type collapse into one letter, which gives the order of
    // record types sent.
    for (const QString &body : sent)
        if (letters.isEmpty() || letters.last() != body.left(1))
            letters << body.left(1);
    EXPECT_EQ(letters.join(QString()), QStringLiteral("HSXEGWCDMNKIPA"));
    // A sound controller gets the bare S body exactly once.
    EXPECT_EQ(sent.count(QStringLiteral("S")), 1);
    EXPECT_TRUE(screen.exceptions.isEmpty());
    EXPECT_TRUE(programming.problems().isEmpty()) << programming.problems().join(u'\n').toStdString();
}

TEST_F(SendSequence, ASilentControllerIsTriedFiveTimesWithoutTheRevisionQuestion)
{
    // With no answers at all, the S body is sent five times and the revision question is never
    // asked.
    sim.faults().silent = true;
    commands.mnuSend_Click();
    EXPECT_EQ(comm.revisions().LinkStatusText, QStringLiteral("** Not Communicating **"));
    // The failure says where to look next.
    EXPECT_EQ(messages(), QStringList{kSendFailed + QStringLiteral("\r\n") + ConnectionAdvice::inTheTool()});
    // Exactly five tries of S, no more.
    EXPECT_EQ(framesSent().count(QStringLiteral("S")), 5);
    EXPECT_FALSE(commands.succeeded());
}

TEST_F(SendSequence, FiveNaksToTheRevisionRequestAskWhetherToContinue)
{
    // Five NAKs to the H record use up its tries. The send warning comes up instead of a failure
    // message.
    sim.faults().naks['H'] = 5;
    commands.mnuSend_Click(); // the scripted answer is No
    EXPECT_EQ(messages(), QStringList{SendWarningText(QStringLiteral("Linnet"))});
    // Answering No ends the send before the S body.
    EXPECT_FALSE(framesSent().contains(QStringLiteral("S")));
    EXPECT_EQ(screen.events.last(), QStringLiteral("close"));

    app.prompter().clear();
    // The fault is set again before the second click, which answers Yes and must complete the
    // send.
    sim.faults().naks['H'] = 5;
    app.prompter().answer(Prompter::AnswerYes);
    commands.mnuSend_Click();
    EXPECT_EQ(messages().last(), kSendDone);
}

TEST_F(SendSequence, AnEventRefusedFiveTimesEndsTheSendAfterTheEvents)
{
    // Two events, so that the send could move on to a second event after the first is refused.
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup1) VALUES (1, '08:00', 1)"));
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup1) VALUES (1, '09:00', 1)"));
    sim.faults().naks['E'] = 5;
    commands.mnuSend_Click();
    const QStringList sent = framesSent();
    // The first event's body is sent five times. The next check shows that nothing of another type
    // follows.
    EXPECT_EQ(sent.count(QStringLiteral("E108:001011000000000000000")), 5);
    EXPECT_EQ(sent.last().left(1), QStringLiteral("E"));
    EXPECT_EQ(messages(), QStringList{kSendFailed});
}

// Records whose refusal does not stop the sequence: the rest is still sent,
// but the send is a failure that names the refused record.
struct RefusedRecord {
    // Letter of the record type that the simulator NAKs five times.
    char type;
    const char *laterTypes; // records still sent after the refused one
};
// Names each case in gtest output by its refused letter.
void PrintTo(const RefusedRecord &c, std::ostream *os)
{
    *os << c.type << " refused";
}
class RefusedRecordSend : public TransferFixture, public ::testing::WithParamInterface<RefusedRecord> {};

TEST_P(RefusedRecordSend, GoesOnButEndsInTheErrorNamingTheRecord)
{
    const RefusedRecord c = GetParam();
    sim.faults().naks[c.type] = 5;
    commands.mnuSend_Click();

    const QStringList sent = framesSent();
    QString refused;
    // Keeps the last body of the refused type. With five NAKs it is the one that was repeated.
    for (const QString &body : sent)
        if (body.startsWith(QLatin1Char(c.type)))
            refused = body;
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(sent.count(refused), 5);
    // Each later letter must appear somewhere among the sent bodies. This shows the sequence went
    // on, without checking the order.
    for (const char *t = c.laterTypes; *t; ++t)
        EXPECT_TRUE(
            std::any_of(sent.begin(), sent.end(), [t](const QString &b) { return b.startsWith(QLatin1Char(*t)); }))
            << "no " << *t << " after the refused " << c.type;
    EXPECT_EQ(messages(), QStringList{kSendFailed});
    EXPECT_FALSE(commands.succeeded());
    ASSERT_EQ(screen.exceptions.size(), 1);
    // The exceptions text lists the refused body under its heading, and the log carries a matching
    // ERROR line.
    EXPECT_TRUE(screen.exceptions.first().contains(QStringLiteral("Refused by the controller:\r\n") + refused))
        << screen.exceptions.first().toStdString();
    EXPECT_TRUE(commLog().contains(QStringLiteral("ERROR : RECORD REFUSED BY THE CONTROLLER: ") + refused));
}

// Each type with the types still sent after it. A is last, so nothing is expected after it.
INSTANTIATE_TEST_SUITE_P(Records, RefusedRecordSend,
                         ::testing::Values(RefusedRecord{'N', "KIPA"}, RefusedRecord{'K', "IPA"},
                                           RefusedRecord{'I', "PA"}, RefusedRecord{'A', ""}),
                         [](const auto &info) { return std::string("Type") + info.param.type; });

// A record that is not acknowledged is listed by what happened to it: the
// controller is said to refuse it only when it answered every attempt with NAK.
struct UnacknowledgedCase {
    // Case name, used in gtest output and in the instantiated test names.
    const char *name;
    // Answers given to the K record's tries in order. Tries beyond the list get an empty answer.
    QList<QByteArray> answers; // to the five transmissions of the K record
    QString heading;           // its list in the exceptions message
    QString logLine;           // before the body in log_file.txt
};
void PrintTo(const UnacknowledgedCase &c, std::ostream *os)
{
    *os << c.name;
}
// Headings of the exceptions text. A case passes only if its own heading appears and neither of
// the other two does.
const QString kRefusedHeading = QStringLiteral("Refused by the controller");
const QString kNothingAnsweredHeading =
    QStringLiteral("Nothing answered (the controller or the line to it fell silent)");
const QString kNotAcknowledgedHeading = QStringLiteral("Not acknowledged by the controller");

class UnacknowledgedRecord : public TransferFixture, public ::testing::WithParamInterface<UnacknowledgedCase> {};

TEST_P(UnacknowledgedRecord, IsListedByWhatHappenedToIt)
{
    const UnacknowledgedCase &c = GetParam();
    // Counts writes of K only. value() past the list's end gives an empty QByteArray, which the
    // Silence case shows is taken as no reply.
    qsizetype attempt = 0;
    // The simulator still sees every write and stays in step, but for a K write the scripted
    // answer replaces its reply.
    port.setResponder([this, &c, &attempt](const QByteArray &written) {
        sim.receive(written.constData(), std::size_t(written.size()), clock.now());
        const QByteArray simAnswer = sim.takeDue(clock.now());
        return written.startsWith('K') ? c.answers.value(attempt++) : simAnswer;
    });
    commands.mnuSend_Click();

    const QStringList sent = framesSent();
    const auto k = std::find_if(sent.begin(), sent.end(), [](const QString &b) { return b.startsWith(u'K'); });
    ASSERT_NE(k, sent.end());
    const QString record = *k;
    EXPECT_EQ(sent.count(record), 5);
    // The last body sent is the bare A, so the send went on past the unacknowledged K record.
    EXPECT_EQ(sent.last(), QStringLiteral("A")); // a K record does not stop the send
    EXPECT_EQ(messages(), QStringList{kSendFailed});
    ASSERT_EQ(screen.exceptions.size(), 1);
    const QString &shown = screen.exceptions.first();
    EXPECT_TRUE(shown.contains(c.heading + QStringLiteral(":\r\n") + record)) << shown.toStdString();
    // Only the case's own heading may appear, so the three categories never overlap in one
    // message.
    for (const QString &other : {kRefusedHeading, kNothingAnsweredHeading, kNotAcknowledgedHeading}) {
        if (other != c.heading) {
            EXPECT_FALSE(shown.contains(other)) << shown.toStdString();
        }
    }
    EXPECT_TRUE(commLog().contains(c.logLine + record)) << commLog().join(u'\n').toStdString();
    // Exactly one ERROR line in the log: the one for the K record.
    EXPECT_EQ(commLog().filter(QStringLiteral("ERROR")).size(), 1);
}

// A single NAK byte as the whole answer to a try.
const QByteArray kNakAnswer(1, LinkFrame::kNak);
// Five NAKs count as refused, no answer at all counts as silence, and three NAKs followed by two
// silent tries count as neither, so they are listed as not acknowledged.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnacknowledgedRecord,
    ::testing::Values(UnacknowledgedCase{"FiveNaks",
                                         {kNakAnswer, kNakAnswer, kNakAnswer, kNakAnswer, kNakAnswer},
                                         kRefusedHeading,
                                         QStringLiteral("ERROR : RECORD REFUSED BY THE CONTROLLER: ")},
                      UnacknowledgedCase{"Silence",
                                         {},
                                         kNothingAnsweredHeading,
                                         QStringLiteral("ERROR : NOTHING ANSWERED THE RECORD: ")},
                      UnacknowledgedCase{"NaksThenSilence",
                                         {kNakAnswer, kNakAnswer, kNakAnswer},
                                         kNotAcknowledgedHeading,
                                         QStringLiteral("ERROR : RECORD NOT ACKNOWLEDGED BY THE CONTROLLER: ")}),
    [](const auto &info) { return std::string(info.param.name); });

// Over a modem whose line drops: the transfer stops at once with nothing more
// written to the modem (its command mode would take a frame for a command),
// the modem is hung up before the failure is shown, and the failure says the
// line dropped, never that the controller refused anything.
class ModemLineDrop : public TransferFixture {
protected:
    // Own hooks for the modem tests. lineDropped records how many messages had been shown at each
    // hang-up, so a recorded 0 shows the hang-up came before the failure message.
    ModemLineDrop()
    {
        hooks.host = &host;
        hooks.pause = [](int) {};
        hooks.lineDropped = [this] { hangUps << messages().size(); };
    }
    // The modem says NO CARRIER instead of passing on what drop() picks:
    // a frame of the tool's, or the controller's answer to it.
    void dropWhen(std::function<bool(const QByteArray &written, const QByteArray &answer)> drop)
    {
        // The simulator still receives every write. Only the answer handed back to the port is
        // swapped for NO CARRIER when drop() says so.
        port.setResponder([this, drop = std::move(drop)](const QByteArray &written) {
            sim.receive(written.constData(), std::size_t(written.size()), clock.now());
            const QByteArray answer = sim.takeDue(clock.now());
            return drop(written, answer) ? QByteArray("\r\nNO CARRIER\r\n") : answer;
        });
        // The port as the dial opened it.
        ASSERT_TRUE(comm.Init_Comm(SerialPort::HandshakeRtsCts));
    }

    TransferCommands::Hooks hooks;
    QList<qsizetype> hangUps; // the messages shown before each hang-up
};

TEST_F(ModemLineDrop, DuringASendStopsAtTheRecordAndIsHungUp)
{
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup1) VALUES (1, '08:00', 1)"));
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup1) VALUES (1, '09:00', 1)"));
    // Drops the line on the first event frame written.
    dropWhen([](const QByteArray &written, const QByteArray &) { return written.startsWith('E'); });
    // A separate TransferCommands built with the modem hooks, used in place of the fixture's
    // commands.
    TransferCommands send(app.context(), engine, screen, hooks);
    send.mnuSend_Click();

    const QStringList sent = framesSent();
    const QString record = sent.last();
    EXPECT_TRUE(record.startsWith(u'E'));
    // The event body is sent once: after NO CARRIER nothing is retried.
    EXPECT_EQ(sent.count(record), 1);
    EXPECT_EQ(hangUps, QList<qsizetype>{0});
    EXPECT_EQ(messages(),
              QStringList{kSendFailed + QStringLiteral("\r\nThe modem line dropped (NO CARRIER) while sending ") +
                          record + QStringLiteral(".")});
    EXPECT_EQ(commLog().filter(QStringLiteral("ERROR")),
              QStringList{QStringLiteral("ERROR : THE MODEM LINE DROPPED (NO CARRIER) WHILE SENDING: ") + record});
    // value(0) is empty when no exceptions window was shown, so this holds whether or not one
    // appeared.
    EXPECT_FALSE(screen.exceptions.value(0).contains(kRefusedHeading));
    EXPECT_FALSE(send.succeeded());

    // Until a new call, no frame at all goes to the modem.
    const qsizetype written = port.writes().size();
    // The second click on the same commands object must write nothing and report that no record
    // was sent.
    app.prompter().clear();
    send.mnuSend_Click();
    EXPECT_EQ(port.writes().size(), written);
    EXPECT_EQ(messages(),
              QStringList{kSendFailed + QStringLiteral("\r\nThe modem line dropped (NO CARRIER) at the start "
                                                       "of the send: no record was sent.")});
}

TEST_F(ModemLineDrop, DuringAReceiveAnswersNothingMoreAndIsHungUp)
{
    // The line drops in place of the controller's first station record.
    dropWhen([](const QByteArray &, const QByteArray &answer) {
        // The first station record may arrive alone or right after an ACK, so both forms trigger
        // the drop.
        return answer.startsWith('C') || answer.startsWith(QByteArray(1, LinkFrame::kAck) + 'C');
    });
    TransferCommands receive(app.context(), engine, screen, hooks);
    receive.mnuRx_Click();

    // The last write is checked, so any NAK written after the drop would fail the test.
    const QByteArray lastWrite = port.writes().last();
    EXPECT_EQ(lastWrite, QByteArray(1, LinkFrame::kAck)); // the ACK of the record before: no NAK after the drop
    EXPECT_EQ(hangUps, QList<qsizetype>{0});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error receiving data\r\nThe modem line dropped (NO CARRIER) "
                                                     "while receiving data.")});
    EXPECT_EQ(commLog().filter(QStringLiteral("ERROR")),
              QStringList{QStringLiteral("ERROR : THE MODEM LINE DROPPED (NO CARRIER) WHILE RECEIVING DATA")});
    EXPECT_FALSE(receive.succeeded());
}

TEST_F(SendSequence, ADeviceThatGoesAwayIsNamedInTheFailureAndTheLog)
{
    // Closes the port when the first station body is written. The simulator still gets the write,
    // so only the port's state changes.
    port.setResponder([this](const QByteArray &written) {
        if (written.startsWith('C'))
            port.close(); // unplugged while the stations go out
        sim.receive(written.constData(), std::size_t(written.size()), clock.now());
        return sim.takeDue(clock.now());
    });
    commands.mnuSend_Click();

    ASSERT_EQ(messages().size(), 1);
    // The failure names the device by its path as reported by the port.
    EXPECT_EQ(messages().first(), kSendFailed + QStringLiteral("\r\nThe serial device ") + port.device() +
                                      QStringLiteral(" went away (unplugged or switched off?)."));
    EXPECT_TRUE(
        commLog().contains(QStringLiteral("ERROR : the device ") + port.device() + QStringLiteral(" went away")));
    EXPECT_FALSE(commands.succeeded());
}

TEST_F(SendSequence, CancellingTheOpenEditorsSendsNothing)
{
    state.CurrentFileName.clear(); // nothing open and no File > Open to run
    commands.mnuSend_Click();
    // No write and no log file: the send stops before anything reaches the port or the log.
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_FALSE(QFile::exists(app.context().paths.CommLogPath()));
    // Menus end enabled even though nothing was sent.
    EXPECT_EQ(host.menus.last(), QStringLiteral("enable"));
}

class SendOfADamagedFile : public TransferFixture, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SendOfADamagedFile, IsRefusedWithTheNamedCellAndNothingReachesThePort)
{
    // Damages the working copy as the parameter describes, before the send looks at it.
    damage(app.context().paths.TempDbPath(), GetParam());
    commands.mnuSend_Click();
    // Exactly one prompt. One of its CRLF-separated lines must equal the case's refusal text.
    ASSERT_EQ(app.prompter().asked().size(), 1);
    const ScriptedPrompter::Prompt &refusal = app.prompter().asked().first();
    EXPECT_TRUE(refusal.text.split(QStringLiteral("\r\n")).contains(GetParam().refusal)) << refusal.text.toStdString();
    EXPECT_EQ(refusal.icon, Prompter::Exclamation);
    EXPECT_EQ(refusal.title, QStringLiteral("Linnet Programming Tool"));
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_FALSE(QFile::exists(app.context().paths.CommLogPath()));
    // Menus are disabled and enabled again, and the progress window is closed, even though the
    // send was refused before any write.
    EXPECT_EQ(host.menus, (QStringList{QStringLiteral("disable"), QStringLiteral("enable")}));
    EXPECT_EQ(screen.events.last(), QStringLiteral("close"));
    // refused() is set and succeeded() is clear, so a refused file is told apart from a failed
    // link.
    EXPECT_TRUE(commands.refused());
    EXPECT_FALSE(commands.succeeded());
}

INSTANTIATE_TEST_SUITE_P(Files, SendOfADamagedFile, ::testing::ValuesIn(damagedFiles()),
                         [](const auto &info) { return std::string(info.param.name); });

class ReceiveSequence : public TransferFixture {
protected:
    // A programming with every board, stations, events and options, sent to the
    // controller; the working database is then what was sent.
    void sendFullProgramming()
    {
        // The file and state both say three boards, so the full station range is sent.
        work(QStringLiteral("UPDATE Config SET System_Config = 3"));
        state.ExpansionBoards = 3;
        // Twelve events, with the schedule cycling 1 to 6 and hours running 10 to 21: e = 0 gives
        // (1, '10:30', 1, 5, ..., 0) and e = 11 gives (6, '21:30', 4, 16, ..., 1).
        for (int e = 0; e < 12; ++e)
            work(QStringLiteral("INSERT INTO Event VALUES (%1, '%2:30', %3, %4, 1,0,1,0, 0,0,0,0, 0,1,0,0, 0,0,0,%5)")
                     .arg(1 + e % 6)
                     .arg(10 + e)
                     .arg(1 + e % 4)
                     .arg(5 + e)
                     .arg(e % 2));
        // Station 5 gets archnum '0055' and "Station 5" padded to fifteen. Station 96 gives 1056,
        // and substr keeps its last four digits.
        work(QStringLiteral("UPDATE Clid SET archnum = substr('0000' || (clid_station * 11), -4, 4), "
                            "clid_string = substr('Station ' || clid_station || '        ', 1, 15)"));
        work(QStringLiteral("UPDATE SchedDays SET Monday = (Schedule = 3), Saturday = (Schedule = 6)"));
        work(QStringLiteral("UPDATE PageGroup SET PageGroup9 = 1, PageGroup2 = (DialCode = 1)"));
        // Service becomes Group modulo 3. Group is quoted because it is an SQL keyword.
        work(QStringLiteral("UPDATE ClassService SET Service = (\"Group\" % 3)"));
        work(QStringLiteral("UPDATE DipSwitch SET LowStn21 = 1, RingPattern = 1, ExtToneSource = 1"));
        work(QStringLiteral("UPDATE Bgm SET PageGroup3 = 1, PageGroup16 = 1"));
        work(QStringLiteral("UPDATE TonesPG SET PageGroup5 = 0"));
        work(QStringLiteral("UPDATE ClockDef SET ClockEnabled = 1, ClockA = 3, ClockB = 8, Direction = 1"));
        commands.mnuSend_Click();
        ASSERT_EQ(messages(), QStringList{kSendDone});
        // sent keeps a copy of what was sent, for comparing the received copy with it later.
        sent = app.file(QStringLiteral("sent.mdb"));
        ASSERT_TRUE(QFile::copy(app.context().paths.TempDbPath(), sent));
        // Prompts and screen records are reset, so the receive that follows is checked on its own.
        app.prompter().clear();
        screen = RecordingScreen();
    }
    QString sent;
};

TEST_F(ReceiveSequence, WhatWasSentComesBackIntoAnUntitledConfiguration)
{
    sendFullProgramming();
    // Events are emptied from the working copy, so any events present afterwards came from the
    // receive.
    work(QStringLiteral("DELETE FROM Event"));
    commands.mnuRx_Click();

    EXPECT_EQ(messages(), QStringList{QStringLiteral("Receive Data completed successfully.")});
    const QString working = app.context().paths.TempDbPath();
    for (const QString &table : kTables)
        EXPECT_EQ(rows(working, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")),
                  rows(sent, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")))
            << table.toStdString();
    EXPECT_EQ(rows(working, QStringLiteral("SELECT * FROM Event ORDER BY Schedule, StartTime")),
              rows(sent, QStringLiteral("SELECT * FROM Event ORDER BY Schedule, StartTime")));
    EXPECT_EQ(state.TotalEvents, 12);
    EXPECT_EQ(state.ExpansionBoards, 3);
    EXPECT_TRUE(state.ClockBoard);
    EXPECT_EQ(state.CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(host.caption(), QStringLiteral("Linnet Programming Tool - Untitled"));
    EXPECT_EQ(host.switchBoard, 1);
    EXPECT_EQ(updateData, 0); // the controller is 2.00

    // 96 stations move the progress from 50 to 82, one step per three stations.
    QList<int> clid;
    // Lines are label|text|percent, so section 2 is the percent shown for each station.
    for (const QString &line : screen.shown)
        if (line.startsWith(QStringLiteral("Receiving data...|CLID|")))
            clid << line.section(u'|', 2).toInt();
    ASSERT_EQ(clid.size(), 96);
    EXPECT_EQ(clid.first(), 50);
    EXPECT_EQ(clid.last(), 82);
    EXPECT_EQ(screen.percents.last(), 100);
}

TEST_F(ReceiveSequence, BoardsTheReceivedConfigurationLacksAreCleared)
{
    // The controller holds page groups beyond its one expansion board.
    work(QStringLiteral("UPDATE Config SET System_Config = 1"));
    // State matches the file's single expansion board before the send.
    state.ExpansionBoards = 1;
    // The 08:00 event on PageGroup12 is expected gone after the receive; the 09:00 event on
    // PageGroup2 stays.
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup12) VALUES (1, '08:00', 1)"));
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup2) VALUES (1, '09:00', 1)"));
    // With one board stations run to 48, so station 60's label is expected back empty.
    work(QStringLiteral("UPDATE Clid SET clid_string = 'Far station    ' WHERE clid_station = 60"));
    commands.mnuSend_Click();
    commands.mnuRx_Click();
    const QString working = app.context().paths.TempDbPath();
    EXPECT_EQ(rows(working, QStringLiteral("SELECT StartTime FROM Event")),
              QList<QVariantList>{{QStringLiteral("09:00")}});
    EXPECT_EQ(state.TotalEvents, 1);
    EXPECT_EQ(rows(working, QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = 60")),
              QList<QVariantList>{{QString()}});
    EXPECT_EQ(rows(working, QStringLiteral("SELECT PageGroup8, PageGroup9 FROM TonesPG")),
              (QList<QVariantList>{{1, 0}}));
}

TEST_F(ReceiveSequence, ANewerControllerMayAddMessagesThisToolDoesNotKnow)
{
    // Revision 2.10 plus a newer message type: the receive logs and ignores the message but still
    // completes as Untitled.
    sim.setRevision({2, 10});
    programming.setNewerType(true);
    commands.mnuRx_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Receive Data completed successfully.")});
    EXPECT_TRUE(commLog().contains(QStringLiteral("Ignore Message Due to Rev Conflicts")));
    EXPECT_EQ(host.caption(), QStringLiteral("Linnet Programming Tool - Untitled"));
}

// Acknowledged and logged as a conflict means ignored: a known letter at an
// unknown length must not reach its reader (X09 would read as no boards and
// clear the stations of boards 2-4).
TEST_F(ReceiveSequence, AConflictMessageIsIgnoredEvenWithAKnownLetter)
{
    work(QStringLiteral("UPDATE Config SET System_Config = 3"));
    state.ExpansionBoards = 3;
    work(QStringLiteral("UPDATE Clid SET clid_string = 'Far station    ' WHERE clid_station = 60"));
    commands.mnuSend_Click();
    sim.setRevision({2, 10});
    // Each newer message is tried in turn against the same sent configuration. After each, the
    // board count and the far station's label must be unchanged.
    for (const QByteArray &newer : {QByteArray("X09"), QByteArray("Y12"), QByteArray("U110")}) {
        SCOPED_TRACE(newer.toStdString());
        app.prompter().clear();
        programming.setNewerMessage(newer);
        commands.mnuRx_Click();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Receive Data completed successfully.")});
        EXPECT_TRUE(commLog().contains(QStringLiteral("Ignore Message Due to Rev Conflicts")));
        const QString working = app.context().paths.TempDbPath();
        EXPECT_EQ(rows(working, QStringLiteral("SELECT System_Config FROM Config")), QList<QVariantList>{{3}});
        EXPECT_EQ(rows(working, QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = 60")),
                  QList<QVariantList>{{QStringLiteral("Far station    ")}});
        EXPECT_EQ(state.ExpansionBoards, 3);
    }
}

// A controller can hold what this tool refuses to send. The receive keeps it
// (the technician must see what is there) but says so, in the message, the
// exceptions window and the communications log.
TEST_F(ReceiveSequence, ValuesASendWouldRefuseAreListedAndTheProgrammingStillOpens)
{
    {
        // Writes straight into the simulator's database a value that the send checks would refuse.
        Database held(programming.databasePath());
        ASSERT_TRUE(held.exec(QStringLiteral("UPDATE Clid SET archnum = 'ABCD' WHERE clid_station = 5")));
    }
    commands.mnuRx_Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral(
        "Receive Data completed, but the received programming holds values the controller should not hold.")))
        << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("ABCD")));
    EXPECT_EQ(app.prompter().asked().first().icon, Prompter::Exclamation);
    ASSERT_EQ(screen.exceptions.size(), 1);
    EXPECT_TRUE(screen.exceptions.first().contains(QStringLiteral("ABCD")));
    EXPECT_TRUE(screen.exceptions.first().endsWith(QStringLiteral("[log_file.txt]")));
    const QStringList log = commLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("ERROR : ")) && line.contains(QStringLiteral("ABCD"));
    })) << log.join(u'\n').toStdString();
    EXPECT_FALSE(commands.receivedProblems().isEmpty());
    // The received programming still opens as Untitled despite the listed problems.
    EXPECT_EQ(state.CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(rows(app.context().paths.TempDbPath(), QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = 5")),
              QList<QVariantList>{{QStringLiteral("ABCD")}});

    // A clean controller again: the plain completion, nothing listed.
    {
        Database held(programming.databasePath());
        // Clearing the value gives a controller whose receive must complete with the plain
        // message.
        ASSERT_TRUE(held.exec(QStringLiteral("UPDATE Clid SET archnum = '' WHERE clid_station = 5")));
    }
    app.prompter().clear();
    commands.mnuRx_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Receive Data completed successfully.")});
    EXPECT_TRUE(commands.receivedProblems().isEmpty());
}

// A received programming exists only in the working copy until it is saved.
// The process is killed (no clean-up runs) while the completion message is
// on the screen; the next start offers the programming back, and Recover
// opens it as "Untitled".
TEST_F(ReceiveSequence, AProgrammingReceivedBeforeAKillIsOfferedBackAtTheNextStart)
{
    sendFullProgramming();
    state.CurrentFileName.clear();
    state.UnsavedChanges = false;
    // The child works on copies of the fixture's objects. Files it writes stay on disk as the kill
    // leaves them, for the parent to inspect.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLifecycle files(app.context()); // the tool's own, which keeps the marker
        // The child kills itself as soon as the completion prompt appears, so nothing that would
        // run after the receive gets to run.
        app.prompter().setEcho([](const ScriptedPrompter::Prompt &prompt, Prompter::Answer) {
            if (prompt.text == QStringLiteral("Receive Data completed successfully."))
                ::raise(SIGKILL);
        });
        commands.mnuRx_Click();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Anything but death by SIGKILL means the completion prompt was never reached.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the receive did not complete";

    // The next start.
    AppState &next = app.context().state;
    // State is reset as a new process would start; only the files the child left remain.
    next = AppState();
    FileLifecycle files(app.context());
    app.prompter().clear();
    app.prompter().answer(Prompter::AnswerYes); // Recover
    // Answering Yes recovers. Exactly one prompt must have been asked, naming a configuration
    // never saved.
    ASSERT_TRUE(files.offerRecovery());
    ASSERT_EQ(app.prompter().asked().size(), 1);
    EXPECT_TRUE(app.prompter().asked().first().text.contains(
        QStringLiteral("the changes to a new configuration that was never saved")))
        << app.prompter().asked().first().text.toStdString();
    EXPECT_EQ(next.CurrentFileName, QStringLiteral("Untitled"));
    const QString working = app.context().paths.TempDbPath();
    // Events come back in the controller's order: compared by time.
    for (const char *order :
         {"Event ORDER BY Schedule, StartTime", "Clid ORDER BY rowid", "PageGroup ORDER BY rowid",
          "ClassService ORDER BY rowid", "DipSwitch ORDER BY rowid", "Bgm ORDER BY rowid", "ClockDef ORDER BY rowid"}) {
        const QString sql = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(order);
        EXPECT_TRUE(rows(working, sql) == rows(sent, sql)) << order;
    }
}

TEST_F(ReceiveSequence, TheSameMessageFromA200ControllerEndsTheReceive)
{
    // The simulator is at revision 2.00 here, so the newer message type ends the receive with an
    // error.
    programming.setNewerType(true);
    commands.mnuRx_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error receiving data")});
    // The NAK of that message is logged exactly once, with its checksum appended to the body.
    EXPECT_EQ(commLog().count(QStringLiteral("5 - NACK:  Y12") + QString::fromLatin1(LinkFrame::checksum("Y12"))), 1);
    // A failed receive leaves the current file and the caption as they were.
    EXPECT_NE(state.CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(host.caption(), QStringLiteral("Linnet Programming Tool"));
}

TEST_F(ReceiveSequence, AnOlderControllerIsPostProcessedWhateverTheOutcome)
{
    // H and R each get five NAKs, so the receive fails, yet the update hook still runs exactly
    // once.
    sim.faults().naks['H'] = 5;
    sim.faults().naks['R'] = 5;
    commands.mnuRx_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error receiving data")});
    EXPECT_EQ(updateData, 1);
}

TEST_F(ReceiveSequence, TextTravelsAsWindows1252BothWays)
{
    // A 15-character label whose characters each travel as one byte, as the body below shows.
    const QString text = QStringLiteral("“Café” – 5 € ŒŸ");
    ASSERT_EQ(text.size(), 15);
    work(QStringLiteral("UPDATE Clid SET clid_string = '%1' WHERE clid_station = 4").arg(text));
    commands.mnuSend_Click();
    ASSERT_EQ(messages(), QStringList{kSendDone});
    // One byte per character, the checksum summed over those bytes.
    const QByteArray body("C04    \x93"
                          "Caf\xE9\x94 \x96 5 \x80 \x8C\x9F");
    // Body, checksum, CR and NUL must appear together as one write.
    EXPECT_TRUE(port.writes().contains(body + LinkFrame::checksum(body) + QByteArray("\r\0", 2)));

    // The controller sends the same bytes back; they are stored as the characters.
    commands.mnuRx_Click();
    ASSERT_EQ(messages().last(), QStringLiteral("Receive Data completed successfully."));
    QFile trace(app.context().paths.RxTracePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    // The receive trace holds the same body and checksum, and the stored label equals the original
    // text.
    EXPECT_TRUE(trace.readAll().contains(body + LinkFrame::checksum(body)));
    EXPECT_EQ(
        rows(app.context().paths.TempDbPath(), QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = 4")),
        QList<QVariantList>{{text}});
}
