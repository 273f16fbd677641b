#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The controller's line protocol as the peer understands it, written from the
// message tables alone: a body (type letter first), three upper-case hex digits
// of checksum, CR. The tool adds a NUL after the CR; ACK and NAK travel alone.
namespace WireFrame {

inline constexpr char Ack = 0x06;
inline constexpr char Nak = 0x15;
inline constexpr char Cr = 0x0d;
inline constexpr char Nul = 0x00;

// The sum of the body's 8-bit codes modulo 4096, as three upper-case hex digits.
QByteArray checksum(QByteArrayView body);

// body + checksum + CR: what the controller puts on the wire.
QByteArray frame(QByteArrayView body);

// The body length a message of this type letter has, whoever sends it; nothing
// for a letter the protocol does not know. Requests (H, S, R, Z, Q) are one
// letter long.
std::optional<int> bodyLength(char letter);

// A received line (without its CR) split into body and checksum.
struct Parsed {
    QByteArray body;
    QByteArray checksum;
    QString problem; // empty when the line is a well-formed frame of a known type and length
};
Parsed parse(QByteArrayView line);

// A well-formed frame whatever its letter and length: an upper-case letter, a
// body and its correct checksum. What a newer controller could send.
bool wellFormed(QByteArrayView line);

// Bytes shown for people: printable ASCII as is, the rest as <ACK>, <CR>, <0x..>.
QString printable(QByteArrayView bytes);

} // namespace WireFrame
