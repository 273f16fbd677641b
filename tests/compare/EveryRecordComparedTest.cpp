// The compare sees every value a send carries: for each record a send builds
// from a table, a configuration whose table differs from the base in one
// value that changes what is sent is not equal to the base. A row whose
// decoder ignores its values (or a decoder that drops a field) fails here,
// named by its letter, the table and the column.
#include "OneValueChange.h"
#include "TempAppFolder.h"
#include "compare/ProgrammingDiff.h"
#include "compare/SendBodies.h"
#include "link/records/ProgrammingModel.h"
#include "link/records/RecordTypes.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

void PrintTo(const RecordType &type, std::ostream *os)
{
    *os << "row " << type.letter;
}

namespace {
std::string rowName(const ::testing::TestParamInfo<RecordType> &info)
{
    return std::string(1, info.param.letter);
}

std::vector<RecordType> recordsFromATable()
{
    std::vector<RecordType> rows;
    for (const RecordType *type : RecordTypes::sendOrder())
        if (type->table)
            rows.push_back(*type);
    return rows;
}

class EverySentRecord : public ::testing::TestWithParam<RecordType> {
protected:
    TempAppFolder app;
};
} // namespace

TEST_P(EverySentRecord, OneValueChangedInItsTableIsADifference)
{
    const RecordType &type = GetParam();
    const QString table = Schema::tableName(*type.table);
    const std::string row = "row " + std::string(1, type.letter) + " (" + table.toStdString() + ")";
    // Every board, so that every page group is sent; a row in every table.
    Database db(app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("base.mdb")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = 3")));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1) "
                                       "VALUES (3, '07:30', 2, 5, 1)")));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET archnum = '12  ', clid_string = 'Room 12        ' "
                                       "WHERE clid_station = 1")));
    const SendBodies base = SendBodies::build(db, app.context().log);
    ASSERT_TRUE(base.complete) << base.problems.join(u'\n').toStdString();
    const ProgrammingModel baseModel = ProgrammingModel::fromBodies(base.bodies);

    const auto values = OneValueChange::firstRowValues(db, table);
    ASSERT_TRUE(values) << row << ": the base configuration has no row in the table";
    const QStringList columns = db.columns(table);
    ASSERT_EQ(columns.size(), values->size());

    int seenBySend = 0;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const QVariant stored = (*values)[c];
        for (const QVariant &other : OneValueChange::otherValues(stored)) {
            ASSERT_TRUE(OneValueChange::setFirstRow(db, table, columns[c], other)) << db.lastError().toStdString();
            const SendBodies changed = SendBodies::build(db, app.context().log);
            ASSERT_TRUE(OneValueChange::setFirstRow(db, table, columns[c], stored));
            // A value the senders refuse, or one the controller never sees, says nothing here.
            if (!changed.complete || changed.bodies == base.bodies)
                continue;
            ++seenBySend;
            EXPECT_FALSE(ProgrammingDiff::compare(baseModel, ProgrammingModel::fromBodies(changed.bodies)).isEmpty())
                << row << ": " << columns[c].toStdString() << " changed from " << stored.toString().toStdString()
                << " to " << other.toString().toStdString()
                << " changes what is sent, but the compare finds the two programmings equal";
            break;
        }
    }
    EXPECT_GT(seenBySend, 0) << row << ": no single value of its table changes what is sent";
}

INSTANTIATE_TEST_SUITE_P(Rows, EverySentRecord, ::testing::ValuesIn(recordsFromATable()), rowName);
