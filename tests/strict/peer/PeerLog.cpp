/*
 * Keeps a list of protocol violations and a timestamped transcript of the wire and notes. Every
 * public call locks the mutex before the private add appends a line. The transcript holds at most
 * 4000 lines: older lines drop off the front, and the number dropped is counted. That count lets
 * the first violation's line number, taken from the very first line, be mapped back onto the lines
 * that remain when report builds its excerpt.
 */
#include "PeerLog.h"

#include "WireFrame.h"

namespace {
// Cap on transcript lines; add removes the oldest line once the cap is passed.
constexpr qsizetype kTranscriptLimit = 4000;
// report prints this many lines before the first violation, plus the violation's own line.
constexpr qsizetype kReportBefore = 14;
// report always ends with this many lines from the end of the transcript.
constexpr qsizetype kReportTail = 25;
} // namespace

PeerLog::PeerLog() : m_start(Clock::now())
{
}

// The caller holds m_mutex; the time is milliseconds since construction, right-aligned in seven
// columns.
void PeerLog::add(const QString &line)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count();
    m_transcript << QStringLiteral("%1 ms  %2").arg(ms, 7).arg(line);
    if (m_transcript.size() > kTranscriptLimit) {
        m_transcript.removeFirst();
        ++m_dropped;
    }
}

void PeerLog::violation(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    m_violations << text;
    add(QStringLiteral("VIOLATION ") + text);
    if (m_firstViolation < 0)
        m_firstViolation = m_dropped + m_transcript.size() - 1;
}

void PeerLog::note(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    add(QStringLiteral("note ") + text);
}

void PeerLog::wire(const QString &from, QByteArrayView bytes)
{
    QMutexLocker lock(&m_mutex);
    add(from + QStringLiteral(" > ") + WireFrame::printable(bytes));
}

QStringList PeerLog::violations() const
{
    QMutexLocker lock(&m_mutex);
    return m_violations;
}

QStringList PeerLog::transcript() const
{
    QMutexLocker lock(&m_mutex);
    return m_transcript;
}

QString PeerLog::report() const
{
    QMutexLocker lock(&m_mutex);
    QString out = QStringLiteral("violations:\n");
    for (const QString &v : m_violations)
        out += QStringLiteral("  ") + v + u'\n';
    const auto lines = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, m_transcript.size()); ++i)
            out += QStringLiteral("  ") + m_transcript[i] + u'\n';
    };
    // Negative when that line has already dropped off the front, or when there is no violation (-1
    // minus the dropped count).
    const qsizetype first = m_firstViolation - m_dropped;
    const qsizetype tail = m_transcript.size() - kReportTail;
    if (first >= 0 && first < tail) {
        out += QStringLiteral("the wire before the first violation:\n");
        lines(first - kReportBefore, first + 1);
    }
    out += QStringLiteral("the wire's last lines:\n");
    lines(tail, m_transcript.size());
    return out;
}
