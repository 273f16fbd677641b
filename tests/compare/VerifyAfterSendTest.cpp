// Verify after Send: the programming is read back into a scratch copy and
// compared with what was sent; a record the controller acknowledged and did
// not keep turns the send into a failure that names it.
#include "TransferFixture.h"

#include "Programs.h"
#include "compare/VerifyAfterSend.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kStation12 = QStringLiteral("UPDATE Clid SET clid_string = 'Rm 12' WHERE clid_station = 12");

class VerifyAfterSendTest : public TransferFixture {
protected:
    VerifyAfterSendTest()
        : verifying(app.context(), engine, screen,
                    {&host, nullptr, {}, {}, [](int) {}, VerifyAfterSend::hook(app.context())})
    {
    }
    TransferCommands verifying;
};

TEST_F(VerifyAfterSendTest, FollowsTheSettingAndPassesWhenTheControllerKeptEverything)
{
    // Only the working copy changes; the station 12 row is what a read-back would later show as
    // dropped.
    work(kStation12);
    // This first send runs with the setting as the fresh application folder leaves it.
    verifying.mnuSend_Click();
    EXPECT_TRUE(verifying.succeeded());
    EXPECT_FALSE(verifying.lastVerify().has_value()) << "off unless settings.ini says otherwise";
    // No "R" frame is among those sent while verifying is off.
    EXPECT_FALSE(framesSent().contains(QStringLiteral("R")));

    // The setting is stored under the application paths, not in the commands object, so the same
    // `verifying` picks it up on its next send without being rebuilt.
    ASSERT_TRUE(VerifyAfterSend::setEnabled(app.context().paths, true));
    EXPECT_TRUE(VerifyAfterSend::enabled(app.context().paths));
    verifying.mnuSend_Click();
    ASSERT_TRUE(verifying.lastVerify().has_value());
    EXPECT_TRUE(verifying.lastVerify()->received);
    // An empty list means every record read back matched what was sent.
    EXPECT_EQ(verifying.lastVerify()->differences, QStringList());
    EXPECT_TRUE(verifying.succeeded());
    EXPECT_EQ(messages().last(), QStringLiteral("Send data completed successfully."));
    // The working copy is what was sent, and the scratch copy is gone.
    EXPECT_EQ(rows(app.context().paths.TempDbPath(), QStringLiteral("SELECT clid_string FROM Clid WHERE "
                                                                    "clid_station = 12"))
                  .value(0)
                  .value(0)
                  .toString()
                  .trimmed(),
              QStringLiteral("Rm 12"));
    // Removing the scratch copy after a passing verify keeps the next verify from starting on a
    // stale read-back.
    EXPECT_FALSE(QFile::exists(VerifyAfterSend::scratchPath(app.context().paths)));
}

TEST_F(VerifyAfterSendTest, ARecordTheControllerDidNotKeepFailsTheSendWithItsLine)
{
    ASSERT_TRUE(VerifyAfterSend::setEnabled(app.context().paths, true));
    work(kStation12);
    // The simulated controller is told to drop the 'C' record of 12 after acknowledging it, so the
    // send itself completes and only the read-back can catch the loss.
    sim.faults().drops['C'] = 12;
    verifying.mnuSend_Click();
    EXPECT_FALSE(verifying.succeeded());
    // The failure text is the error header, the differences heading, then one line per difference
    // with the sent value left of the arrow and the value read back on the right: "Rm 12" was
    // sent, "" came back.
    EXPECT_EQ(messages().last(),
              QStringLiteral("Error sending data to Linnet.\r\nThe programming read back from the controller differs "
                             "from the one sent:\r\nStation 12: caller ID \"Rm 12\" → \"\""));
    // Exactly one record was dropped, which is why the message carries exactly one difference
    // line.
    EXPECT_EQ(sim.dropped().size(), 1);
}

// The command line against linnet-sim: send --verify, verify and diff.
class VerifyCommandLine : public ::testing::Test {
protected:
    // Copies the DEFAULT template under `name` and applies each statement, failing the test with
    // the SQL shown for any statement that does not run.
    QString site(const QString &name, const QStringList &statements)
    {
        const QString path = files.copyTemplate(QStringLiteral("DEFAULT"), name);
        Database db(path);
        for (const QString &sql : statements)
            EXPECT_TRUE(db.exec(sql)) << sql.toStdString();
        return path;
    }
    // Every run gets the test's own application folder, no pause and the simulator's device path
    // ahead of the command's arguments.
    CliRun cli(const SimProcess &sim, const QStringList &args)
    {
        return runCli(QStringList{QStringLiteral("--app-dir"), appDir.path(), QStringLiteral("--no-pause"),
                                  QStringLiteral("--device"), sim.path()} +
                      args);
    }
    TempAppFolder files;
    QTemporaryDir appDir;
};

TEST_F(VerifyCommandLine, SendVerifyPassesAndFailsListingTheDroppedRecord)
{
    const QString file = site(QStringLiteral("site.mdb"), {kStation12});
    {
        // The inner scope ends this simulator before the dropping one below starts, so the two
        // never serve at once.
        SimProcess sim;
        // An empty path means the simulator did not start, and every later run would fail for that
        // reason alone.
        ASSERT_FALSE(sim.path().isEmpty());
        const CliRun run = cli(sim, {QStringLiteral("send"), QStringLiteral("--verify"), file});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Send data completed successfully."))) << run.out.toStdString();

        // verify of the same file is equal; of another file lists the difference.
        const CliRun same = cli(sim, {QStringLiteral("verify"), QStringLiteral("--json"), file});
        EXPECT_EQ(same.status, 0) << same.err.toStdString();
        EXPECT_TRUE(QJsonDocument::fromJson(same.out.toUtf8()).object()[QStringLiteral("equal")].toBool())
            << same.out.toStdString();
        // other.mdb is the bare template, so it lacks the "Rm 12" that the controller now holds.
        const CliRun other = cli(sim, {QStringLiteral("verify"), site(QStringLiteral("other.mdb"), {})});
        EXPECT_EQ(other.status, 1) << other.err.toStdString();
        // For `verify` the file's value is on the left and the controller's on the right: the file
        // has "", the controller has "Rm 12". Exit status 1 means the two differ.
        EXPECT_EQ(other.out, QStringLiteral("Station 12: caller ID \"\" → \"Rm 12\"\n"));
    }
    // This simulator acknowledges the 'c' record of station 12 and does not keep it, matching the
    // fault used in the fixture test above.
    SimProcess dropping({QStringLiteral("--fault"), QStringLiteral("drop-record=c:12")});
    ASSERT_FALSE(dropping.path().isEmpty());
    const CliRun run = cli(dropping, {QStringLiteral("send"), QStringLiteral("--verify"), file});
    // Status 4 marks a send whose read-back differs, unlike 1, which `verify` uses for a plain
    // difference.
    EXPECT_EQ(run.status, 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Station 12: caller ID \"Rm 12\" → \"\""))) << run.err.toStdString();
}

// A reading that did not happen says why: the port's own failure, or that no
// controller answered.
TEST_F(VerifyCommandLine, AVerifyWithoutAReadingSaysWhy)
{
    const QString file = site(QStringLiteral("site.mdb"), {});
    // This run is built by hand rather than through cli(), because there is no simulator and the
    // device path must not exist.
    const CliRun missing =
        runCli({QStringLiteral("--app-dir"), appDir.path(), QStringLiteral("--no-pause"), QStringLiteral("--device"),
                QStringLiteral("/dev/linnet-no-such-device"), QStringLiteral("verify"), file});
    // A port that cannot be opened gets the same status 4 as a reading that did not happen.
    EXPECT_EQ(missing.status, 4);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Cannot open /dev/linnet-no-such-device: the device does not "
                                                    "exist")))
        << missing.err.toStdString();
    // The "silent" fault leaves the device present but unanswered, so the failure is the missing
    // answer, not the port.
    SimProcess silent({QStringLiteral("--fault"), QStringLiteral("silent")});
    ASSERT_FALSE(silent.path().isEmpty());
    const CliRun quiet = cli(silent, {QStringLiteral("verify"), file});
    EXPECT_EQ(quiet.status, 4);
    EXPECT_TRUE(quiet.err.contains(QStringLiteral("No controller answered."))) << quiet.err.toStdString();
}

TEST_F(VerifyCommandLine, DiffExitsByOutcome)
{
    const QString a = site(QStringLiteral("a.mdb"), {});
    const QString b = site(QStringLiteral("b.mdb"), {kStation12});
    const QString bad = site(QStringLiteral("bad.mdb"), {QStringLiteral("UPDATE Config SET System_Config = 4")});
    // `diff` compares two files and needs no device or pause options, so none are passed.
    const auto diff = [this](const QStringList &args) {
        return runCli(QStringList{QStringLiteral("--app-dir"), appDir.path(), QStringLiteral("diff")} + args);
    };
    // An unreadable file yields empty bytes, which would differ from `before` and fail the check
    // below.
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(b);
    const CliRun different = diff({a, b});
    EXPECT_EQ(different.status, 1) << different.err.toStdString();
    // Left is `a` (""), right is `b` ("Rm 12").
    EXPECT_EQ(different.out, QStringLiteral("Station 12: caller ID \"\" → \"Rm 12\"\n"));
    const CliRun equal = diff({QStringLiteral("--json"), b, b});
    EXPECT_EQ(equal.status, 0) << equal.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(equal.out.toUtf8()).object()[QStringLiteral("equal")].toBool());
    // A file whose Config row sets System_Config to 4 makes `diff` exit with 5, a status apart
    // from 0 (equal) and 1 (different).
    EXPECT_EQ(diff({a, bad}).status, 5);
    // The user's files are only read.
    EXPECT_EQ(bytes(b), before);
}
} // namespace
