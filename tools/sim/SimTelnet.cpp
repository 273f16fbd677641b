/*
 * Sits between a network client and another SimDevice and parses the incoming Telnet stream byte
 * by byte. Its state machine survives across receive calls, so a command split over two reads
 * still parses. Plain data goes to the inner device in one call per receive. WILL and DO get
 * answers, and Com Port Control subnegotiations are recorded and answered into m_replies. takeDue
 * sends those replies ahead of the inner device's output and escapes 255 in that output.
 */
#include "SimTelnet.h"

namespace {
enum : unsigned char {
    Se = 240,
    Sb = 250,
    Will = 251,
    Wont = 252,
    Do = 253,
    Dont = 254,
    Iac = 255,
    OptionBinary = 0,
    OptionSuppressGoAhead = 3,
    OptionComPort = 44,
};
// Builds a QByteArray from byte values such as {Iac, Do, option}, which are above the range of a
// signed char literal.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (const unsigned char c : list)
        out.append(char(c));
    return out;
}
} // namespace

void SimTelnet::receive(const char *data, std::size_t size, TimePoint now)
{
    QByteArray plain;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        switch (m_state) {
        case State::Data:
            if (c == Iac)
                m_state = State::Iac;
            else
                plain.append(char(c));
            break;
        case State::Iac:
            // IAC IAC is an escaped data byte 255.
            if (c == Iac) {
                plain.append(char(c));
                m_state = State::Data;
            } else if (c >= Will && c <= Dont) {
                m_verb = c;
                m_state = State::Verb;
            } else if (c == Sb) {
                m_sub.clear();
                m_state = State::Sub;
            } else {
                // Any other command after IAC is dropped, and the parser returns to data.
                m_state = State::Data;
            }
            break;
        case State::Verb:
            negotiate(m_verb, c);
            m_state = State::Data;
            break;
        case State::Sub:
            if (c == Iac)
                m_state = State::SubIac;
            else
                m_sub.append(char(c));
            break;
        case State::SubIac:
            if (c == Se) {
                // Only Com Port Control subnegotiations with at least a code byte after the option
                // are acted on; the option byte is stripped before command sees the body.
                if (m_sub.size() >= 2 && static_cast<unsigned char>(m_sub.at(0)) == OptionComPort)
                    command(m_sub.mid(1));
                m_state = State::Data;
            } else {
                // IAC inside a subnegotiation followed by anything but SE keeps that following
                // byte, so a doubled 255 stays as one 255.
                m_sub.append(char(c));
                m_state = State::Sub;
            }
            break;
        }
    }
    if (!plain.isEmpty())
        m_inner.receive(plain.constData(), std::size_t(plain.size()), now);
}

void SimTelnet::negotiate(unsigned char verb, unsigned char option)
{
    // A client's WILL gets DO for the three known options and DONT otherwise; a client's DO gets
    // WILL for binary and suppress-go-ahead but WONT for Com Port Control and unknown options;
    // WONT and DONT get no reply.
    const bool known = option == OptionBinary || option == OptionSuppressGoAhead || option == OptionComPort;
    if (verb == Will)
        m_replies += bytes({Iac, known ? Do : Dont, option});
    else if (verb == Do)
        m_replies += bytes({Iac, known && option != OptionComPort ? Will : Wont, option});
}

void SimTelnet::command(const QByteArray &body)
{
    m_commands.append(body);
    const auto code = static_cast<unsigned char>(body.at(0));
    const QByteArray value = body.mid(1);
    // Code 1 carries a four-byte big-endian rate: the bytes 0, 0, 0x25, 0x80 build up to 0x2580,
    // which is 9600.
    if (code == 1 && value.size() == 4) {
        m_baud = 0;
        for (const char b : value)
            m_baud = (m_baud << 8) | static_cast<unsigned char>(b);
    } else if (code == 2 && value.size() == 1) {
        m_dataBits = value.at(0);
    } else if (code == 3 && value.size() == 1) {
        m_parity = value.at(0);
    } else if (code == 4 && value.size() == 1) {
        m_stopBits = value.at(0);
    }
    // The answer: the command's code plus 100 and the value now in force.
    QByteArray answer = bytes({Iac, Sb, OptionComPort, static_cast<unsigned char>(code + 100)});
    // The answer echoes the value bytes as received, with 255 doubled as Telnet requires; code 1
    // is answered as 101, for example.
    for (const char b : value) {
        answer.append(b);
        if (static_cast<unsigned char>(b) == Iac)
            answer.append(b);
    }
    m_replies += answer + bytes({Iac, Se});
}

QString SimTelnet::lineSettings() const
{
    if (m_baud == 0)
        return {};
    // Parity values 1, 2 and 3 map to N, O and E; a baud of 9600 with 8, 1, 1 gives "9600 8N1".
    const char parity = m_parity == 1 ? 'N' : m_parity == 2 ? 'O' : m_parity == 3 ? 'E' : '?';
    return QStringLiteral("%1 %2%3%4").arg(m_baud).arg(m_dataBits).arg(QLatin1Char(parity)).arg(m_stopBits);
}

QByteArray SimTelnet::takeDue(TimePoint now)
{
    // Telnet replies go out before any device output collected in the same call.
    QByteArray out = m_replies;
    m_replies.clear();
    for (const char c : m_inner.takeDue(now)) {
        out.append(c);
        if (static_cast<unsigned char>(c) == Iac)
            out.append(c);
    }
    return out;
}

std::optional<SimDevice::TimePoint> SimTelnet::nextDue() const
{
    if (!m_replies.isEmpty())
        return TimePoint{}; // at once
    return m_inner.nextDue();
}
