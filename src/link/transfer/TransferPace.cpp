#include "link/transfer/TransferPace.h"

#include "core/ErrorLog.h"
#include "core/ProgressSink.h"
#include "link/records/RecordSenders.h"
#include "link/records/RecordTypes.h"
#include "link/records/TransferLink.h"
#include "platform/Database.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// Counts the bodies the senders build, acknowledging each.
class CountingLink : public TransferLink {
public:
    bool Send_Msg(const QString &body) override
    {
        if (!body.isEmpty() && body.front().unicode() < 128)
            ++counts[char(body.front().unicode())];
        return true;
    }
    void writeCommLog(const QString &) override {}
    void setExceptionsOccurred() override {}
    TransferPace::Counts counts;
};

qint64 cost(const RecordType &type)
{
    const MessageFormat *format = type.format();
    return (format ? format->receivedLength : 0) + TransferPace::kFrameBytes;
}
} // namespace

std::optional<TransferPace::Counts> TransferPace::messagesOfFile(const QString &file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return std::nullopt;
    Database db(file, Database::Mode::ReadOnly);
    if (!db.isOpen())
        return std::nullopt;
    return messagesOf(db);
}

TransferPace::Counts TransferPace::messagesOf(Database &db)
{
    if (!db.isOpen())
        return {};
    const int boards = db.scalar(QStringLiteral("SELECT System_Config FROM Config")).value_or(QVariant(0)).toInt();
    // Built only to be counted: nothing is logged, a missing table counts none.
    ErrorLog quiet{QString()};
    CountingLink link;
    TransferFlags flags;
    RecordSenders senders(db, boards, link, quiet, flags);
    for (const RecordType *type : RecordTypes::sendOrder())
        (senders.*type->send)();
    return link.counts;
}

qint64 TransferPace::expectedBytes(const QList<const RecordType *> &order, const Counts &expected, const Counts &done)
{
    qsizetype reached = -1; // the latest type in the order that has come
    for (qsizetype i = 0; i < order.size(); ++i)
        if (done.value(order[i]->letter) > 0)
            reached = i;
    qint64 bytes = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const char letter = order[i]->letter;
        const int count = i < reached ? done.value(letter) : std::max(expected.value(letter), done.value(letter));
        bytes += count * cost(*order[i]);
    }
    return bytes;
}

void TransferPace::start(const QList<const RecordType *> &order, const Counts &expected)
{
    m_order = order;
    m_expected = expected;
    m_done.clear();
    m_bytes = m_unknownBytes = 0;
    m_left = TimeLeft();
    m_left.setTotal(expectedBytes(m_order, m_expected, m_done));
    m_shown.reset();
    m_clock.start();
}

void TransferPace::exchanged(char letter, qsizetype bodyLength)
{
    // A known type costs what the total counted for it, so that the two agree.
    const auto type = std::find_if(m_order.cbegin(), m_order.cend(),
                                   [letter](const RecordType *row) { return row->letter == letter; });
    if (type != m_order.cend()) {
        m_bytes += cost(**type);
        ++m_done[letter];
    } else {
        m_bytes += bodyLength + kFrameBytes;
        m_unknownBytes += bodyLength + kFrameBytes;
    }
    // While a type comes more often than expected the guess has proved wrong
    // and says nothing of how many more will come: no estimate until the
    // controller moves on to the next type.
    const bool beyondGuess = type != m_order.cend() && m_done.value(letter) > m_expected.value(letter);
    m_left.setTotal(beyondGuess ? 0 : expectedBytes(m_order, m_expected, m_done) + m_unknownBytes);
    m_left.update(m_bytes, m_clock.elapsed());
    // Once everything expected has been exchanged there is nothing to estimate.
    const std::optional<int> seconds = m_bytes < m_left.total() ? m_left.seconds() : std::nullopt;
    if (m_sink && seconds != m_shown) {
        m_shown = seconds;
        m_sink->ShowTimeLeft(seconds.value_or(-1));
    }
}
