#include "link/records/RecordTypes.h"

#include "LinkFixture.h"
#include "RecordsFixture.h"
#include "link/LinkFrame.h"
#include "link/records/ProgrammingModel.h"
#include "link/records/ReceiveTables.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordSenders.h"

#include <set>

// Every row of the table of record types, checked through the code that reads
// it: the senders and readers it names, the framing's length check, the traces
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

// A body of the row's received length: the letter, then digits.
QByteArray sampleBody(const RecordType &type)
{
    return type.letter + QByteArray(std::max(type.receivedLength - 1, 0), '0');
}
} // namespace

TEST(RecordTypeTable, RowsAreConsistent)
{
    std::set<char> letters;
    for (const RecordType &type : RecordTypes::all()) {
        SCOPED_TRACE(std::string(1, type.letter));
        EXPECT_TRUE(letters.insert(type.letter).second) << "letter twice";
        EXPECT_EQ(RecordTypes::find(type.letter), &type);
        // A record the tool reads must have a length, or the framing refuses it.
        if (type.read) {
            EXPECT_GT(type.receivedLength, 0);
        }
        // What a send carries is in the transmit trace and can be compared.
        if (type.send) {
            EXPECT_TRUE(type.tracedSent);
            EXPECT_NE(type.decode, nullptr);
            EXPECT_NE(type.sender, nullptr);
        }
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
        EXPECT_EQ(body.size(), type.receivedLength) << body.toStdString();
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

class EveryRecordType : public ::testing::TestWithParam<RecordType> {};

TEST_P(EveryRecordType, FramingChecksTheRowsLength)
{
    const RecordType &type = GetParam();
    const auto verdict = [](const QByteArray &body) {
        const QByteArray text = body + LinkFrame::checksum(body);
        return LinkFrame::validate(text.constData(), std::size_t(text.size())).verdict;
    };
    if (type.receivedLength == 0) {
        EXPECT_EQ(verdict(sampleBody(type) + "00"), LinkFrame::Verdict::UnknownType);
        return;
    }
    EXPECT_EQ(verdict(sampleBody(type)), LinkFrame::Verdict::Valid);
    EXPECT_EQ(verdict(sampleBody(type) + '0'), LinkFrame::Verdict::WrongLength);
    if (type.receivedLength > 1) {
        EXPECT_EQ(verdict(sampleBody(type).chopped(1)), LinkFrame::Verdict::WrongLength);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryRecordType,
                         ::testing::ValuesIn(RecordTypes::all().begin(), RecordTypes::all().end()), rowName);

// The traces keep what the row says: a sent body in tx_data.txt, a received
// one in rx_data.txt.
class EveryRecordTypeTrace : public LinkFixture, public ::testing::WithParamInterface<RecordType> {
protected:
    QList<QByteArray> traceLines(const QString &path)
    {
        comm.files().closeData();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        return lines.mid(1); // after the "Date - Time - " line
    }
};

TEST_P(EveryRecordTypeTrace, FollowsTheRow)
{
    const RecordType &type = GetParam();
    const QByteArray body = sampleBody(type);
    open();
    ASSERT_TRUE(comm.files().createTransmit());
    port.queueReply(ack());
    EXPECT_TRUE(comm.Send_Msg(body));
    const QList<QByteArray> sentLines = traceLines(app.context().paths.TxTracePath());
    EXPECT_EQ(sentLines.contains(body + LinkFrame::checksum(body) + '\r'), type.tracedSent);

    if (type.receivedLength == 0)
        return;
    ASSERT_TRUE(comm.files().createReceive());
    port.feed(framed(body));
    EXPECT_TRUE(comm.Receive_Msg(false));
    const QList<QByteArray> receivedLines = traceLines(app.context().paths.RxTracePath());
    EXPECT_EQ(receivedLines.contains(body + LinkFrame::checksum(body) + '\r'), type.tracedReceived);
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryRecordTypeTrace,
                         ::testing::ValuesIn(RecordTypes::all().begin(), RecordTypes::all().end()), rowName);
