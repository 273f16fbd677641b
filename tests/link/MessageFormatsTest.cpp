/*
 * Checks every row of the message format table against the framing validator and the trace files.
 * kRows feeds each row of MessageFormats::all() to two parameterised suites. sampleBody builds a
 * body of the row's received length, so one suite can probe the exact length, one more and one
 * fewer. The other suite sends and receives that body through the fixture's link and looks for it
 * in the transmit and receive traces.
 */
#include "link/MessageFormats.h"

#include "LinkFixture.h"
#include "link/LinkFrame.h"

#include <QFile>

#include <set>

// Every row of the table of message formats, checked through the framing and
// the traces that read it. A new letter is covered without a new test.

void PrintTo(const MessageFormat &format, std::ostream *os)
{
    *os << "row " << format.letter;
}

namespace {
// gtest needs a distinct name for each instance, and the letter gives one because EachLetterOnce
// proves that no two rows share a letter.
std::string rowName(const ::testing::TestParamInfo<MessageFormat> &info)
{
    return std::string(1, info.param.letter);
}

// A body of the row's received length: the letter, then digits.
QByteArray sampleBody(const MessageFormat &format)
{
    // A row of received length 5 gives the letter and four '0's. A length of 0 makes the padding
    // zero, so the body is the letter alone.
    return format.letter + QByteArray(std::max(format.receivedLength - 1, 0), '0');
}

const auto kRows = ::testing::ValuesIn(MessageFormats::all().begin(), MessageFormats::all().end());
} // namespace

TEST(MessageFormatTable, EachLetterOnce)
{
    std::set<char> letters;
    for (const MessageFormat &format : MessageFormats::all()) {
        EXPECT_TRUE(letters.insert(format.letter).second) << "row " << format.letter << ": letter twice";
        // find must return the table's own row, so the addresses are compared.
        EXPECT_EQ(MessageFormats::find(format.letter), &format);
    }
    // 'Y' is the letter that ModCommTest receives as an unknown type, so it must stay out of the
    // table.
    EXPECT_EQ(MessageFormats::find('Y'), nullptr);
}

class EveryMessageFormat : public ::testing::TestWithParam<MessageFormat> {};

TEST_P(EveryMessageFormat, FramingChecksTheRowsLength)
{
    const MessageFormat &format = GetParam();
    const auto verdict = [](const QByteArray &body) {
        const QByteArray text = body + LinkFrame::checksum(body);
        return LinkFrame::validate(text.constData(), std::size_t(text.size())).verdict;
    };
    // A row with no received length is never accepted on receive. Its letter with two digits added
    // must be refused as an unknown type, not as a wrong length.
    if (format.receivedLength == 0) {
        EXPECT_EQ(verdict(sampleBody(format) + "00"), LinkFrame::Verdict::UnknownType);
        return;
    }
    EXPECT_EQ(verdict(sampleBody(format)), LinkFrame::Verdict::Valid);
    EXPECT_EQ(verdict(sampleBody(format) + '0'), LinkFrame::Verdict::WrongLength);
    // A length-1 body is the letter alone, so it has no shorter form to try.
    if (format.receivedLength > 1) {
        EXPECT_EQ(verdict(sampleBody(format).chopped(1)), LinkFrame::Verdict::WrongLength);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryMessageFormat, kRows, rowName);

// The traces keep what the row says: a sent body in tx_data.txt, a received
// one in rx_data.txt.
class EveryMessageFormatTrace : public LinkFixture, public ::testing::WithParamInterface<MessageFormat> {
protected:
    QList<QByteArray> traceLines(const QString &path)
    {
        // Each trace is read only after closeData, as TransmitTraceLeavesOutRequestsAndDateTime
        // also does.
        comm.files().closeData();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        return lines.mid(1); // after the "Date - Time - " line
    }
};

TEST_P(EveryMessageFormatTrace, FollowsTheRow)
{
    const MessageFormat &format = GetParam();
    const QByteArray body = sampleBody(format);
    open();
    ASSERT_TRUE(comm.files().createTransmit());
    // Without a queued ACK the send would go on to further transmissions.
    port.queueReply(ack());
    EXPECT_TRUE(comm.Send_Msg(body));
    const QList<QByteArray> sentLines = traceLines(app.context().paths.TxTracePath());
    // A traced line is the body, its checksum and a CR. Whether that line appears must match the
    // row's tracedSent flag.
    EXPECT_EQ(sentLines.contains(body + LinkFrame::checksum(body) + '\r'), format.tracedSent);

    if (format.receivedLength == 0)
        return;
    ASSERT_TRUE(comm.files().createReceive());
    port.feed(framed(body));
    EXPECT_TRUE(comm.Receive_Msg(false));
    const QList<QByteArray> receivedLines = traceLines(app.context().paths.RxTracePath());
    EXPECT_EQ(receivedLines.contains(body + LinkFrame::checksum(body) + '\r'), format.tracedReceived);
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryMessageFormatTrace, kRows, rowName);
