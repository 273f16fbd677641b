/*
 * Tests PhoneListTable directly on the copied phone list. SetUp points the table at PhoneList with
 * its description and value columns, and openList opens the file and loads the rows. entries()
 * then reads back the loaded order. The tests fix the case-insensitive sort, the blank row left by
 * deleting the last entry, first-match delete and the update of every row holding an old value.
 * They also cover exact storage of awkward text, exact value lookup and where each failure is
 * logged.
 */
#include "PhoneListFixture.h"

#include "modem/phonelist/PhoneListTable.h"

using namespace Qt::StringLiterals;

namespace {

class PhoneListTableTest : public PhoneListFixture {
protected:
    void SetUp() override
    {
        PhoneListFixture::SetUp();
        // Names the table and its two columns; a test below repoints it at a missing table to
        // force a load failure.
        table.setTable(u"PhoneList"_s, u"Description"_s, u"PhoneNumber"_s);
    }

    // Opens the list as it is stored now.
    void openList()
    {
        ASSERT_TRUE(table.open(ctx().paths.file(u"phonelst"_s), u"Initialize"_s));
        // open alone loads nothing; requery reads the rows that entries() and FindRow use.
        ASSERT_TRUE(table.requery(u"Initialize"_s));
    }

    Rows entries() const
    {
        Rows result;
        for (const PhoneEntry &e : table.entries())
            result.append({e.description, e.value});
        return result;
    }

    PhoneListTable table{ctx().log};
};

TEST_F(PhoneListTableTest, ListsEntriesByDescriptionThenValueIgnoringLetterCase)
{
    store({{u"b"_s, u"2"_s}, {u"A"_s, u"9"_s}, {u"a"_s, u"1"_s}, {u"B"_s, u"1"_s}});
    openList();
    // Descriptions compare without letter case and ties fall to the value: a|1 comes before A|9,
    // and B|1 before b|2.
    EXPECT_EQ(entries(), (Rows{{u"a"_s, u"1"_s}, {u"A"_s, u"9"_s}, {u"B"_s, u"1"_s}, {u"b"_s, u"2"_s}}));
}

TEST_F(PhoneListTableTest, DeletingTheOnlyEntryLeavesOneBlankRowThatTheNextAddFills)
{
    store({{u"Main office"_s, u"5551234"_s}});
    openList();
    EXPECT_TRUE(table.deleteEntry(u"Main office"_s, u"5551234"_s));
    // The last entry is not removed but blanked, so the list keeps one empty row.
    EXPECT_EQ(stored(), (Rows{{QString(), QString()}}));
    EXPECT_EQ(entries(), (Rows{{QString(), QString()}}));

    // The first add fills the blank row instead of adding beside it; the next add appends a row.
    EXPECT_TRUE(table.InsertNewPhone(u"Depot"_s, u"777"_s));
    EXPECT_EQ(stored(), (Rows{{u"Depot"_s, u"777"_s}}));

    EXPECT_TRUE(table.InsertNewPhone(u"Annex"_s, u"888"_s));
    EXPECT_EQ(stored(), (Rows{{u"Annex"_s, u"888"_s}, {u"Depot"_s, u"777"_s}}));
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(PhoneListTableTest, DeleteRemovesOnlyTheFirstMatchingEntryAndFindsNullFields)
{
    store({{u"A"_s, u"1"_s}, {u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}});
    ASSERT_TRUE(phones->exec(u"INSERT INTO PhoneList (Description, PhoneNumber) VALUES (NULL, '3')"_s));
    openList();
    // Rows count from 1; the NULL description sorts first and reads back as empty text.
    EXPECT_EQ(table.entry(1).description, QString()); // Null shows as empty

    // Only one of the two A|1 rows goes, and an empty description matches the NULL one.
    EXPECT_TRUE(table.deleteEntry(u"A"_s, u"1"_s));
    EXPECT_TRUE(table.deleteEntry(QString(), u"3"_s));
    EXPECT_EQ(stored(), (Rows{{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}}));

    // A pair that is not present fails, changes nothing and is logged under cmdDelete.
    EXPECT_FALSE(table.deleteEntry(u"A"_s, u"2"_s)); // no such pair
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(logged(), QStringList{u"frmPhoneList/cmdDelete"_s});
}

TEST_F(PhoneListTableTest, EditChangesEveryEntryWithTheOldValue)
{
    store({{u"North"_s, u"100"_s}, {u"South"_s, u"100"_s}, {u"East"_s, u"1000"_s}});
    openList();
    // Every row whose value is exactly "100" is rewritten; "1000" is not a match.
    EXPECT_TRUE(table.UpdatePhoneList(u"100"_s, u"Both"_s, u"200"_s));
    EXPECT_EQ(entries(), (Rows{{u"Both"_s, u"200"_s}, {u"Both"_s, u"200"_s}, {u"East"_s, u"1000"_s}}));
}

// Typed text reaches the database only as bound values.
class StoredExactly : public PhoneListTableTest, public ::testing::WithParamInterface<const char *> {};

// Quotes, SQL text, LIKE wildcards and non-ASCII letters must come back unchanged through add,
// edit and delete, with nothing logged.
TEST_P(StoredExactly, ThroughAddEditAndDelete)
{
    const QString text = QString::fromUtf8(GetParam());
    store({{u"Main office"_s, u"5551234"_s}});
    openList();

    ASSERT_TRUE(table.InsertNewPhone(text, text));
    // FindRow searches the value, which holds the same text here.
    EXPECT_EQ(table.entry(table.FindRow(text)).description, text);

    ASSERT_TRUE(table.UpdatePhoneList(u"5551234"_s, text + u"x"_s, text + u"y"_s));
    EXPECT_TRUE(stored().contains(std::pair{text + u"x"_s, text + u"y"_s}));

    ASSERT_TRUE(table.deleteEntry(text, text));
    EXPECT_EQ(stored(), (Rows{{text + u"x"_s, text + u"y"_s}}));
    EXPECT_TRUE(logged().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredExactly,
                         ::testing::Values("O'Brien's", "'; DROP TABLE PhoneList; --", "\"quoted\" 50%_",
                                           "x' OR '1'='1", "Zoë ☎"));

struct FindCase {
    const char *value;
    int row;
};
class FindRowCase : public PhoneListTableTest, public ::testing::WithParamInterface<FindCase> {};

// Lookup is exact and case-sensitive and returns the first matching 1-based row. It returns 0 when
// nothing matches, as with a prefix, a trailing space or empty text.
TEST_P(FindRowCase, MatchesExactlyWithLetterCase)
{
    store({{u"a"_s, u"ATDT9"_s}, {u"b"_s, u"atdt9"_s}, {u"c"_s, u"ATDT9"_s}});
    openList();
    EXPECT_EQ(table.FindRow(QString::fromUtf8(GetParam().value)), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Values, FindRowCase,
                         ::testing::Values(FindCase{"ATDT9", 1}, FindCase{"atdt9", 2}, FindCase{"ATDT", 0},
                                           FindCase{"ATDT9 ", 0}, FindCase{"", 0}));

TEST_F(PhoneListTableTest, FailuresAreLoggedUnderTheListWindow)
{
    PhoneListTable missing{ctx().log};
    // Opening a missing file fails without creating it, and an insert on the unopened table fails
    // and is logged.
    EXPECT_FALSE(missing.open(ctx().paths.file(u"nosuchlist"_s), u"Initialize"_s));
    EXPECT_FALSE(QFile::exists(ctx().paths.file(u"nosuchlist"_s)));
    EXPECT_FALSE(missing.InsertNewPhone(u"A"_s, u"1"_s));

    openList();
    table.setTable(u"NoSuchTable"_s, u"Description"_s, u"PhoneNumber"_s);
    // A load from a missing table fails and leaves no rows.
    EXPECT_FALSE(table.requery(u"LoadGrid"_s));
    EXPECT_EQ(table.count(), 0);

    const QStringList log = logged();
    for (const QString &entry :
         {u"frmPhoneList/Initialize"_s, u"frmPhoneList/InsertNewPhone"_s, u"frmPhoneList/LoadGrid"_s})
        EXPECT_TRUE(log.contains(entry)) << entry.toStdString();
}

TEST_F(PhoneListTableTest, RefusedStatementReportsFailureAndKeepsTheList)
{
    store({{u"A"_s, u"1"_s}});
    // The trigger aborts every UPDATE, so the edit below fails at the database.
    ASSERT_TRUE(
        phones->exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON PhoneList BEGIN SELECT RAISE(ABORT, 'no'); END"_s));
    openList();
    // The loaded rows stay as they were and the failure is logged once under UpdatePhoneList.
    EXPECT_FALSE(table.UpdatePhoneList(u"1"_s, u"B"_s, u"2"_s));
    EXPECT_EQ(entries(), (Rows{{u"A"_s, u"1"_s}}));
    EXPECT_EQ(logged(), QStringList{u"frmPhoneList/UpdatePhoneList"_s});
}

} // namespace
