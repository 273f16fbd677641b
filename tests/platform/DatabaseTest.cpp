#include "platform/Database.h"
#include "platform/RecordSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.db"));
};
} // namespace

TEST_F(DatabaseTest, OpeningAMissingFileNeverCreatesIt)
{
    for (auto mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly}) {
        Database db(path, mode);
        EXPECT_FALSE(db.isOpen());
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DatabaseTest, AFileThatIsNotADatabaseIsRefusedAndLeftAsItWas)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    {
        Database db(path);
        EXPECT_FALSE(db.isOpen());
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
}

TEST_F(DatabaseTest, RecordSetReadsByPositionAndNameAndWritesThrough)
{
    {
        Database db(path, Database::Mode::Create);
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE \"Group\" (\"Group\" INTEGER, Service INTEGER)")));
        for (int g = 1; g <= 3; ++g)
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO \"Group\" VALUES (?, ?)"), {g, 0}));
        RecordSet rs(db, QStringLiteral("group"));
        ASSERT_TRUE(rs.ok());
        EXPECT_EQ(rs.count(), 3);
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("SERVICE")), 1);
        EXPECT_EQ(rs.value(2, 0).toInt(), 3);
        ASSERT_TRUE(rs.setValue(1, QStringLiteral("service"), 2));
        ASSERT_TRUE(rs.remove(0));
        ASSERT_TRUE(rs.addNew({9, 1}));
    }
    Database db(path, Database::Mode::ReadOnly);
    const auto rows = db.rows(QStringLiteral("SELECT \"Group\", Service FROM \"Group\" ORDER BY rowid"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (QList<QVariantList>{{2, 2}, {3, 0}, {9, 1}}));
}

TEST_F(DatabaseTest, CompactIntoWritesASoundCopy)
{
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    {
        Database db(path, Database::Mode::Create);
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (a)")));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES ('it''s')")));
        ASSERT_TRUE(db.integrityCheck());
        ASSERT_TRUE(db.compactInto(copy));
    }
    Database db(copy, Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT a FROM t"))->toString(), QStringLiteral("it's"));
}

TEST_F(DatabaseTest, ASharedMemoryPathIsOneDatabaseForEveryConnectionWhileOneIsOpen)
{
    const QString memory = Database::sharedMemoryPath(QStringLiteral("database test"));
    ASSERT_TRUE(Database::isSharedMemoryPath(memory));
    EXPECT_FALSE(Database::isSharedMemoryPath(path));
    {
        Database keeper(memory);
        ASSERT_TRUE(keeper.isOpen()) << qPrintable(keeper.lastError());
        ASSERT_TRUE(keeper.exec(QStringLiteral("CREATE TABLE t (a)")));
        {
            Database writer(memory);
            ASSERT_TRUE(writer.exec(QStringLiteral("INSERT INTO t VALUES (7)")));
        }
        Database reader(memory, Database::Mode::ReadOnly);
        EXPECT_EQ(reader.scalar(QStringLiteral("SELECT a FROM t"))->toInt(), 7);
        EXPECT_FALSE(reader.exec(QStringLiteral("INSERT INTO t VALUES (8)")));
        EXPECT_EQ(keeper.rowCount(QStringLiteral("t")), 1);
    }
    // Its last connection closed, the database is gone.
    Database again(memory);
    ASSERT_TRUE(again.isOpen());
    EXPECT_TRUE(again.tables().isEmpty());
}

// Statements are prepared once and run again: a reused one must behave as a
// fresh one would (values checked, no lock held, schema changes seen).
TEST_F(DatabaseTest, AReusedStatementBehavesAsAFreshOne)
{
    Database db(path, Database::Mode::Create);
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE T (a, b)")));
    const QString insert = QStringLiteral("INSERT INTO T (a, b) VALUES (?, ?)");
    ASSERT_TRUE(db.exec(insert, {1, 2}));
    // Too few values for a statement that ran before: refused, not run with
    // the values left from its last run.
    EXPECT_FALSE(db.exec(insert, {3}));
    EXPECT_EQ(db.rowCount(QStringLiteral("T")), 1);

    // A scalar that read one row of several holds no read lock afterwards:
    // another connection can write and this one sees it.
    ASSERT_TRUE(db.exec(insert, {3, 4}));
    const QString first = QStringLiteral("SELECT a FROM T ORDER BY a");
    EXPECT_EQ(db.scalar(first).value_or(QVariant()).toInt(), 1);
    {
        Database other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM T WHERE a = 1")));
    }
    EXPECT_EQ(db.scalar(first).value_or(QVariant()).toInt(), 3);

    // A column added after a statement was kept shows in its next run.
    const QString all = QStringLiteral("SELECT * FROM T");
    QStringList names;
    ASSERT_TRUE(db.rows(all, {}, &names));
    EXPECT_EQ(names, (QStringList{u"a"_qs, u"b"_qs}));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN c")));
    ASSERT_TRUE(db.rows(all, {}, &names));
    EXPECT_EQ(names, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    RecordSet rs(db, QStringLiteral("t"));
    ASSERT_TRUE(rs.ok());
    EXPECT_EQ(rs.table(), QStringLiteral("T"));
    EXPECT_EQ(rs.fields(), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));

    // A dropped table's kept statement fails instead of reading what was there.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE T")));
    EXPECT_FALSE(db.rows(all));
    EXPECT_TRUE(db.tableName(QStringLiteral("t")).isEmpty());
}
