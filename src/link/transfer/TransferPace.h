#pragma once

#include "link/transfer/TimeLeft.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <optional>

class Database;
class ProgressSink;
struct RecordType;

// Measures a transfer as it goes and tells the progress sink how long it has
// left (through a TimeLeft). A message costs its body, its three checksum
// digits, its CR and the one-byte acknowledgement.
//
// A send knows its total: the bodies the configuration makes. A receive does
// not: the controller sends what it holds. Its total is taken from the
// configuration the receive will replace (a receive mostly reads back the site
// that file came from, and the read-back after a send reads back what was just
// sent), and corrected as the records come: a type is never expected fewer
// times than it has come, and once the controller has moved on to a later
// type, an earlier type's count is final. While a type comes more often than
// expected there is no estimate. The controller sends the stations (a fixed
// number) last, after the events, so the total is exact from the first
// station on.
class TransferPace {
public:
    using Counts = QHash<char, int>;

    // Framing around a body: three checksum digits, CR, and the ACK.
    static constexpr int kFrameBytes = 5;

    explicit TransferPace(ProgressSink *sink) : m_sink(sink) {}

    // The messages a configuration's programming makes, by type letter, as a
    // send builds them; empty when the database cannot be read.
    static Counts messagesOf(Database &db);
    // The same for a configuration file; none when it is missing or cannot be opened.
    static std::optional<Counts> messagesOfFile(const QString &file);
    // The bytes a transfer in the given order is expected to exchange, from
    // the counts expected before it and the counts exchanged so far.
    static qint64 expectedBytes(const QList<const RecordType *> &order, const Counts &expected, const Counts &done);

    // Starts the clock; order is the order the records go in.
    void start(const QList<const RecordType *> &order, const Counts &expected);
    // One message exchanged (sent and acknowledged, or received).
    void exchanged(char letter, qsizetype bodyLength);

    const TimeLeft &estimate() const { return m_left; }

private:
    ProgressSink *m_sink;
    QList<const RecordType *> m_order;
    Counts m_expected;
    Counts m_done;
    qint64 m_bytes = 0;
    qint64 m_unknownBytes = 0; // messages of types not in the order (a newer controller's)
    QElapsedTimer m_clock;
    TimeLeft m_left;
    std::optional<int> m_shown;
};
