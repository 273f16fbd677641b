#pragma once

#include <QByteArray>

#include <optional>

// The client's side of Telnet with the Com Port Control option (RFC 2217), as
// a serial device server speaks it: data bytes with IAC (255) doubled, option
// negotiation, and the sub-negotiations that set the server's serial line. No
// I/O: bytes from the server go in, the data they carry and the replies owed
// to the server come out.
class TelnetComPort {
public:
    enum : unsigned char {
        Se = 240,
        Sb = 250,
        Will = 251,
        Wont = 252,
        Do = 253,
        Dont = 254,
        Iac = 255,
        OptionBinary = 0,
        OptionEcho = 1,
        OptionSuppressGoAhead = 3,
        OptionComPort = 44,
        // Com Port Control commands; the server answers each with command + 100.
        SetBaudRate = 1,
        SetDataSize = 2,
        SetParity = 3,
        SetStopSize = 4,
        SetControl = 5,
        PurgeData = 12,
        ServerOffset = 100,
        ParityNone = 1,
        StopBitsOne = 1,
        ControlNoFlow = 1,
        ControlHardwareFlow = 3,
        ControlDtrOn = 8,
        ControlDtrOff = 9,
        PurgeReceive = 1,
    };

    // What the client says first: it will control the server's port and
    // exchange 8-bit data both ways.
    static QByteArray greeting();
    // The sub-negotiations that put the server's port at baud, 8 data bits, no
    // parity, one stop bit, with the given flow control.
    static QByteArray lineSettings(quint32 baud, bool hardwareFlow);
    // One Com Port Control command with a one-byte value (DTR, purging).
    static QByteArray command(unsigned char code, unsigned char value);
    // Data for the server: every IAC doubled.
    static QByteArray escape(const QByteArray &data);

    // Takes bytes from the server; returns the data they carry. Replies owed
    // to the server (answers to its DO and WILL) collect in takeReplies().
    QByteArray decode(const QByteArray &bytes);
    QByteArray takeReplies();

    // The server agreed to Com Port Control (DO COM-PORT-OPTION) / refused it.
    bool comPortAccepted() const { return m_comPortAccepted; }
    bool comPortRefused() const { return m_comPortRefused; }
    // The baud rate the server last reported setting, once it has answered.
    std::optional<quint32> serverBaudRate() const { return m_serverBaud; }

private:
    void negotiate(unsigned char verb, unsigned char option);
    void subnegotiation(const QByteArray &body);

    enum class State { Data, Iac, Verb, Sub, SubIac };
    State m_state = State::Data;
    unsigned char m_verb = 0;
    QByteArray m_sub;
    QByteArray m_replies;
    bool m_comPortAccepted = false;
    bool m_comPortRefused = false;
    std::optional<quint32> m_serverBaud;
    // Options whose answer was given, so that a repeated request is not answered again.
    bool m_answeredDo[256] = {};
    bool m_answeredWill[256] = {};
};
