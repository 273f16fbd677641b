// The strict controller's clock (what it answers and what it is set to), whether
// it ignores a message for a revision conflict, and how a frame is named in the log.
#include "StrictController.h"

#include "PeerLog.h"
#include "WireFrame.h"

using namespace std::chrono;
using WireFrame::printable;

namespace {
qint64 ms(PeerDevice::Clock::duration d)
{
    return duration_cast<milliseconds>(d).count();
}
} // namespace

bool StrictController::toolTakesConflicts() const
{
    // The tool's rule: the second CPU's revision, major without a leading zero,
    // compared as text with 2.00.
    if (m_lastRevisions.size() < 5)
        return false;
    const QByteArray major = m_lastRevisions.mid(1, 2);
    const QString revision = QString::fromLatin1(major.startsWith('0') ? major.mid(1) : major) + u'.' +
                             QString::fromLatin1(m_lastRevisions.mid(3, 2));
    return revision > QLatin1String("2.00");
}

// The controller's clock runs on from the value it was last set to: the time since m_clockSetAt is
// added and the result is written as "T", then HHmmss, then MMddyy. For example, 10:00:00 on
// 2005-12-31 with 90 s gone since gives "T100130123105". While the clock is lost, lostClockReply
// goes out however much time has passed.
QByteArray StrictController::timeReply(Clock::time_point now) const
{
    if (m_clockLost)
        return m_options.lostClockReply;
    const QDateTime t = m_clock.addMSecs(ms(now - m_clockSetAt));
    return "T" + t.toString(QStringLiteral("HHmmss")).toLatin1() + t.toString(QStringLiteral("MMddyy")).toLatin1();
}

// The body uses timeReply's layout: hour, minute and second at 1, 3 and 5, then month, day and
// two-digit year at 7, 9 and 11, with the year read as 2000+yy. A short body leaves its missing
// fields at 0, so month 0 fails the date check. "T083000022907" (29 Feb 2007) fails as well, and
// both are NAKed.
void StrictController::setTime(const QByteArray &body, Clock::time_point now)
{
    bool digits = true;
    for (const char c : body.mid(1))
        digits = digits && c >= '0' && c <= '9';
    const auto field = [&body](int at) { return body.mid(at, 2).toInt(); };
    const QDate date(2000 + field(11), field(7), field(9));
    const QTime time(field(1), field(3), field(5));
    if (!digits || !date.isValid() || !time.isValid()) {
        m_log.violation(QStringLiteral("the tool set the impossible date and time %1").arg(printable(body)));
        send(QByteArray(1, WireFrame::Nak));
        return;
    }
    send(QByteArray(1, WireFrame::Ack));
    m_clock = QDateTime(date, time);
    m_clockSetAt = now;
    // Clearing the lost flag means later Q requests are answered from this time rather than from
    // lostClockReply.
    m_clockLost = false;
    m_results.timesSet << body;
}

// Character 1 is the adjustment flag and character 2 the support flag. A setting that contradicts
// the controller's reported support is still ACKed and stored; it is only logged.
void StrictController::setDaylight(const QByteArray &body)
{
    const auto flag = [](char c) { return c == '0' || c == '1'; };
    if (!flag(body[1]) || !flag(body[2])) {
        m_log.violation(QStringLiteral("the tool sent the daylight-saving setting %1, whose flags are not 0 or 1")
                            .arg(printable(body)));
        send(QByteArray(1, WireFrame::Nak));
        return;
    }
    const bool supported = m_daylight[2] != '0';
    if (!supported)
        m_log.violation(QStringLiteral("the tool set daylight saving (%1) on a controller that reported no support")
                            .arg(printable(body)));
    else if (body[2] != '1')
        m_log.violation(QStringLiteral("the tool's daylight-saving setting %1 says no support, but the controller "
                                       "reported support")
                            .arg(printable(body)));
    send(QByteArray(1, WireFrame::Ack));
    // The tool's adjustment flag is kept, together with the controller's own support flag. With
    // "U11" stored and "U01" sent, "U01" results; with "U10" sent, "U11" stays.
    m_daylight = "U" + body.mid(1, 1) + m_daylight.mid(2, 1);
    m_results.daylightSet << body;
}

QString StrictController::describe(const Pending &pending) const
{
    switch (pending.kind) {
    case Kind::Revisions: return QStringLiteral("the revisions reply ") + printable(pending.body);
    case Kind::Reply: return QStringLiteral("the reply ") + printable(pending.body);
    case Kind::Record: return QStringLiteral("the record ") + printable(pending.body);
    case Kind::Conflict: return QStringLiteral("the conflict message ") + printable(pending.body);
    }
    // Reached only for a Kind value outside the four cases above.
    return {};
}
