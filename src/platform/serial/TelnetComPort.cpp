#include "platform/serial/TelnetComPort.h"

namespace {
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (const unsigned char c : list)
        out.append(char(c));
    return out;
}

// Options this client takes part in: 8-bit data (no CR/NUL rewriting), no
// go-ahead, and the control of the server's port. Echo and the rest are refused.
bool weDo(unsigned char option)
{
    return option == TelnetComPort::OptionBinary || option == TelnetComPort::OptionSuppressGoAhead ||
           option == TelnetComPort::OptionComPort;
}
} // namespace

QByteArray TelnetComPort::greeting()
{
    return bytes({Iac, Will, OptionComPort, Iac, Will, OptionBinary, Iac, Do, OptionBinary});
}

QByteArray TelnetComPort::lineSettings(quint32 baud, bool hardwareFlow)
{
    QByteArray out = bytes({Iac, Sb, OptionComPort, SetBaudRate});
    // The rate goes in network byte order; a byte of 255 in it is doubled too.
    QByteArray rate;
    for (int shift = 24; shift >= 0; shift -= 8)
        rate.append(char((baud >> shift) & 0xff));
    out += escape(rate) + bytes({Iac, Se});
    out += command(SetDataSize, 8) + command(SetParity, ParityNone) + command(SetStopSize, StopBitsOne) +
           command(SetControl, hardwareFlow ? ControlHardwareFlow : ControlNoFlow);
    return out;
}

QByteArray TelnetComPort::command(unsigned char code, unsigned char value)
{
    return bytes({Iac, Sb, OptionComPort, code}) + escape(QByteArray(1, char(value))) + bytes({Iac, Se});
}

QByteArray TelnetComPort::escape(const QByteArray &data)
{
    if (!data.contains(char(Iac)))
        return data;
    QByteArray out;
    out.reserve(data.size() + 8);
    for (const char c : data) {
        out.append(c);
        if (static_cast<unsigned char>(c) == Iac)
            out.append(c);
    }
    return out;
}

QByteArray TelnetComPort::decode(const QByteArray &input)
{
    QByteArray data;
    for (const char ch : input) {
        const auto c = static_cast<unsigned char>(ch);
        switch (m_state) {
        case State::Data:
            if (c == Iac)
                m_state = State::Iac;
            else
                data.append(ch);
            break;
        case State::Iac:
            if (c == Iac) {
                data.append(ch); // a doubled IAC is one data byte of 255
                m_state = State::Data;
            } else if (c == Will || c == Wont || c == Do || c == Dont) {
                m_verb = c;
                m_state = State::Verb;
            } else if (c == Sb) {
                m_sub.clear();
                m_state = State::Sub;
            } else {
                m_state = State::Data; // NOP, go-ahead and the like carry nothing for us
            }
            break;
        case State::Verb:
            negotiate(m_verb, c);
            m_state = State::Data;
            break;
        case State::Sub:
            if (c == Iac)
                m_state = State::SubIac;
            else if (m_sub.size() < 64)
                m_sub.append(ch);
            break;
        case State::SubIac:
            if (c == Se) {
                subnegotiation(m_sub);
                m_state = State::Data;
            } else {
                if (m_sub.size() < 64)
                    m_sub.append(ch); // IAC IAC inside: one 255
                m_state = State::Sub;
            }
            break;
        }
    }
    return data;
}

QByteArray TelnetComPort::takeReplies()
{
    QByteArray out = m_replies;
    m_replies.clear();
    return out;
}

void TelnetComPort::negotiate(unsigned char verb, unsigned char option)
{
    switch (verb) {
    case Do:
        if (option == OptionComPort)
            m_comPortAccepted = true;
        // The greeting said WILL for the options we do; answer only the others, once.
        if (!m_answeredDo[option] && option != OptionComPort && option != OptionBinary) {
            m_answeredDo[option] = true;
            m_replies += bytes({Iac, weDo(option) ? Will : Wont, option});
        }
        break;
    case Dont:
        if (option == OptionComPort)
            m_comPortRefused = true;
        break;
    case Will:
        if (!m_answeredWill[option] && option != OptionBinary) {
            m_answeredWill[option] = true;
            m_replies += bytes({Iac, weDo(option) && option != OptionComPort ? Do : Dont, option});
        }
        break;
    default: break; // WONT: the server keeps an option off, which is what we asked or can live with
    }
}

void TelnetComPort::subnegotiation(const QByteArray &body)
{
    if (body.size() < 2 || static_cast<unsigned char>(body.at(0)) != OptionComPort)
        return;
    const auto code = static_cast<unsigned char>(body.at(1));
    if (code == SetBaudRate + ServerOffset && body.size() >= 6) {
        quint32 baud = 0;
        for (int i = 2; i < 6; ++i)
            baud = (baud << 8) | static_cast<unsigned char>(body.at(i));
        m_serverBaud = baud;
    }
}
