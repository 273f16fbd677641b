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

// SQLite prepares a kept statement again when the schema changed since it was
// kept; each run must read the row as the table now is, whoever changed it and
// whether or not the change was rolled back. (A QSqlQuery kept across these
// changes wrote the longer row into a buffer sized for the shorter one.)
TEST_F(DatabaseTest, AKeptStatementReadsTheColumnsTheTableHasNowAfterEveryKindOfSchemaChange)
{
    Database db(path, Database::Mode::Create);
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE T (a, b)")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO T VALUES (1, 2)")));
    const QString all = QStringLiteral("SELECT * FROM T");
    const auto expectRow = [&](const QStringList &columns, const QVariantList &values) {
        QStringList names;
        const auto r = db.rows(all, {}, &names);
        ASSERT_TRUE(r) << db.lastError().toStdString();
        EXPECT_EQ(names, columns);
        ASSERT_EQ(r->size(), 1);
        EXPECT_EQ(r->first(), values);
    };
    expectRow({u"a"_qs, u"b"_qs}, {1, 2});

    // Changed on this connection: a column added, then one dropped.
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN c DEFAULT 3")));
    expectRow({u"a"_qs, u"b"_qs, u"c"_qs}, {1, 2, 3});
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE T DROP COLUMN a")));
    expectRow({u"b"_qs, u"c"_qs}, {2, 3});

    // Changed inside a savepoint, run there, then rolled back: the kept
    // statement was prepared for the savepoint's schema and must read the
    // older one again.
    ASSERT_TRUE(db.exec(QStringLiteral("SAVEPOINT s")));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN d DEFAULT 4")));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN e DEFAULT 5")));
    expectRow({u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}, {2, 3, 4, 5});
    ASSERT_TRUE(db.exec(QStringLiteral("ROLLBACK TO s")));
    expectRow({u"b"_qs, u"c"_qs}, {2, 3});
    ASSERT_TRUE(db.exec(QStringLiteral("RELEASE s")));

    // Changed by another connection: the table made again, wider.
    {
        Database other(path);
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE T")));
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE T (p, q, r, s, t)")));
        ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO T VALUES ('p', 'q', 'r', 's', 't')")));
    }
    expectRow({u"p"_qs, u"q"_qs, u"r"_qs, u"s"_qs, u"t"_qs}, {u"p"_qs, u"q"_qs, u"r"_qs, u"s"_qs, u"t"_qs});
}

// Values come back typed as the QtSql layer gives them, and go in as it binds
// them, so that every caller reads the same whichever path ran a statement.
TEST_F(DatabaseTest, ValuesKeepTheirTypesBothWays)
{
    Database db(path, Database::Mode::Create);
    const auto r = db.rows(QStringLiteral("SELECT NULL, 7, 1.5, 'é', x'00ff', typeof(?), typeof(?), typeof(?), "
                                          "typeof(?), typeof(?), ?"),
                           {QString(), QString(u""_qs), QVariant(true), QByteArray(), QVariant(), u"x"_qs});
    ASSERT_TRUE(r) << db.lastError().toStdString();
    const QVariantList row = r->value(0);
    EXPECT_EQ(row.value(0).typeId(), QMetaType::QString);
    EXPECT_TRUE(row.value(0).isNull());
    EXPECT_EQ(row.value(1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(row.value(2).typeId(), QMetaType::Double);
    EXPECT_EQ(row.value(3), QVariant(u"é"_qs));
    EXPECT_EQ(row.value(4), QVariant(QByteArray("\x00\xff", 2)));
    EXPECT_EQ(row.mid(5, 5), (QVariantList{u"null"_qs, u"text"_qs, u"integer"_qs, u"null"_qs, u"null"_qs}));
    EXPECT_EQ(row.value(10), QVariant(u"x"_qs));
    // A statement of two is refused, as the QtSql layer refuses it.
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT 1; SELECT 2")));
    EXPECT_TRUE(db.lastError().contains(u"multiple statements"_qs));
}
