// linnet-cli check-port --json: one JSON object a script can read, and the
// exit status saying whether a controller answered.
#include "Programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// For each case the test checks the exit status, that stdout is one JSON object, that it repeats
// the device, whether a controller answered, the finding keys in order, and that every finding has
// some text and a result of ok, warning or problem.
TEST(CheckPortCli, JsonHasEveryFindingAndTheExitStatusFollowsTheController)
{
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("app"));
    // The expected exit status, whether a controller answered, and the finding keys in the order
    // they must appear.
    struct Case {
        QString device;
        int status;
        bool answered;
        QStringList keys;
    };
    // A missing device gives exit status 1 and lacks the access and busy findings, which only
    // apply to a device that exists.
    const Case cases[] = {
        {sim.path(), 0, true, {"device", "access", "busy", "brltty", "modemmanager", "controller"}},
        {dir.filePath(QStringLiteral("no-such-tty")), 1, false, {"device", "brltty", "modemmanager", "controller"}},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli({QStringLiteral("--app-dir"), appDir, QStringLiteral("--device"), c.device,
                                   QStringLiteral("check-port"), QStringLiteral("--json")});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        QJsonParseError error;
        // object() gives an empty object when the output is not a JSON object, so the parse error
        // checked next is what tells a broken output apart.
        const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        EXPECT_EQ(root.value(QStringLiteral("device")).toString(), c.device);
        EXPECT_EQ(root.value(QStringLiteral("controllerAnswered")).toBool(), c.answered);
        QStringList keys;
        for (const QJsonValue &f : root.value(QStringLiteral("findings")).toArray()) {
            const QJsonObject o = f.toObject();
            keys << o.value(QStringLiteral("key")).toString();
            EXPECT_FALSE(o.value(QStringLiteral("text")).toString().isEmpty());
            EXPECT_TRUE(
                QStringList({"ok", "warning", "problem"}).contains(o.value(QStringLiteral("result")).toString()));
        }
        // Compared as ordered lists, so a finding in the wrong place fails as well as a missing
        // one.
        EXPECT_EQ(keys, c.keys);
        if (c.answered) {
            EXPECT_EQ(root.value(QStringLiteral("revision")).toString(), QStringLiteral("2.00"));
            EXPECT_EQ(root.value(QStringLiteral("revisions")).toArray().size(), 2);
        } else {
            // isNull() is false for a key that is absent, so this needs the key present with a
            // JSON null value.
            EXPECT_TRUE(root.value(QStringLiteral("revision")).isNull());
        }
    }
}
