#include "platform/JetReader.h"
#include "JetFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
using JetReader::ColumnType;
using JetReader::Format;

const JetReader::Table *tableNamed(const JetReader::Contents &contents, const QString &name)
{
    for (const JetReader::Table &table : contents.tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

struct HeaderCase {
    const char *file;
    Format format;
    int pageSize;
    bool password;
};

class JetHeader : public ::testing::TestWithParam<HeaderCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(JetHeader, GivesFormatPageSizeAndPassword)
{
    const HeaderCase &c = GetParam();
    QString file = JetFixtures::path(QString::fromLatin1(c.file));
    if (c.password)
        file = JetFixtures::withPassword(dir.path(), QString::fromLatin1(c.file), QStringLiteral("locked.mdb"));
    const JetReader::Header header = JetReader::readHeader(file);
    EXPECT_EQ(header.format, c.format);
    EXPECT_EQ(header.pageSize, c.pageSize);
    EXPECT_EQ(header.passwordProtected, c.password);
    if (c.format != Format::NotJet) {
        EXPECT_EQ(header.codePage, 1252);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JetHeader,
                         ::testing::Values(HeaderCase{"rich-site.jet4.mdb", Format::Jet4, 4096, false},
                                           HeaderCase{"foreign-access2000.jet4.mdb", Format::Jet4, 4096, false},
                                           HeaderCase{"foreign-access97.jet3.mdb", Format::Jet3, 2048, false},
                                           HeaderCase{"foreign-access2000.jet4.mdb", Format::Jet4, 4096, true},
                                           HeaderCase{"foreign-access97.jet3.mdb", Format::Jet3, 2048, true},
                                           HeaderCase{"rich-site.sqlite.mdb", Format::NotJet, 0, false}));

TEST(JetHeaderOther, AccessTwoThousandSevenIsNotReadAsJet)
{
    QTemporaryDir dir;
    const QString ace = JetFixtures::patchedCopy(dir.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                 QStringLiteral("new.accdb"), 13, QByteArray("ACE"));
    EXPECT_EQ(JetReader::readHeader(ace).format, Format::Ace);
    EXPECT_EQ(JetReader::read(ace).failure, QStringLiteral("it is not a Jet 3 or Jet 4 database"));
    EXPECT_EQ(JetReader::readHeader(dir.filePath(QStringLiteral("missing.mdb"))).format, Format::NotJet);
}

// The Access 97 file proves the Jet 3 path: 2048-byte pages, texts in the
// file's code page, every kind of column.
TEST(JetRead, ReadsAJetThreeFileWithTypedValues)
{
    const JetReader::Result result = JetReader::read(JetFixtures::path(QStringLiteral("foreign-access97.jet3.mdb")));
    ASSERT_TRUE(result.contents) << result.failure.toStdString();
    EXPECT_EQ(result.contents->format, Format::Jet3);
    QStringList names;
    for (const JetReader::Table &table : result.contents->tables)
        names << table.name;
    EXPECT_EQ(names, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    const JetReader::Table *table1 = tableNamed(*result.contents, QStringLiteral("Table1"));
    ASSERT_NE(table1, nullptr);
    ASSERT_EQ(table1->columns.size(), 9);
    EXPECT_EQ(table1->columns[0].type, ColumnType::Text);
    EXPECT_EQ(table1->columns[2].type, ColumnType::Integer);
    EXPECT_EQ(table1->columns[5].type, ColumnType::Real);
    EXPECT_EQ(table1->columns[6].type, ColumnType::Other);
    EXPECT_EQ(table1->columns[8].type, ColumnType::YesNo);
    ASSERT_EQ(table1->rows.size(), 2);
    const QVariantList &second = table1->rows[1];
    EXPECT_EQ(second[0], QVariant(QStringLiteral("abcdefg")));
    EXPECT_EQ(second[1], QVariant(QStringLiteral("hijklmnop")));
    EXPECT_EQ(second[2], QVariant(qint64(2)));
    EXPECT_EQ(second[4], QVariant(qint64(333333333)));
    EXPECT_DOUBLE_EQ(second[5].toDouble(), 444.555);
    EXPECT_EQ(second[8], QVariant(true));
    EXPECT_EQ(table1->rows[0][8], QVariant(false));
    EXPECT_EQ(tableNamed(*result.contents, QStringLiteral("Table2"))->columns.size(), 89);
}

// A Jet 3 text is bytes of the file's code page: Windows-1252 here, decoded
// byte for byte, so that the euro sign comes through and a byte the code page
// leaves undefined is kept rather than replaced.
TEST(JetRead, DecodesJetThreeTextsInTheWesternCodePage)
{
    QTemporaryDir dir;
    // The first three letters of "abcdefg" in Table1's second row.
    const QString file = JetFixtures::patchedCopy(dir.path(), QStringLiteral("foreign-access97.jet3.mdb"),
                                                  QStringLiteral("letters.mdb"), 65474, QByteArray("\x80\x9d\xe9"));
    const JetReader::Result result = JetReader::read(file);
    ASSERT_TRUE(result.contents) << result.failure.toStdString();
    const JetReader::Table *table1 = tableNamed(*result.contents, QStringLiteral("Table1"));
    ASSERT_NE(table1, nullptr);
    EXPECT_EQ(table1->rows.value(1).value(0).toString(), QString::fromUtf16(u"\u20ac\u009d\u00e9defg"));
}

TEST(JetRead, ReadsJetFourTextsAndBooleans)
{
    const JetReader::Result result = JetReader::read(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb")));
    ASSERT_TRUE(result.contents) << result.failure.toStdString();
    EXPECT_EQ(result.contents->format, Format::Jet4);
    const JetReader::Table *clid = tableNamed(*result.contents, QStringLiteral("Clid"));
    ASSERT_NE(clid, nullptr);
    ASSERT_EQ(clid->rows.size(), 96);
    EXPECT_EQ(clid->rows[4], (QVariantList{qint64(5), QStringLiteral("0035"), QStringLiteral("Gym € 5        ")}));
    EXPECT_EQ(clid->rows[3][2], QVariant(QStringLiteral("Œuvre 4        ")));
    const JetReader::Table *bgm = tableNamed(*result.contents, QStringLiteral("Bgm"));
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->rows.value(0).mid(0, 3), (QVariantList{true, false, true}));
}

// libmdb reads past the end of a cut file and crashes on some damaged pages;
// the reader says why and this process goes on.
TEST(JetRead, DamagedFilesAreReportedNotFatal)
{
    QTemporaryDir dir;
    const JetReader::Result cut = JetReader::read(JetFixtures::path(QStringLiteral("truncated.jet4.mdb")));
    EXPECT_FALSE(cut.contents);
    EXPECT_EQ(cut.failure,
              QStringLiteral("the file is cut short (40000 bytes, not a whole number of 4096-byte pages)"));

    // Cut at a page boundary: the size is right, the pages of the later tables are missing.
    const JetReader::Result pages = JetReader::read(
        JetFixtures::cutCopy(dir.path(), QStringLiteral("rich-site.jet4.mdb"), QStringLiteral("pages.mdb"), 60 * 4096));
    EXPECT_FALSE(pages.contents);
    EXPECT_EQ(pages.failure, QStringLiteral("the table Event holds 120 rows, of which only 0 can be read"));

    const pid_t self = ::getpid();
    const JetReader::Result crashed = JetReader::read(JetFixtures::crashing(dir.path()));
    EXPECT_EQ(::getpid(), self);
    EXPECT_FALSE(crashed.contents);
    EXPECT_EQ(crashed.failure, QStringLiteral("its structure is broken (the reader crashed on it)"));

    const JetReader::Result slow =
        JetReader::read(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb")), std::chrono::milliseconds(0));
    EXPECT_FALSE(slow.contents);
    EXPECT_EQ(slow.failure, QStringLiteral("reading it took longer than 0 seconds"));
}
} // namespace
