// Files saved before the format grew: the upgrade on open, and the list of
// tables the template, the validity check and a receive share.
#include "config/SchemaUpgrade.h"
#include "LifecycleFixture.h"
#include "config/Schema.h"
#include "config/ValidityCheck.h"
#include "platform/Database.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// Every row of a table, ordered by row number, each as text.
QStringList rowsOf(Database &db, const QString &table)
{
    QStringList out;
    for (const QVariantList &row : db.rows(u"SELECT * FROM "_s + Database::quoted(table) + u" ORDER BY rowid"_s)
                                       .value_or(QList<QVariantList>{})) {
        QStringList values;
        for (const QVariant &v : row)
            values << (v.isNull() ? u"NULL"_s : v.toString());
        out << values.join(u'|');
    }
    return out;
}

// A file of the previous format: the template less one table or one column.
struct PreviousFormat {
    const char *name;
    const char *statement; // what the previous format lacked
    const char *table;     // the table the upgrade restores
    QString added;         // its log line
};

const PreviousFormat kPrevious[] = {
    {"TableMissing", "DROP TABLE DipSwitch", "DipSwitch", u"table DipSwitch with 1 row"_s},
    {"TableOfManyRows", "DROP TABLE ClassService", "ClassService", u"table ClassService with 16 rows"_s},
    {"LastColumnMissing", "ALTER TABLE Bgm DROP COLUMN PageGroup16", "Bgm", u"column Bgm.PageGroup16"_s},
    // The template's row holds 1 where the column's default is 0: the row wins.
    {"ColumnOfAOneRowTable", "ALTER TABLE EmergencyPG DROP COLUMN PageGroup16", "EmergencyPG",
     u"column EmergencyPG.PageGroup16"_s},
};
} // namespace

class SchemaUpgradePrevious : public LifecycleTest, public ::testing::WithParamInterface<PreviousFormat> {};

// The file opens, the working copy holds the template's table or column, the
// log says what was added, and the user's file is left as it was; also when
// another configuration was open, whose close checks the file first. All three
// expansion boards, so that no page group is cleared for an absent board.
TEST_P(SchemaUpgradePrevious, OpensWithWhatTheFileLackedAddedToTheWorkingCopy)
{
    const QString file = validFile();
    exec(file, {u"UPDATE Config SET System_Config = 3"_s, QString::fromLatin1(GetParam().statement)});
    const QByteArray before = bytes(file);
    // With a configuration open, the file is checked before that one closes.
    openValidFile(u"open.mdb"_s);

    ASSERT_TRUE(files.OpenDatabase(file)) << lastPrompt().toStdString();

    const QString table = QString::fromLatin1(GetParam().table);
    Database work(paths().TempDbPath(), Database::Mode::ReadOnly);
    Database tmpl(paths().DefaultDbPath(), Database::Mode::ReadOnly);
    EXPECT_EQ(rowsOf(work, table), rowsOf(tmpl, table));
    EXPECT_EQ(work.scalar(u"SELECT System_Config FROM Config"_s).value_or(QVariant()).toInt(), 3);
    EXPECT_TRUE(ValidityCheck::check(work).valid) << ValidityCheck::check(work).problems.join(u"; ").toStdString();
    EXPECT_EQ(bytes(file), before);
    EXPECT_EQ(value(paths().ErrorsDbPath(),
                    u"SELECT errdesc FROM Error WHERE errfcn = 'UpgradeFormat' ORDER BY rowid DESC LIMIT 1"_s)
                  .toString(),
              u"Upgraded to the current format: added "_s + GetParam().added);
}

INSTANTIATE_TEST_SUITE_P(Cases, SchemaUpgradePrevious, ::testing::ValuesIn(kPrevious),
                         [](const auto &info) { return std::string(info.param.name); });

using SchemaUpgradeTest = LifecycleTest;

TEST_F(SchemaUpgradeTest, ACurrentFileGetsNothingAndNoLogLine)
{
    const QString file = validFile();
    ASSERT_TRUE(files.OpenDatabase(file));
    Database work(paths().TempDbPath());
    const SchemaUpgrade::Result again = SchemaUpgrade::apply(work, paths().DefaultDbPath());
    EXPECT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_TRUE(again.added.isEmpty()) << again.added.join(u"; ").toStdString();
    EXPECT_EQ(value(paths().ErrorsDbPath(), u"SELECT count(*) FROM Error WHERE errfcn = 'UpgradeFormat'"_s).toInt(), 0);
}

TEST(SchemaUpgrade, WithoutItsTemplateNothingIsChangedAndNoFileIsMade)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"site.mdb"_s);
    const QString missing = dir.filePath(u"DEFAULT"_s);
    Database db(file, Database::Mode::Create);
    ASSERT_TRUE(db.exec(u"CREATE TABLE Config (System_Config INTEGER)"_s));
    const SchemaUpgrade::Result r = SchemaUpgrade::apply(db, missing);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(u"does not exist"_s)) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(db.tables(), QStringList{u"Config"_s});
}

// A template column that is NOT NULL without a default cannot be added as
// such: it is added nullable and filled from the template's row of the same
// number; rows the template lacks keep no value. The tables the template
// lacks are kept, and names match in any letter case.
TEST(SchemaUpgrade, ColumnsWithoutADefaultTakeTheTemplatesRowsAndExtraTablesStay)
{
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(u"DEFAULT"_s);
    {
        Database t(templatePath, Database::Mode::Create);
        ASSERT_TRUE(t.exec(u"CREATE TABLE Zone (Id INTEGER NOT NULL, Label TEXT NOT NULL)"_s));
        ASSERT_TRUE(t.exec(u"INSERT INTO Zone VALUES (1, 'North'), (2, 'South')"_s));
    }
    Database db(dir.filePath(u"site.mdb"_s), Database::Mode::Create);
    ASSERT_TRUE(db.exec(u"CREATE TABLE zone (id INTEGER NOT NULL)"_s));
    ASSERT_TRUE(db.exec(u"INSERT INTO zone VALUES (7), (8), (9)"_s));
    ASSERT_TRUE(db.exec(u"CREATE TABLE Mine (x)"_s));

    const SchemaUpgrade::Result r = SchemaUpgrade::apply(db, templatePath);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.added, QStringList{u"column zone.Label"_s});
    EXPECT_EQ(rowsOf(db, u"zone"_s), (QStringList{u"7|North"_s, u"8|South"_s, u"9|NULL"_s}));
    EXPECT_EQ(db.tables(), (QStringList{u"zone"_s, u"Mine"_s}));
    EXPECT_EQ(db.scalar(u"SELECT count(*) FROM pragma_database_list"_s).value_or(QVariant()).toInt(), 1)
        << "the template was left attached";
}

// The template is the current format: its tables are exactly the list the
// validity check and a receive read. A table added to one and not the other
// fails here, naming it.
TEST(SchemaTables, TheTemplateHoldsExactlyTheListedTables)
{
    Database tmpl(QStringLiteral(LINNET_TEMPLATE_DIR) + u"/DEFAULT"_s, Database::Mode::ReadOnly);
    ASSERT_TRUE(tmpl.isOpen());
    QStringList listed;
    for (int t = 0; t < Schema::TableCount; ++t)
        listed << Schema::tableName(Schema::Table(t));
    QStringList inTemplate = tmpl.tables();
    listed.sort(Qt::CaseInsensitive);
    inTemplate.sort(Qt::CaseInsensitive);
    EXPECT_EQ(inTemplate, listed);
    EXPECT_TRUE(ValidityCheck::check(tmpl).valid) << ValidityCheck::check(tmpl).problems.join(u"; ").toStdString();
}
