/*
 * Carries out the date, time and daylight-saving exchanges through ModComm, one message per call,
 * and returns what came back without showing anything. Each exchange sends first and receives only
 * after the send was acknowledged. queryDateTime records in a Reading how far the Q/T exchange
 * got, so the caller can tell a refused query, a silent line, a reply of the wrong type and an
 * impossible date apart. The log methods close any open communications log before creating a new
 * one. The Clock supplies the PC time that SendCurrentDateTime sends.
 */
#include "link/datetime/DateTimeEngine.h"

#include "link/ModComm.h"
#include "platform/Clock.h"
#include "platform/serial/SerialPort.h"

DateTimeEngine::DateTimeEngine(ModComm &comm, const Clock &clock) : m_comm(comm), m_clock(clock)
{
}

bool DateTimeEngine::openPort()
{
    return bool(m_comm.Init_Comm(SerialPort::HandshakeNone));
}

void DateTimeEngine::startLog()
{
    m_comm.files().closeCommLog();
    m_comm.files().createCommLog();
}

void DateTimeEngine::closeLog()
{
    m_comm.files().closeCommLog();
}

DateTimeMessages::Daylight DateTimeEngine::Receive_Daylight_Savings()
{
    if (!m_comm.Send_Msg(DateTimeMessages::kDaylightQuery))
        return {};
    // Cleared only once Z is acknowledged, so exceptionsOccurred() afterwards reports the reply
    // and later exchanges, not earlier ones.
    m_comm.link().ExceptionsOccurred = false;
    // A newer controller's longer U reply is still taken as the daylight
    // state (its flags keep their places); any other message accepted as a
    // conflict is not a reply.
    const ReceiveResult reply = m_comm.Receive_Msg(true);
    if (!reply)
        return {};
    if (reply.conflictIgnored && !reply.message.startsWith('U'))
        return {};
    return DateTimeMessages::Setup_Daylight(reply.message);
}

DateTimeEngine::Reading DateTimeEngine::queryDateTime()
{
    Reading r;
    const SendResult query = m_comm.Send_Msg(DateTimeMessages::kDateTimeQuery);
    r.queryAccepted = bool(query);
    // Copied before the acceptance check, so a query that was not acknowledged still tells a
    // silent line from a refusal.
    r.noAnswer = query.noResponse;
    if (!r.queryAccepted)
        return r;
    const ReceiveResult reply = m_comm.Receive_Msg(false);
    // A reply of another type counts as no reply, and body and valid stay empty and false.
    r.replied = reply && reply.message.startsWith('T');
    if (!r.replied)
        return r;
    r.body = reply.message;
    r.valid = ValidDataTime(r.body);
    return r;
}

bool DateTimeEngine::ValidDataTime(const QByteArray &body)
{
    m_comm.files().writeCommLog("Valid_DateTime msg_str:  " + body);
    return DateTimeMessages::holdsValidDateTime(body);
}

void DateTimeEngine::SendCurrentDateTime()
{
    // The body is built from the clock's wall time at the moment of sending.
    m_comm.Send_Msg(DateTimeMessages::dateTimeBody(m_clock.wallNow()));
}

bool DateTimeEngine::SendDayLight(bool on, bool supported)
{
    return bool(m_comm.Send_Msg(DateTimeMessages::daylightBody(on, supported)));
}

bool DateTimeEngine::SendDateTime(const QByteArray &body)
{
    return bool(m_comm.Send_Msg(body));
}

bool DateTimeEngine::exceptionsOccurred() const
{
    return m_comm.link().ExceptionsOccurred;
}
