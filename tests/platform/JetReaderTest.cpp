#include "platform/JetReader.h"
#include "JetFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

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

struct VersionCase {
    const char *file;
    char version;
    const char *failure;
};

class JetVersionByte : public ::testing::TestWithParam<VersionCase> {};

// A version byte Jet never writes, or one that names the other Jet format
// than the file's pages follow, is a damaged header: the file is read neither
// as the format it names nor taken for an Access 2007 file or a protected one.
TEST_P(JetVersionByte, ADamagedVersionByteIsTold)
{
    QTemporaryDir dir;
    const VersionCase &c = GetParam();
    const QString file = JetFixtures::patchedCopy(dir.path(), QString::fromLatin1(c.file), QStringLiteral("v.mdb"),
                                                  JetFixtures::RichSite::kVersionByte, QByteArray(1, c.version));
    const JetReader::Header header = JetReader::readHeader(file);
    EXPECT_EQ(header.format, Format::BadVersion);
    EXPECT_FALSE(header.passwordProtected);
    const JetReader::Result result = JetReader::read(file);
    EXPECT_FALSE(result.contents);
    EXPECT_EQ(result.kind, JetReader::Failure::Damaged);
    EXPECT_EQ(result.failure, QString::fromUtf8(c.failure));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, JetVersionByte,
    ::testing::Values(
        VersionCase{"rich-site.jet4.mdb", 0,
                    "the version byte of its header names Jet 3 (Access 97), but its pages are those of "
                    "Jet 4 (Access 2000-2003)"},
        VersionCase{"foreign-access97.jet3.mdb", 1,
                    "the version byte of its header names Jet 4 (Access 2000-2003), but its pages are "
                    "those of Jet 3 (Access 97)"},
        VersionCase{"rich-site.jet4.mdb", 7, "the version byte of its header (0x07) is none that Jet writes"},
        VersionCase{"foreign-access97.jet3.mdb", 2, "the version byte of its header (0x02) is none that Jet writes"}));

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

// A Jet 4 text is taken as the file stores it: libmdb's own conversion ends
// a text at a NUL and turns a character beyond U+FFFF into "??".
TEST(JetRead, KeepsTextsAsTheFileStoresThem)
{
    using namespace JetFixtures::RichSite;
    QTemporaryDir dir;
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    const QString archNum = QStringLiteral("1") + QChar(0) + QStringLiteral("2 ");
    const QString nul = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD") + QString(10, u' ');
    const QString beyond = QStringLiteral("A") + smile + QStringLiteral("B") + QString(11, u' ');
    for (const auto &[offset, text] :
         {std::pair{kStation5ArchNum, archNum}, std::pair{kStation5Text, nul}, std::pair{kStation5Text, beyond}}) {
        const QString file = JetFixtures::patchedCopy(dir.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                      QStringLiteral("texts.mdb"), offset, JetFixtures::ucs2(text));
        const JetReader::Result result = JetReader::read(file);
        ASSERT_TRUE(result.contents) << result.failure.toStdString();
        const JetReader::Table *clid = tableNamed(*result.contents, QStringLiteral("Clid"));
        ASSERT_NE(clid, nullptr);
        EXPECT_EQ(clid->rows.value(4).value(offset == kStation5ArchNum ? 1 : 2).toString(), text);
    }
}

// Only the tables asked for are read (their names matched without regard to
// case); the others are known by name alone.
TEST(JetRead, ReadsOnlyTheTablesAskedFor)
{
    const JetReader::Result result = JetReader::read(JetFixtures::path(QStringLiteral("foreign-access97.jet3.mdb")),
                                                     {QStringLiteral("TABLE1"), QStringLiteral("Absent")});
    ASSERT_TRUE(result.contents) << result.failure.toStdString();
    QStringList names, read;
    for (const JetReader::Table &table : result.contents->tables) {
        names << table.name;
        if (table.read)
            read << table.name;
        else
            EXPECT_TRUE(table.columns.isEmpty() && table.rows.isEmpty());
    }
    EXPECT_EQ(names, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    EXPECT_EQ(read, QStringList{"Table1"});
    EXPECT_EQ(tableNamed(*result.contents, QStringLiteral("Table1"))->rows.size(), 2);
}

// A table of more rows than any configuration holds is counted to its end,
// but only its first rows are kept: its size never makes it unreadable.
TEST(JetRead, KeepsTheFirstRowsOfALongTableAndCountsThemAll)
{
    QTemporaryDir dir;
    const int pages = JetReader::kKeptRows / 120 + 1; // the fixture's page holds 120 events
    const QString file = JetFixtures::withMoreEvents(dir.path(), QStringLiteral("long.mdb"), pages, 7);
    const JetReader::Result result = JetReader::read(file, {QStringLiteral("Event")});
    ASSERT_TRUE(result.contents) << result.failure.toStdString();
    const JetReader::Table *events = tableNamed(*result.contents, QStringLiteral("Event"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->rowCount, 120 * pages + 7);
    ASSERT_EQ(events->rows.size(), JetReader::kKeptRows);
    EXPECT_EQ(events->rows[120], events->rows[0]);
    EXPECT_EQ(events->rows[0].value(1), QVariant(QStringLiteral("00:50")));
}

// libmdb reads past the end of a cut file and crashes on some damaged pages;
// the reader says why and this process goes on.
TEST(JetRead, DamagedFilesAreReportedNotFatal)
{
    QTemporaryDir dir;
    const JetReader::Result cut = JetReader::read(JetFixtures::path(QStringLiteral("truncated.jet4.mdb")));
    EXPECT_FALSE(cut.contents);
    EXPECT_EQ(cut.kind, JetReader::Failure::CutShort);
    EXPECT_EQ(cut.failure,
              QStringLiteral("it ends 3136 bytes into a 4096-byte page, and its catalogue of tables cannot be read"));

    // Bytes appended to a whole file are not a file cut short: every table is there.
    QFile::copy(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb")), dir.filePath(QStringLiteral("more.mdb")));
    QFile more(dir.filePath(QStringLiteral("more.mdb")));
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write(QByteArray(100, 'x'));
    more.close();
    const JetReader::Result appended = JetReader::read(more.fileName());
    ASSERT_TRUE(appended.contents) << appended.failure.toStdString();
    EXPECT_EQ(tableNamed(*appended.contents, QStringLiteral("Event"))->rows.size(), 120);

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
        JetReader::read(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb")), {}, std::chrono::milliseconds(0));
    EXPECT_FALSE(slow.contents);
    EXPECT_EQ(slow.failure, QStringLiteral("reading it took longer than 0 seconds"));
}
} // namespace
