#include "platform/PgConnection.h"

#include "PgServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class PgConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PgServer::shared().ok()) << PgServer::shared().error().toStdString(); }
    PgServer &server() { return PgServer::shared(); }
};

TEST_F(PgConnectionTest, ConnectsByKeywordsOrUriWithThePasswordFromThePasswordFile)
{
    for (const QString &conninfo :
         {server().conninfo(QStringLiteral("tech1")), server().uri(QStringLiteral("tech1"))}) {
        PgConnection db;
        ASSERT_TRUE(db.connect(conninfo, 5, QStringLiteral("linnet-tests tech1@here")))
            << db.lastError().message.toStdString();
        EXPECT_TRUE(db.isOpen());
        const auto result = db.exec(QStringLiteral("SELECT current_user, current_setting('application_name')"));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->rows.value(0),
                  (QVariantList{QStringLiteral("tech1"), QStringLiteral("linnet-tests tech1@here")}));
    }
}

TEST_F(PgConnectionTest, ValuesGoAndComeBackUnchanged)
{
    PgConnection db;
    ASSERT_TRUE(db.connect(server().conninfo(QStringLiteral("postgres"))));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TEMP TABLE t (n int, s text, b bytea, at timestamptz)")));
    // Bytes with a NUL and every high value, a text that would break quoting,
    // a NULL of each kind, a time in UTC with milliseconds.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    const QString text = QStringLiteral("O'Brien; DROP TABLE t; -- \u00e9\u4e2d");
    const QDateTime at = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
    const auto inserted = db.exec(QStringLiteral("INSERT INTO t VALUES ($1, $2, $3, $4), ($5, $6, $7, $8)"),
                                  {42, text, bytes, at, QVariant(), QVariant(), QByteArray(), QVariant()});
    ASSERT_TRUE(inserted) << db.lastError().message.toStdString();
    EXPECT_EQ(inserted->affected, 2);

    const auto rows = db.exec(QStringLiteral("SELECT n, s, b, at = $1 FROM t ORDER BY n NULLS LAST"), {at});
    ASSERT_TRUE(rows) << db.lastError().message.toStdString();
    EXPECT_EQ(rows->columns,
              (QStringList{QStringLiteral("n"), QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("?column?")}));
    ASSERT_EQ(rows->rows.size(), 2);
    EXPECT_EQ(rows->rows[0][0].toInt(), 42);
    EXPECT_EQ(rows->rows[0][1].toString(), text);
    EXPECT_EQ(rows->rows[0][2].toByteArray(), bytes);
    EXPECT_EQ(rows->rows[0][3].toString(), QStringLiteral("t"));
    EXPECT_FALSE(rows->rows[1][0].isValid());
    EXPECT_FALSE(rows->rows[1][1].isValid());
    // An empty QByteArray is an empty bytea, not a NULL.
    EXPECT_EQ(rows->rows[1][2], QVariant(QByteArray()));
}

TEST_F(PgConnectionTest, AFailedStatementGivesTheServersMessageAndSqlState)
{
    PgConnection db;
    ASSERT_TRUE(db.connect(server().conninfo(QStringLiteral("postgres"))));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TEMP TABLE u (k text PRIMARY KEY)")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO u VALUES ('a')")));
    const struct {
        const char *sql;
        const char *state;
        const char *says;
    } cases[] = {
        {"INSERT INTO u VALUES ('a')", "23505", "duplicate key value violates unique constraint"},
        {"SELECT * FROM no_such_table", "42P01", "relation \"no_such_table\" does not exist"},
        {"SELEC 1", "42601", "syntax error"},
        {"SELECT 1; SELECT 2", "42601", "multiple commands"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_FALSE(db.exec(QString::fromUtf8(c.sql)));
        EXPECT_EQ(db.lastError().sqlState, QString::fromUtf8(c.state));
        EXPECT_TRUE(db.lastError().message.contains(QString::fromUtf8(c.says))) << db.lastError().message.toStdString();
        EXPECT_TRUE(db.isOpen());
    }
    // A transaction rolled back keeps the error that made it roll back.
    ASSERT_TRUE(db.begin());
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO u VALUES ('a')")));
    db.rollback();
    EXPECT_EQ(db.lastError().sqlState, QStringLiteral("23505"));
    EXPECT_TRUE(db.runScript(QStringLiteral("INSERT INTO u VALUES ('b'); INSERT INTO u VALUES ('c');")));
    EXPECT_EQ(db.exec(QStringLiteral("SELECT count(*) FROM u"))->rows.value(0).value(0).toInt(), 3);
}

TEST_F(PgConnectionTest, AFailedConnectionSaysWhyWithinItsTimeout)
{
    // A port that takes the connection and never answers, as a host behind a
    // firewall that drops packets would keep libpq waiting.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const struct {
        QString conninfo;
        const char *says;
    } cases[] = {
        {server().conninfo(QStringLiteral("tech1")) + QStringLiteral(" password=wrong"),
         "password authentication failed for user \"tech1\""},
        {server().conninfo(QStringLiteral("nobody")), "password"},
        {QStringLiteral("host=/nonexistent-folder dbname=linnet user=tech1"), "No such file or directory"},
        {QStringLiteral("host=127.0.0.1 port=%1 dbname=linnet user=tech1").arg(silent.serverPort()),
         "did not answer within 2 seconds"},
        {QStringLiteral("host=127.0.0.1 port=%1 dbname=linnet user=tech1 connect_timeout=3").arg(silent.serverPort()),
         "did not answer within 3 seconds"},
        {QStringLiteral("postgresql://tech1@[::1"), "IPv6 host address"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.conninfo.toStdString());
        PgConnection db;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(db.connect(c.conninfo, 2));
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(db.lastError().message.contains(QString::fromUtf8(c.says))) << db.lastError().message.toStdString();
        EXPECT_EQ(db.lastError().sqlState, QString());
        EXPECT_FALSE(db.exec(QStringLiteral("SELECT 1")));
    }
}

TEST_F(PgConnectionTest, APasswordIsNeverShown)
{
    const struct {
        const char *given;
        const char *shown;
    } cases[] = {
        {"host=db user=tech1 password=s3cret dbname=linnet", "host=db user=tech1 password=******** dbname=linnet"},
        {"host=db password = 'with space\\' quote' user=tech1", "host=db password = ******** user=tech1"},
        {"password=s3cret", "password=********"},
        {"postgresql://tech1:s3cret@db.example.com/linnet?sslmode=verify-full",
         "postgresql://tech1:********@db.example.com/linnet?sslmode=verify-full"},
        {"postgres://tech1@db/linnet?password=s3cret&sslmode=require",
         "postgres://tech1@db/linnet?password=********&sslmode=require"},
        {"postgresql://tech1@db.example.com/linnet?sslmode=verify-full",
         "postgresql://tech1@db.example.com/linnet?sslmode=verify-full"},
        {"service=linnet", "service=linnet"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PgConnection::withoutPassword(QString::fromUtf8(c.given)), QString::fromUtf8(c.shown));
}

TEST_F(PgConnectionTest, AServerThatGoesAwayFailsTheStatementAndIsThereAgainAfterItsRestart)
{
    PgConnection db;
    ASSERT_TRUE(db.connect(server().conninfo(QStringLiteral("tech1"))));
    ASSERT_TRUE(server().stop());
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(db.lastError().message.isEmpty());
    EXPECT_FALSE(db.isOpen());
    PgConnection refused;
    EXPECT_FALSE(refused.connect(server().conninfo(QStringLiteral("tech1"))));
    ASSERT_TRUE(server().start()) << server().error().toStdString();
    ASSERT_TRUE(db.connect(server().conninfo(QStringLiteral("tech1"))));
    EXPECT_TRUE(db.exec(QStringLiteral("SELECT 1")));
}

} // namespace
