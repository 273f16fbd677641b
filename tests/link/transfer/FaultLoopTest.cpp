/*
 * Runs linnet-cli against a separate linnet-sim process fifty times, alternating send and receive.
 * Each transfer gets a fresh site file with randomised programming and a random set of simulator
 * faults. runProgram and Simulator start the binaries from TempAppFolder::binDir, and the
 * simulator's first output line gives the pseudo-terminal that each linnet-cli run is pointed at.
 * A success is judged by comparing the dump output of the two files; a failure is judged by the
 * error text and, where the user's file is at stake, by an unchanged SHA-256. One
 * QRandomGenerator, seeded once, feeds programming and faults in a fixed order, so the printed
 * seed replays the same sequence.
 */
#include "TempAppFolder.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <iostream>

// Seeded transfers between linnet-cli and linnet-sim with random faults on the
// simulated controller. Whatever the faults, a transfer either succeeds and the
// two ends hold the same programming, or it fails with a non-zero exit and the
// user's file as it was. LINNET_FAULT_SEED repeats a run.
namespace {
// Transfers alternate by index, so fifty gives twenty-five sends and twenty-five receives.
constexpr int kTransfers = 50;
// Ceiling for each linnet-cli run. A run that takes longer is killed and reported with status -1
// and the text "(timed out)".
constexpr int kProcessTimeoutMs = 30000;

// Result of one child process. status stays -1 for a timeout or an abnormal exit, so a caller that
// tests status == 0 treats both as failure.
struct ProgramRun {
    int status = -1;
    QString out;
};

// Waits up to kProcessTimeoutMs, then joins stdout and stderr, stdout first, so callers search one
// text for the tool's messages whichever stream printed them.
ProgramRun runProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(TempAppFolder::binDir() + QLatin1Char('/') + program, args);
    ProgramRun run;
    if (!p.waitForFinished(kProcessTimeoutMs)) {
        // Kills the child, then waits again so that the QProcess is not destroyed while its child
        // still runs.
        p.kill();
        p.waitForFinished();
        run.out = QStringLiteral("(timed out)");
        return run;
    }
    // A crashed child yields -1 rather than its exit code, which could otherwise read as 0 and
    // pass as success.
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return run;
}

// Returns an empty array for a file that cannot be opened, so two unreadable files hash equal and
// an unreadable one differs from any readable one.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A random but valid programming: events, stations, page groups, options.
void randomProgramming(const QString &file, QRandomGenerator &rng, bool allBoards)
{
    Database db(file);
    ASSERT_TRUE(db.isOpen());
    // With allBoards the board count is fixed at 3; otherwise rng.bounded(4) gives 0 to 3.
    const int boards = allBoards ? 3 : rng.bounded(4);
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = %1").arg(boards)));
    // At most 39 events, which keeps e below 60 so it is always a valid minute for the start time.
    const int events = rng.bounded(40);
    for (int e = 0; e < events; ++e) {
        // Distinct start times per schedule: minute e of a random hour.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup%1) "
                                           "VALUES (%2, '%3:%4', %5, %6, 1)")
                                .arg(rng.bounded(1, 5))
                                .arg(rng.bounded(1, 7))
                                .arg(rng.bounded(24), 2, 10, QLatin1Char('0'))
                                .arg(e, 2, 10, QLatin1Char('0'))
                                .arg(rng.bounded(1, 4))
                                .arg(rng.bounded(1, 13))));
    }
    // Up to nine label updates. The same station may be drawn twice, and the later update wins.
    const int stations = rng.bounded(10);
    for (int s = 0; s < stations; ++s) {
        // Stations run from 1 to 24 per board plus the base unit: with boards = 3 that is 1 to 96,
        // and with 0 it is 1 to 24.
        const int station = rng.bounded(1, 24 * (boards + 1) + 1);
        // archnum is a number from 100 to 9999, left-justified to four characters. The label is
        // padded to fifteen characters: station 7 gives "Room 7" followed by nine spaces.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET archnum = '%1', clid_string = '%2' WHERE clid_station = %3")
                                .arg(QString::number(rng.bounded(100, 10000)).leftJustified(4))
                                .arg(QStringLiteral("Room %1").arg(station).leftJustified(15))
                                .arg(station)));
    }
    // Turns on one page-group column from 1 to 4 for one dial code from 0 to 3.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE PageGroup SET PageGroup%1 = 1 WHERE DialCode = %2")
                            .arg(rng.bounded(1, 5))
                            .arg(rng.bounded(4))));
    // One random schedule from 1 to 6 is marked for Monday, and one random Bgm page group is set
    // on every Bgm row.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE SchedDays SET Monday = 1 WHERE Schedule = %1").arg(rng.bounded(1, 7))));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Bgm SET PageGroup%1 = 1").arg(rng.bounded(1, 5))));
}

// Faults that keep a transfer short: answers that come at once, wrong or not.
QStringList randomFaults(QRandomGenerator &rng)
{
    // Pool of record letters for NAK faults. The chosen letter is lower-cased in the fault name.
    static const QByteArray letters("HSRXEGWCDMNKIPA");
    QStringList faults;
    // Eight-way draw: 0 and 1 give a fault-free simulator, 2 to 4 give one named fault, and 5 to 7
    // give one or two NAK faults.
    switch (rng.bounded(8)) {
    case 0:
    case 1: break; // a sound controller
    case 2: faults << QStringLiteral("blank-ack"); break;
    case 3: faults << QStringLiteral("bad-checksum"); break;
    case 4: faults << QStringLiteral("unknown-type"); break;
    default:
        // One or two entries such as "nak-h=3", each with a count from 1 to 6. The same letter may
        // be drawn twice.
        for (int n = rng.bounded(1, 3); n > 0; --n)
            faults << QStringLiteral("nak-%1=%2")
                          .arg(QChar::fromLatin1(letters.at(rng.bounded(letters.size()))).toLower())
                          .arg(rng.bounded(1, 7));
    }
    return faults;
}

// The lines of two dumps that differ, for the failure message.
std::string dumpDifference(const QString &a, const QString &b)
{
    // value() returns an empty string past the end of the shorter list, so extra lines show up
    // against an empty side instead of being skipped.
    const QStringList left = a.split(u'\n'), right = b.split(u'\n');
    std::string text;
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const QString l = left.value(i), r = right.value(i);
        if (l != r)
            text += "line " + std::to_string(i + 1) + ": " + l.toStdString() + " | " + r.toStdString() + "\n";
    }
    return text;
}

// Each fault becomes a pair of arguments: {"blank-ack"} becomes --fault blank-ack.
QStringList faultArgs(const QStringList &faults)
{
    QStringList args;
    for (const QString &f : faults)
        args << QStringLiteral("--fault") << f;
    return args;
}

// Owns one linnet-sim child per transfer. The pty path is the second space-separated word of its
// first line. It stays empty if the process did not start or printed nothing within five seconds.
class Simulator {
public:
    explicit Simulator(const QStringList &args)
    {
        m_process.start(TempAppFolder::binDir() + QStringLiteral("/linnet-sim"), args);
        if (m_process.waitForStarted() && m_process.waitForReadyRead(5000))
            m_pty = QString::fromLatin1(m_process.readLine()).trimmed().section(u' ', 1);
    }
    // Asks the simulator to terminate, kills it after five seconds, then waits, so the child has
    // exited before the next transfer starts its own.
    ~Simulator()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    QString pty() const { return m_pty; }

private:
    QProcess m_process;
    QString m_pty;
};
} // namespace

TEST(FaultLoop, EveryTransferSucceedsWithEqualProgrammingsOrFailsLeavingTheFile)
{
    // An unset or empty LINNET_FAULT_SEED draws a fresh seed. The seed is printed before any
    // transfer, so a failing run can be repeated by exporting it.
    const QByteArray seedText = qgetenv("LINNET_FAULT_SEED");
    const quint32 seed = seedText.isEmpty() ? QRandomGenerator::global()->generate() : seedText.toUInt();
    std::cout << "LINNET_FAULT_SEED=" << seed << std::endl;
    QRandomGenerator rng(seed);
    TempAppFolder app;
    // The tool's app directory is kept apart from the site files the test creates.
    const QString cliDir = app.file(QStringLiteral("cli"));
    // An empty pty leaves out --device. The dump runs use this, since they read a file and need no
    // controller.
    const auto cli = [&](const QString &pty, const QStringList &args) {
        QStringList all{QStringLiteral("--app-dir"), cliDir, QStringLiteral("--no-pause")};
        if (!pty.isEmpty())
            all << QStringLiteral("--device") << pty;
        return runProgram(QStringLiteral("linnet-cli"), all + args);
    };
    const auto dump = [&](const QString &file) { return cli(QString(), {QStringLiteral("dump"), file}); };

    QElapsedTimer clock;
    clock.start();
    int succeeded = 0;
    for (int i = 0; i < kTransfers; ++i) {
        const bool send = i % 2 == 0;
        const QStringList faults = randomFaults(rng);
        const std::string context = "transfer " + std::to_string(i) + (send ? " send" : " receive") +
                                    " faults: " + faults.join(u' ').toStdString();
        SCOPED_TRACE(context);
        // A fresh template copy, numbered by i, for every transfer, so no transfer sees another's
        // edits.
        const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site%1.mdb").arg(i));
        // All three boards each time, so stations on every board can carry labels.
        randomProgramming(site, rng, true);
        // Where the simulator saves what a send delivered. It is only read after a send that
        // succeeded.
        const QString held = app.file(QStringLiteral("held%1.mdb").arg(i));
        // A send makes the simulator save to held. A receive loads the simulator from site. Either
        // way the comparison is against site's programming.
        Simulator sim(faultArgs(faults) + (send ? QStringList{QStringLiteral("--save"), held}
                                                : QStringList{QStringLiteral("--load"), site}));
        // A simulator that printed no pty leaves an empty path, and the test stops here.
        ASSERT_TRUE(sim.pty().startsWith(QStringLiteral("/dev/")));

        if (send) {
            // The sent file must not change whatever the outcome, so its hash is taken before the
            // run and checked after it, before the status is looked at.
            const QByteArray before = fileHash(site);
            const ProgramRun run = cli(sim.pty(), {QStringLiteral("send"), QStringLiteral("--yes"), site});
            EXPECT_EQ(fileHash(site), before);
            if (run.status == 0) {
                ++succeeded;
                EXPECT_TRUE(run.out.contains(QStringLiteral("Send data completed successfully.")));
                // Equality is judged on the tool's dump text of both files, not on file bytes, so
                // storage differences that the dump hides do not count.
                const ProgramRun sent = dump(site), heldDump = dump(held);
                EXPECT_EQ(heldDump.status, 0) << heldDump.out.toStdString();
                EXPECT_EQ(heldDump.out, sent.out) << dumpDifference(heldDump.out, sent.out);
            } else {
                EXPECT_TRUE(run.out.contains(QStringLiteral("Error sending data to"))) << run.out.toStdString();
            }
        } else {
            // The target already holds a file of the user's: a failure keeps it.
            const QString out = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("out%1.mdb").arg(i));
            // Hash of the user's existing target. A failed receive must leave exactly these bytes.
            const QByteArray before = fileHash(out);
            const ProgramRun run = cli(sim.pty(), {QStringLiteral("receive"), out});
            if (run.status == 0) {
                ++succeeded;
                // The simulator was loaded from site, so site's dump is what a successful receive
                // must reproduce.
                const ProgramRun loaded = dump(site), received = dump(out);
                EXPECT_EQ(received.status, 0) << received.out.toStdString();
                EXPECT_EQ(received.out, loaded.out) << dumpDifference(received.out, loaded.out);
            } else {
                EXPECT_EQ(fileHash(out), before) << run.out.toStdString();
                EXPECT_TRUE(run.out.contains(QStringLiteral("Error receiving data"))) << run.out.toStdString();
            }
        }
        // The loop ends at the first transfer with a failed expectation, so the report and scoped
        // trace end with that transfer.
        if (HasFailure())
            break;
    }
    std::cout << succeeded << " of " << kTransfers << " transfers succeeded in " << clock.elapsed() << " ms"
              << std::endl;
    // At least one transfer must succeed. Two of the eight fault draws add no fault at all, so a
    // run where every transfer fails is reported.
    EXPECT_GT(succeeded, 0);
}
