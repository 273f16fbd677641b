#include "link/records/RecordTypes.h"

#include "RecordsFixture.h"
#include "link/records/ProgrammingModel.h"
#include "link/records/ReceiveTables.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordSenders.h"

#include <set>

// Every row of the table of record types, checked by the rules a row must
// keep and through the code that reads it: the senders and readers it names
// and the compare module's decoder. A new row is covered without a new test.

// A failing row is named by its letter.
void PrintTo(const RecordType &type, std::ostream *os)
{
    *os << "row " << type.letter;
}

namespace {
std::string rowName(const ::testing::TestParamInfo<RecordType> &info)
{
    return std::string(1, info.param.letter);
}

std::vector<RecordType> recordsOfASend()
{
    std::vector<RecordType> rows;
    for (const RecordType *type : RecordTypes::sendOrder())
        rows.push_back(*type);
    return rows;
}

int receivedLength(const RecordType &type)
{
    return type.format() ? type.format()->receivedLength : 0;
}

// What a row lacks that the code reading it relies on, one line a slip.
QStringList slipsOf(const RecordType &type)
{
    QStringList slips;
    const MessageFormat *format = type.format();
    if (!format)
        slips << QStringLiteral("no row in the table of message formats");
    // A record the controller sends in answer to a receive request is stored,
    // or a Receive drops it and still reports that it completed.
    if (type.controllerPosition > 0 && !type.endOfData && !type.read)
        slips << QStringLiteral("the controller sends it, but it has no reader");
    if (type.read) {
        if (!type.reader || !type.readFailure)
            slips << QStringLiteral("its reader has no name or no failure text for the logs");
        if (!type.table)
            slips << QStringLiteral("its reader has no table to write");
        if (receivedLength(type) == 0)
            slips << QStringLiteral("it is read, but its format has no received length: the framing refuses it");
    }
    if (type.send) {
        if (!type.sender)
            slips << QStringLiteral("its sender has no name for the logs");
        if (!type.decode)
            slips << QStringLiteral("it is sent, but the compare has no decoder for it");
        if (!type.endOfData && !type.table)
            slips << QStringLiteral("it is sent, but names no table to build it from");
        if (format && !format->tracedSent)
            slips << QStringLiteral("it is sent, but its format keeps it out of the transmit trace");
        if (type.controllerPosition == 0)
            slips << QStringLiteral("it is sent, but the controller never sends it back to a receive");
    }
    return slips;
}
} // namespace

TEST(RecordTypeTable, EveryRowIsComplete)
{
    std::set<char> letters;
    for (const RecordType &type : RecordTypes::all()) {
        EXPECT_TRUE(letters.insert(type.letter).second) << "row " << type.letter << ": letter twice";
        EXPECT_EQ(RecordTypes::find(type.letter), &type);
        const QStringList slips = slipsOf(type);
        EXPECT_TRUE(slips.isEmpty()) << "row " << type.letter << ": " << slips.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_EQ(RecordTypes::find('Y'), nullptr);

    const auto send = RecordTypes::sendOrder();
    ASSERT_FALSE(send.isEmpty());
    EXPECT_EQ(send.front()->letter, 'X'); // the boards before the page groups that depend on them
    EXPECT_TRUE(send.back()->endOfData);
    const auto controller = RecordTypes::controllerOrder();
    EXPECT_EQ(controller.size(), send.size()); // a controller answers with every record a send carries
    EXPECT_EQ(controller.front()->letter, 'X');
    EXPECT_TRUE(controller.back()->endOfData);
}

// The rules catch the slips they are written for: a row as a newcomer could
// leave it.
TEST(RecordTypeTable, AnIncompleteRowIsNamedBySlip)
{
    RecordType withoutReader = *RecordTypes::find('M');
    withoutReader.read = nullptr;
    EXPECT_EQ(slipsOf(withoutReader), QStringList{QStringLiteral("the controller sends it, but it has no reader")});

    RecordType withoutFormat = *RecordTypes::find('M');
    withoutFormat.letter = 'Y';
    EXPECT_TRUE(slipsOf(withoutFormat).contains(QStringLiteral("no row in the table of message formats")));

    RecordType withoutTable = *RecordTypes::find('M');
    withoutTable.table.reset();
    EXPECT_TRUE(slipsOf(withoutTable).contains(QStringLiteral("its reader has no table to write")));
}

class EveryRecordOfASend : public RecordsFixture, public ::testing::WithParamInterface<RecordType> {
protected:
    // The bodies the row's sender builds from the working database.
    QStringList sent(Database &database, int boards)
    {
        FakeTransferLink out;
        TransferFlags sendFlags;
        RecordSenders senders(database, boards, out, log, sendFlags);
        (senders.*GetParam().send)();
        EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'\n').toStdString();
        return out.sent;
    }
};

TEST_P(EveryRecordOfASend, BodiesHaveTheirLengthDecodeAndComeBackThroughTheReader)
{
    const RecordType &type = GetParam();
    // Three boards: every page group exists, so a reader keeps all sixteen.
    exec(s("UPDATE Config SET System_Config = 3"));
    exec(s("INSERT INTO Event VALUES (3, '07:45', 2, 5, 1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,1)"));
    exec(s("UPDATE Clid SET archnum = '12  ', clid_string = 'Room 7         ' WHERE clid_station = 7"));
    exec(s("UPDATE SchedDays SET Tuesday = (Schedule = 3)"));
    exec(s("UPDATE ClockDef SET ClockEnabled = 1, ClockA = 4, ClockB = 8"));
    const QStringList bodies = sent(*db, 3);
    ASSERT_FALSE(bodies.isEmpty());
    for (const QString &body : bodies) {
        EXPECT_EQ(body.front(), QChar(type.letter)) << body.toStdString();
        EXPECT_EQ(body.size(), receivedLength(type)) << body.toStdString();
        EXPECT_EQ(RecordMessages::bodyFault(body), QString()) << body.toStdString();
    }
    const ProgrammingModel model = ProgrammingModel::fromBodies(QStringList{s("X3")} + bodies);
    EXPECT_EQ(model.unreadable, QStringList());

    if (!type.read)
        return;
    // Read into a fresh default configuration and sent again: the same bodies.
    const QString copy = app.copyTemplate(s("DEFAULT"), s("received.mdb"));
    {
        RecordReaders::Received received;
        received.ExpansionBoards = 3;
        FakeTransferLink readerLink;
        ReceiveTables tables(log);
        ASSERT_TRUE(tables.Open_Tables(copy));
        RecordReaders readers(tables, received, readerLink, log);
        for (const QString &body : bodies)
            (readers.*type.read)(body);
        EXPECT_TRUE(readerLink.log.isEmpty()) << readerLink.log.join(u'\n').toStdString();
    }
    Database again(copy);
    const int boards = again.scalar(s("SELECT System_Config FROM Config")).value_or(0).toInt();
    EXPECT_EQ(sent(again, boards), bodies);
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryRecordOfASend, ::testing::ValuesIn(recordsOfASend()), rowName);
