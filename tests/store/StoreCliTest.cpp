#include "Programs.h"
#include "StoreFixture.h"

namespace {

class StoreCliTest : public StoreFixture {
protected:
    CliRun cli(const QStringList &args)
    {
        return runCli(QStringList{QStringLiteral("--app-dir"), m_app.filePath(QStringLiteral("app"))} + args);
    }
    QTemporaryDir m_app;
};

TEST_F(StoreCliTest, InitMakesTheSchemaThenFindsItUpToDateAndAnotherLoginIsRefused)
{
    const QString empty = server().freshDatabase();
    const QString owner = server().conninfo(QStringLiteral("postgres"), empty);
    CliRun run = cli({QStringLiteral("store"), QStringLiteral("init"), owner});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("The team store %1 now has schema %2 (applied 1").arg(owner).arg(StoreSchema::latest())))
        << run.out.toStdString();
    run = cli({QStringLiteral("store"), QStringLiteral("init"),
               owner + QStringLiteral(" password=") + server().password(QStringLiteral("postgres"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("The team store %1 password=******** is up to date (schema %2).\n")
                           .arg(owner)
                           .arg(StoreSchema::latest()));

    // A technician may not make a schema in a database it does not own.
    const QString other = server().freshDatabase();
    run = cli({QStringLiteral("store"), QStringLiteral("init"), server().conninfo(QStringLiteral("tech1"), other)});
    EXPECT_EQ(run.status, 11);
    EXPECT_EQ(run.err, QStringLiteral("The team store %1 was left as it was: permission denied for database %2\n")
                           .arg(server().conninfo(QStringLiteral("tech1"), other), other));
    EXPECT_EQ(
        server().psql(QStringLiteral("SELECT 1/(1 - count(*)) FROM pg_namespace WHERE nspname = 'linnet'"), other),
        true);

    run = cli({QStringLiteral("store"), QStringLiteral("frobnicate")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("store init URI"))) << run.err.toStdString();
}

} // namespace
