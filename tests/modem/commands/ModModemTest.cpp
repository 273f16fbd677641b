// The modem command layer against a scripted modem on the in-memory port: the
// waits run on the manual clock, so a 30-second silence costs no real time.
#include "ModemFixture.h"

#include "core/AppState.h"
#include "link/LinkExecutor.h"
#include "link/LinkThread.h"

#include <QSemaphore>

using namespace std::chrono_literals;

namespace {
const QString kNotAnError = QStringLiteral("Not An Error");
const QString kModule = QStringLiteral("modModem");

QList<QByteArray> writes(std::initializer_list<const char *> texts)
{
    QList<QByteArray> list;
    for (const char *t : texts)
        list << QByteArray(t);
    return list;
}
} // namespace

using ModemLayer = ModemFixture;

struct AttentionCase {
    const char *name;
    bool at, escape, verbose;
    int result;
    int commandsSent;
};

TEST_F(ModemLayer, AttentionTriesAtThenEscapeThenVerboseAndStopsAtTheFirstOk)
{
    const AttentionCase cases[] = {
        {"AnswersAt", true, true, true, 0, 1},
        {"AnswersOnlyTheEscape", false, true, false, 0, 2},
        {"AnswersOnlyVerbose", false, false, true, 0, 3},
        {"NeverAnswers", false, false, false, -1, 9},
    };
    openPort();
    for (const AttentionCase &c : cases) {
        SCOPED_TRACE(c.name);
        far.answersAt = c.at;
        far.answersEscape = c.escape;
        far.answersVerbose = c.verbose;
        port.reset();
        mark();
        EXPECT_EQ(modem.ModemAttention(1), c.result);
        ASSERT_EQ(port.writes().size(), c.commandsSent);
        EXPECT_EQ(port.writes().mid(0, 3), writes({"AT\r", "+++", "ATV1Q0\r"}).mid(0, c.commandsSent));
        EXPECT_TRUE(port.dtr()); // raised again after each drop
        // Each attempt drops and raises DTR for a second each before its commands.
        const int attempts = (c.commandsSent + 2) / 3;
        EXPECT_GE(elapsedSeconds(), 2.0 * attempts);
    }
    // A modem that never answers: three attempts, each with three full OK waits.
    EXPECT_GE(elapsedSeconds(), 3 * (2.0 + 3 * 3.0));
}

TEST_F(ModemLayer, ClosedPortFailsAtOnceAndIsLogged)
{
    mark();
    EXPECT_EQ(modem.ModemAttention(1), -1);
    EXPECT_NE(modem.ModemInit(1), 0);
    EXPECT_EQ(modem.GetConnectStr(1), -1);
    EXPECT_LT(elapsedSeconds(), 1.0);
    const QList<QVariantList> rows = errorRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QVariantList{8012, rows[0][1], kModule, kModule, QStringLiteral("ModemAttention")}));
    EXPECT_EQ(rows[2][4], QStringLiteral("GetConnectStr"));
}

struct ConnectCase {
    const char *name;
    QByteArray arriving;
    std::chrono::milliseconds after;
    int code;
    int connectResult;
    qint32 speed; // -1: not read
    double maxSeconds;
};

TEST_F(ModemLayer, ConnectionWaitReadsTheModemsResult)
{
    const ConnectCase cases[] = {
        {"Connect9600", "\r\nCONNECT 9600\r\n", 0ms, 2, 0, 9600, 1},
        {"Connect9600WithProtocol", "\r\nCONNECT 9600/ARQ\r\n", 0ms, 2, 0, 9600, 1},
        {"Connect2400", "\r\nCONNECT 2400\r\n", 0ms, -10, -10, 2400, 1},
        {"ConnectWithoutSpeed", "\r\nCONNECT\r\n", 0ms, -10, -10, 0, 1},
        {"CarrierWithoutSpeedCheck", "\r\nCARRIER 2400\r\n", 0ms, 1, 0, -1, 1},
        {"NoCarrierIsAFailedCall", "\r\nNO CARRIER\r\n", 0ms, -2, -2, -1, 1},
        {"Busy", "\r\nBUSY\r\n", 0ms, -4, -4, -1, 1},
        {"NoDialTone", "\r\nNO DIAL TONE\r\n", 0ms, -3, -3, -1, 1},
        {"LateConnectAfterOtherLines", "\r\nRINGING\r\n", 0ms, 2, 0, 9600, 30},
        {"Silence", "", 0ms, -1, -1, -1, 32},
    };
    openPort();
    for (const ConnectCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool viaConnect : {false, true}) {
            port.reset();
            modem.ConnectSpeed = -1;
            port.feed(c.arriving, c.after);
            if (QByteArrayView(c.name) == "LateConnectAfterOtherLines")
                port.feed("\r\nCONNECT 9600\r\n", 20s);
            mark();
            EXPECT_EQ(viaConnect ? modem.ModemConnect(1) : modem.GetConnectStr(1),
                      viaConnect ? c.connectResult : c.code);
            EXPECT_EQ(modem.ConnectSpeed, c.speed);
            EXPECT_LE(elapsedSeconds(), c.maxSeconds);
            if (c.code == -1) {
                EXPECT_GE(elapsedSeconds(), 30.0);
            }
        }
    }
}

TEST_F(ModemLayer, ConnectionDetailsAreTracedAndAWrongSpeedIsLogged)
{
    openPort();
    app.context().state.ATCommandTrace = true;
    app.context().state.settings.CommPort = 3;
    comm.useSettings(LinkSettings::of(app.context().state)); // as a job gets it
    port.feed("\r\nCONNECT 9600\r\n");
    EXPECT_EQ(modem.GetConnectStr(3), 2);
    port.feed("\r\nCONNECT 2400\r\n");
    EXPECT_EQ(modem.GetConnectStr(3), -10);

    const QString fcn = QStringLiteral("GetNumber");
    EXPECT_EQ(errorRows(), (QList<QVariantList>{
                               {0, QStringLiteral("Connect Speed = 9600"), kNotAnError, kNotAnError, fcn},
                               {0, QStringLiteral("Connect Settings = 9600,n,8,1"), kNotAnError, kNotAnError, fcn},
                               {0, QStringLiteral("Connect Comport = 3"), kNotAnError, kNotAnError, fcn},
                               {0, QStringLiteral("Connect Handshaking = 2"), kNotAnError, kNotAnError, fcn},
                               {0, QStringLiteral("Modem Connect error.  Baud Rate <> 9600."), kModule, kModule,
                                QStringLiteral("GetConnectStr")},
                           }));
}

TEST_F(ModemLayer, ConnectionWithoutTraceLogsNothing)
{
    openPort();
    port.feed("\r\nCONNECT 9600\r\n");
    EXPECT_EQ(modem.GetConnectStr(1), 2);
    EXPECT_TRUE(errorRows().isEmpty());
}

TEST_F(ModemLayer, AJobOnTheLinkThreadTracesAsTheSettingsWereWhenItWasHandedOver)
{
    // The user switches the trace off after the connection wait was handed
    // to the link thread but before it runs (the thread is still busy with
    // an earlier job): the wait keeps the trace it was handed; the link thread
    // never reads the application state.
    openPort();
    AppState &state = app.context().state;
    state.ATCommandTrace = true;
    port.feed("\r\nCONNECT 9600\r\n");
    LinkThread thread;
    const LinkExecutor link([&thread](const std::function<void()> &job) { thread.call(job); });
    QSemaphore earlierJob;
    thread.post([&earlierJob] { earlierJob.acquire(); });
    QObject userInterface; // lives on this thread, which handles its events while it waits
    QMetaObject::invokeMethod(
        &userInterface,
        [&] {
            state.ATCommandTrace = false;
            earlierJob.release();
        },
        Qt::QueuedConnection);
    int code = 0;
    link.run(comm, state, [&] { code = modem.GetConnectStr(1); });
    EXPECT_FALSE(state.ATCommandTrace);
    EXPECT_EQ(code, ModModem::Connect9600);
    ASSERT_EQ(errorRows().size(), 4);
    EXPECT_EQ(errorRows().first().value(1).toString(), QStringLiteral("Connect Speed = 9600"));

    // The next job is handed the switch as it is now.
    port.feed("\r\nCONNECT 9600\r\n");
    link.run(comm, state, [&] { code = modem.GetConnectStr(1); });
    EXPECT_EQ(errorRows().size(), 4);
}

TEST_F(ModemLayer, InitAndDialSendTheirCommands)
{
    openPort();
    mark();
    EXPECT_EQ(modem.ModemInit(1), 0);
    EXPECT_EQ(port.writes(), writes({"AT&F\r", "AT\r", "ATE1V1Q0\r"}));
    EXPECT_GE(elapsedSeconds(), 1.0);

    port.reset();
    EXPECT_EQ(modem.Dial(1, QStringLiteral("5551234")), 0);
    EXPECT_EQ(port.writes(), writes({"AT\r", "ATDT5551234\r"}));

    // Only the answer to the last initialisation command counts.
    port.reset();
    far.answersOthers = false;
    EXPECT_NE(modem.ModemInit(1), 0);
    EXPECT_NE(modem.CheckForModem(1), 0);

    // A modem that does not wake up is not dialled.
    port.reset();
    far.silence();
    EXPECT_EQ(modem.Dial(1, QStringLiteral("5551234")), -1);
    EXPECT_FALSE(port.writes().contains("ATDT5551234\r"));
}

TEST_F(ModemLayer, SingleCommandsLookForOkInFiveLines)
{
    openPort();
    EXPECT_TRUE(modem.SendModemCommand(QStringLiteral("S0=1"), 1));
    EXPECT_TRUE(modem.SetModemDefaults(QStringLiteral("&W")));
    // A whole command from the list is sent as it stands, not as "ATAT…".
    EXPECT_TRUE(modem.SendModemCommand(QStringLiteral("AT&FE0Q0V1S0=1&W"), 1));
    EXPECT_TRUE(modem.SetModemDefaults(QStringLiteral(" AT&W ")));
    EXPECT_EQ(port.writes(), writes({"ATS0=1\r", "AT&W\r", "AT&FE0Q0V1S0=1&W\r", "AT&W\r"}));
    EXPECT_EQ(port.writes().last(), QByteArray("AT&W\r")); // the last command sent

    // Five lines without OK (the first is the blank one before a result).
    port.queueReply("\r\nA\r\nB\r\nC\r\nD\r\nOK\r\n");
    EXPECT_FALSE(modem.SendModemCommand(QStringLiteral("Z"), 1));
    port.queueReply("\r\nA\r\nB\r\nC\r\nOK\r\n");
    EXPECT_TRUE(modem.SetModemDefaults(QStringLiteral("Z")));
}

TEST_F(ModemLayer, RemotePortIsOpenedWithHardwareHandshakingInPlaceOfTheLinksPort)
{
    openPort();
    const int opened = port.openCount();
    modem.RemotePort = 0;
    EXPECT_TRUE(modem.InitComm_Remote());
    EXPECT_EQ(modem.RemotePort, 1);
    EXPECT_EQ(port.openCount(), opened + 1); // closed first, then opened again
    EXPECT_EQ(port.lastHandshaking(), SerialPort::HandshakeRtsCts);
    EXPECT_EQ(port.device(), ports.devicePath(1));
    EXPECT_TRUE(port.nulDiscard());
    modem.ExitComm_Remote();
    EXPECT_FALSE(port.isOpen());

    port.failNextOpen(QStringLiteral("no such device"));
    EXPECT_FALSE(modem.InitComm_Remote());
    ASSERT_EQ(errorRows().size(), 1);
    EXPECT_EQ(errorRows()[0][4], QStringLiteral("InitComm_Remote"));
}
