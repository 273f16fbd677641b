/*
 * Edits a template copy so that several tables differ from their defaults, starts linnet-sim and
 * reads its pty from the first output line, and runs linnet-cli send and then receive against it.
 * Eleven tables of the sent and received files are then compared row by row.
 */
#include "TempAppFolder.h"
#include "platform/Database.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

// The programs themselves: a configuration sent by linnet-cli to linnet-sim over
// a pseudo-terminal, and received back into a new file. With every board present
// nothing is cleared after the receive, so every table comes back as it was sent.
TEST(PseudoTerminalRoundTrip, ASentConfigurationIsReceivedBackEqual)
{
    TempAppFolder app;
    const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    {
        // The scope closes this connection before linnet-cli opens the same file.
        Database db(site);
        // System_Config = 3 matches the all-boards case that the comment above relies on, and
        // station 30 below lies past the first 24 stations.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = 3")));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup9) "
                                           "VALUES (4, '13:05', 3, 12, 1)")));
        // The label is padded to fifteen characters, the width the other tests pad station labels
        // to.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET archnum = '4711', clid_string = 'Reception      ' "
                                           "WHERE clid_station = 30")));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE DipSwitch SET RingPattern = 2, LowStn23 = 1")));
    }
    QProcess sim;
    sim.start(TempAppFolder::binDir() + QStringLiteral("/linnet-sim"), {});
    ASSERT_TRUE(sim.waitForStarted());
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    // The second space-separated word of the simulator's first line is the pty path. The prefix
    // check below rejects an empty or garbled line.
    const QString pty = QString::fromLatin1(sim.readLine()).trimmed().section(u' ', 1);
    ASSERT_TRUE(pty.startsWith(QStringLiteral("/dev/")));

    const auto cli = [&](const QStringList &args) {
        QProcess p;
        p.start(
            TempAppFolder::binDir() + QStringLiteral("/linnet-cli"),
            QStringList{QStringLiteral("--app-dir"), app.file(QStringLiteral("cli")), QStringLiteral("--device"), pty} +
                args);
        // A timeout is recorded as a failed expectation, but the exit code and output are still
        // returned and checked by the caller.
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::make_pair(p.exitCode(), QString::fromLatin1(p.readAllStandardOutput()));
    };
    const auto [sendStatus, sendOut] = cli({QStringLiteral("send"), site});
    EXPECT_EQ(sendStatus, 0) << sendOut.toStdString();
    EXPECT_TRUE(sendOut.contains(QStringLiteral("Send data completed successfully.")));
    const QString back = app.file(QStringLiteral("back.mdb"));
    const auto [receiveStatus, receiveOut] = cli({QStringLiteral("receive"), back});
    EXPECT_EQ(receiveStatus, 0) << receiveOut.toStdString();
    EXPECT_TRUE(receiveOut.contains(QStringLiteral("Receive Data completed successfully.")));
    // The simulator is stopped before the two files are opened for comparison.
    sim.terminate();
    sim.waitForFinished();

    Database sent(site), received(back);
    for (const char *table : {"Event", "SchedDays", "Clid", "PageGroup", "ClassService", "DipSwitch", "Bgm",
                              "EmergencyPG", "TonesPG", "Config", "ClockDef"}) {
        // Ordered by rowid, so both the rows and their order must match.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(table));
        EXPECT_EQ(received.rows(sql), sent.rows(sql)) << table;
    }
}
