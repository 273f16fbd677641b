// The link against linnet-sim over real pseudo-terminals, in real time.
#include "Programs.h"
#include "PseudoTerminal.h"
#include "TempAppFolder.h"
#include "link/LinkFrame.h"
#include "link/LinkThread.h"
#include "link/ModComm.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/QtSerialPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

namespace {
// Drives ModComm over a real QtSerialPort, with the settings, log and paths of a fresh
// TempAppFolder; members are built in declaration order, so app, port and ports exist before
// comm's constructor takes them, and comm must stay last.
class PtyLink : public ::testing::Test {
protected:
    PtyLink()
        : comm(port, ports, LinkSettings::of(app.context().state), app.context().log, app.context().paths,
               SystemClock::instance())
    {
    }
    // Points the PortMap at one device path, which the following open of comm's port then uses.
    void useDevice(const QString &path) { ports.setOverride(path); }

    TempAppFolder app;
    QtSerialPort port;
    PortMap ports;
    ModComm comm;
};

const QString kTab(QChar(9));
} // namespace

TEST_F(PtyLink, RevisionsFromTheSimulatorOnTheLinkThread)
{
    // The simulator reports Second CPU 2.05, Main CPU 10.03 and option card 1; paced at 9600 baud,
    // its bytes arrive as slowly as on a real line.
    SimProcess sim({"--rev", "2.05", "--main-rev", "10.03", "--option-card", "1", "--pace", "9600"});
    ASSERT_FALSE(sim.path().isEmpty());
    useDevice(sim.path());
    LinkThread link;
    for (int run = 0; run < 2; ++run) { // the port can be closed and opened again
        link.call([&] { comm.GetRevs(); });
        EXPECT_EQ(comm.revisions().lines(),
                  (QStringList{"Main CPU: " + kTab + "Rev 10.03", "Second CPU: " + kTab + "Rev 2.05",
                               "First Option Card: " + kTab + "Type 1"}));
        EXPECT_EQ(comm.controllerRevision(), QStringLiteral("2.05"));
        link.call([&] { comm.Exit_Comm(); });
    }
}

TEST_F(PtyLink, SilentControllerIsTriedFiveTimesHalfASecondEach)
{
    SimProcess sim({"--fault", "silent"});
    useDevice(sim.path());
    QElapsedTimer elapsed;
    elapsed.start();
    comm.GetRevs();
    // Each of the five tries waits at least one kCharTimeout for a character that never comes, so
    // the call takes no less than five of them.
    EXPECT_GE(elapsed.elapsed(), 5 * ModComm::kCharTimeout.count());
    EXPECT_TRUE(comm.revisionRequest().noResponse);
    // With no response the lines become the Not Communicating status and there is no controller
    // revision at all, not even 0.00.
    EXPECT_EQ(comm.revisions().LinkStatusText, QStringLiteral("** Not Communicating **"));
    EXPECT_EQ(comm.controllerRevision(), std::nullopt);
}

TEST_F(PtyLink, NakedRevisionRequestGivesRevisionZero)
{
    // The simulator NAKs the H request five times, which reaches the link's NAK limit; that case
    // reports 0.00 rather than no revision.
    SimProcess sim({"--fault", "nak-h=5"});
    useDevice(sim.path());
    comm.GetRevs();
    EXPECT_TRUE(comm.revisionRequest().nakLimit);
    EXPECT_EQ(comm.controllerRevision(), QStringLiteral("0.00"));
}

TEST_F(PtyLink, PortIsOpenedExclusively)
{
    SimProcess sim;
    useDevice(sim.path());
    // Init_Comm(0) opens the port with no handshake and keeps it open, so a second open of the
    // same path is refused as busy, while a path that is not there gets its own message.
    ASSERT_TRUE(comm.Init_Comm(0));
    QtSerialPort second;
    EXPECT_FALSE(second.open(sim.path(), 0));
    EXPECT_TRUE(second.openFailure().contains(QLatin1String("busy"))) << second.openFailure().toStdString();

    EXPECT_FALSE(second.open(app.file(QStringLiteral("no-such-device")), 0));
    EXPECT_TRUE(second.openFailure().contains(QLatin1String("does not exist")));
}

TEST_F(PtyLink, ModemModeOpensAPseudoTerminalWithoutModemLines)
{
    SimProcess sim;
    useDevice(sim.path());
    ASSERT_TRUE(comm.Init_Comm(SerialPort::HandshakeRtsCts)) << comm.openFailure().toStdString();
    // On a pseudo-terminal, which has no modem lines, setDtr reports false but the port stays open
    // and usable, as the exchange that follows shows.
    EXPECT_FALSE(port.setDtr(false)); // a warning, not a failure of the port
    EXPECT_TRUE(port.isOpen());
    // An H request with its checksum and CR; the first byte back is ACK (6).
    comm.MyPutStr("H048\r");
    EXPECT_EQ(comm.MyGet1Char(), QByteArray(1, 6));
}

TEST_F(PtyLink, GarbageFromTheLineNeverHangsTheReceive)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
    useDevice(pty.slavePath());
    ASSERT_TRUE(comm.Init_Comm(0));
    // An over-long line, NULs, empty lines and stray NAK (0x15) and ACK (0x06) bytes before a last
    // CR, none of it a valid frame.
    QByteArray garbage = QByteArray(10000, 'x') + '\r' + QByteArray(50, '\0') + "\r\r\r\xff\x80\x15\x06\r";
    // Written from its own thread, since the pseudo-terminal may take only part of the data until
    // the receive drains it; each pass goes on from the count write returned.
    std::thread writer([&] {
        for (qsizetype done = 0; done < garbage.size();) {
            const ssize_t n = ::write(pty.masterFd(), garbage.constData() + done, std::size_t(garbage.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    // The receive must give up with false after its tries rather than wait for a frame that never
    // comes.
    EXPECT_FALSE(comm.Receive_Msg(true));
    writer.join();
    // Five tries, none waiting longer than one time-out after its last character.
    EXPECT_LT(elapsed.elapsed(), 10 * ModComm::kCharTimeout.count());
}

// The ACK of a received message must reach the far end before our next frame,
// even when the far end reads late: nothing we wrote may be discarded. The far
// end here reads only after the tool has moved on to its next request, then
// acknowledges that request.
TEST_F(PtyLink, OurAckLeavesBeforeTheNextRequestEvenWhenReadLate)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid()) << pty.error().toStdString();
    useDevice(pty.slavePath());
    ASSERT_TRUE(comm.Init_Comm(0));
    QByteArray seen;
    std::thread far([&] {
        // Reads only after a delay, by which time the tool has written both its ACK and the Q
        // frame; anything dropped before sending would be missing from seen.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        char buffer[64];
        while (!seen.contains('\r')) {
            const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
            if (n <= 0)
                break;
            seen.append(buffer, n);
        }
        const char ack = 6;
        (void)!::write(pty.masterFd(), &ack, 1);
    });
    comm.MyPutStr(QByteArray(1, LinkFrame::kAck)); // the ACK of a reply just received
    EXPECT_TRUE(comm.Send_Msg("Q"));
    far.join();
    // Only the bytes up to the first CR are compared: the ACK (6), then Q with checksum 051 and
    // CR.
    EXPECT_EQ(seen.left(seen.indexOf('\r') + 1), QByteArray("\x06Q051\r"));
}

TEST_F(PtyLink, CommandLineReadsRevisionsIntoANewApplicationFolder)
{
    SimProcess sim({"--rev", "1.90"});
    const QString dir = app.file(QStringLiteral("cli-app"));
    const CliRun run = runCli({"--app-dir", dir, "--device", sim.path(), "revs"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // With no --main-rev the simulator's Main CPU reads 2.00, and the transfer revision is the
    // Second CPU's 1.90 set by --rev.
    EXPECT_EQ(run.out, "Main CPU: \tRev 2.00\nSecond CPU: \tRev 1.90\nTransfer revision: 1.90\n");
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/errors")));
    QFile log(dir + QStringLiteral("/log_file.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    EXPECT_TRUE(lines.value(0).startsWith("Date - Time - "));
    // The second log line holds the valid reply as received: the J body, whose 0190 shows as
    // Second CPU 1.90 and 0200 as Main CPU 2.00, then its checksum and CR.
    EXPECT_EQ(lines.value(1), "Valid :  J01900200000000" + LinkFrame::checksum("J01900200000000") + '\r');
}

TEST_F(PtyLink, CommandLineReportsAControllerThatIsNotThere)
{
    SimProcess silent({"--fault", "silent"});
    const QString dir = app.file(QStringLiteral("cli-app"));
    CliRun run = runCli({"--app-dir", dir, "--device", silent.path(), "revs"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("** Not Communicating **"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();

    run = runCli({"--app-dir", dir, "--device", dir + QStringLiteral("/ttyNone"), "revs"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("does not exist"))) << run.err.toStdString();

    // Both --port 17 and an unknown command exit with 2, set apart from the status 1 of a link
    // that cannot talk.
    EXPECT_EQ(runCli({"--app-dir", dir, "--port", "17", "revs"}).status, 2);
    EXPECT_EQ(runCli({"--app-dir", dir, "fly"}).status, 2);
}

TEST_F(PtyLink, AControllerThatGoesAwayClosesThePortInsteadOfHanging)
{
    // Held by unique_ptr so that the simulator can be stopped in the middle of the test.
    auto sim = std::make_unique<SimProcess>(QStringList{"--rev", "2.05"});
    ASSERT_FALSE(sim->path().isEmpty());
    useDevice(sim->path());
    ASSERT_TRUE(comm.Init_Comm(0));
    sim.reset(); // the far end hangs up: the pseudo-terminal's master closes

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(comm.MyGet1Char().isEmpty());
    const SendResult sent = comm.Send_Msg("H");
    EXPECT_FALSE(sent);
    // Neither the read nor the send may wait on the gone far end: together they end within 3 s,
    // the port is closed and the send reports no response.
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(sent.noResponse);
}
