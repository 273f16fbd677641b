/*
 * Tests PhoneListModel on the phone and command lists copied from their templates. openModel
 * builds a model for a mode, attaches Qt's model tester and opens the list that the mode's
 * definition names. shown() then flattens every cell into "number|description|value" text. The
 * tests fix each mode's titles and widths, the case-insensitive order and the read-only cells.
 * They also check that each add, change or remove rewrites the stored list and resets the model,
 * and that a closed or missing list has no rows.
 */
#include "PhoneListFixture.h"

#include "modem/phonelist/PhoneListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

class PhoneListModelTest : public PhoneListFixture {
protected:
    // The model of a mode on its list as stored now, watched by Qt's model
    // tester (which stops the program on a broken model contract).
    PhoneListModel &openModel(PhoneListMode mode = PhoneListMode::Dialling)
    {
        // The mode's definition supplies the database file name and the column titles checked
        // below.
        model = std::make_unique<PhoneListModel>(ctx().log, phoneListDefinition(mode));
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The second argument names the procedure a failure is logged under; the missing-list test
        // finds "frmPhoneList/Load" after passing "Load".
        EXPECT_TRUE(model->open(ctx().paths.file(model->definition().database), u"Initialize"_s));
        return *model;
    }

    // The rows as "number|description|value".
    QStringList shown() const
    {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    std::unique_ptr<PhoneListModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// One mode with its expected column titles and the single row its template list holds.
struct ColumnsCase {
    PhoneListMode mode;
    const char *descriptionTitle, *valueTitle, *firstRow;
};

class ModeColumns : public PhoneListModelTest, public ::testing::WithParamInterface<ColumnsCase> {};

TEST_P(ModeColumns, ShowTheModesListUnderItsTitlesAndWidths)
{
    const ColumnsCase &c = GetParam();
    PhoneListModel &m = openModel(c.mode);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QString::fromUtf8(c.descriptionTitle));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QString::fromUtf8(c.valueTitle));
    // Widths are in twips and are the same in every mode.
    EXPECT_EQ((QList<int>{m.columnTwips(0), m.columnTwips(1), m.columnTwips(2)}), (QList<int>{150, 3500, 3810}));
    EXPECT_EQ(shown(), QStringList{QString::fromUtf8(c.firstRow)});
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeColumns,
                         ::testing::Values(ColumnsCase{PhoneListMode::Dialling, "Description", "Phone Number",
                                                       "1|Main office|5551234"},
                                           ColumnsCase{PhoneListMode::Commands, "Modem", "Command",
                                                       "1|Generic Hayes compatible|AT&FE0Q0V1S0=1&W"},
                                           ColumnsCase{PhoneListMode::RemoteCommands, "Modem", "Command",
                                                       "1|Generic Hayes compatible|AT&FE0Q0V1S0=1&W"}));

TEST_F(PhoneListModelTest, NumbersTheEntriesInListOrderAndOnlyShowsThem)
{
    store({{u"Depot"_s, u"222"_s}, {u"annex"_s, u"111"_s}});
    ASSERT_TRUE(phones->exec(u"INSERT INTO PhoneList (Description, PhoneNumber) VALUES ('Bay', NULL)"_s));
    PhoneListModel &m = openModel();
    // Rows sort by description without letter case (annex, Bay, Depot), and the NULL number shows
    // as empty text.
    EXPECT_EQ(shown(), (QStringList{u"1|annex|111"_s, u"2|Bay|"_s, u"3|Depot|222"_s}));
    // The model is read-only: no cell is editable and setData refuses.
    EXPECT_FALSE(m.flags(m.index(0, 2)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(m.setData(m.index(0, 2), u"999"_s));
    // rowOf matches the value column and returns a 0-based row. "222" is Depot at row 2, the empty
    // text matches Bay's NULL number at row 1, and "Annex" matches no value, giving -1.
    EXPECT_EQ(m.rowOf(u"222"_s), 2);
    EXPECT_EQ(m.rowOf(u""_s), 1);
    EXPECT_EQ(m.rowOf(u"Annex"_s), -1);
}

TEST_F(PhoneListModelTest, EachEditWritesTheListAndResetsTheViewOnTheListAsStored)
{
    store({{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}, {u"C"_s, u"2"_s}});
    PhoneListModel &m = openModel();
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);

    EXPECT_TRUE(m.add(u"D"_s, u"4"_s));
    EXPECT_EQ(shown(), (QStringList{u"1|A|1"_s, u"2|B|2"_s, u"3|C|2"_s, u"4|D|4"_s}));
    // change replaces every entry whose value is "2", so both B and C become E|5 and the list
    // re-sorts around D.
    EXPECT_TRUE(m.change(u"2"_s, u"E"_s, u"5"_s));
    EXPECT_EQ(shown(), (QStringList{u"1|A|1"_s, u"2|D|4"_s, u"3|E|5"_s, u"4|E|5"_s}));
    // remove takes out only one of the two identical E|5 entries.
    EXPECT_TRUE(m.remove(u"E"_s, u"5"_s));
    EXPECT_EQ(shown(), (QStringList{u"1|A|1"_s, u"2|D|4"_s, u"3|E|5"_s}));
    // One reset per edit, three in all, and the stored rows match what was shown.
    EXPECT_EQ(resets.count(), 3);
    EXPECT_EQ(stored(), (Rows{{u"A"_s, u"1"_s}, {u"D"_s, u"4"_s}, {u"E"_s, u"5"_s}}));
    EXPECT_TRUE(logged().isEmpty());
}

TEST_F(PhoneListModelTest, AClosedOrMissingListHasNoRows)
{
    PhoneListModel &m = openModel();
    m.close();
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.rowCount(), 0);

    // Opening a missing file fails, leaves no rows and logs under the procedure name passed in.
    EXPECT_FALSE(m.open(ctx().paths.file(u"nolist"_s), u"Load"_s));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(logged().contains(u"frmPhoneList/Load"_s));
}

} // namespace
