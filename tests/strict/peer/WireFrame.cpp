/*
 * Builds, checks and shows frames of the line protocol. checksum() is shared by frame(), parse()
 * and wellFormed(), and bodyLength() gives the length parse() expects for each type letter.
 */
#include "WireFrame.h"

namespace WireFrame {

QByteArray checksum(QByteArrayView body)
{
    unsigned sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    // Example: body "H" sums to 72, hex 48, padded to "048". The modulo keeps any sum to three
    // digits; 17 bytes of 0xFF sum to 4335, which would need four.
    return QByteArray::number(sum % 4096, 16).toUpper().rightJustified(3, '0');
}

QByteArray frame(QByteArrayView body)
{
    // So frame("H") gives "H048" followed by CR.
    return body.toByteArray() + checksum(body) + Cr;
}

std::optional<int> bodyLength(char letter)
{
    switch (letter) {
    case 'A':
    case 'H':
    case 'Q':
    case 'R':
    case 'S':
    case 'Z': return 1;
    case 'X': return 2;
    case 'W':
    case 'U': return 3;
    case 'I': return 8;
    case 'T': return 13;
    case 'J': return 15;
    case 'D':
    case 'K':
    case 'M':
    case 'N':
    case 'P': return 17;
    case 'G': return 18;
    case 'C': return 22;
    case 'E': return 26;
    default: return std::nullopt;
    }
}

namespace {
bool upperHex(QByteArrayView digits)
{
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}
} // namespace

Parsed parse(QByteArrayView line)
{
    Parsed p;
    // A line needs one body byte and three checksum bytes; a shorter line keeps all of it as the
    // body.
    if (line.size() < 4) {
        p.problem = QStringLiteral("too short to hold a body and a checksum");
        p.body = line.toByteArray();
        return p;
    }
    // The last three bytes are always taken as the checksum: "A041" gives body "A" and checksum
    // "041", which matches 'A' = 0x41.
    p.body = line.first(line.size() - 3).toByteArray();
    p.checksum = line.last(3).toByteArray();
    if (!upperHex(p.checksum)) {
        p.problem = QStringLiteral("checksum \"%1\" is not three upper-case hex digits").arg(printable(p.checksum));
        return p;
    }
    const QByteArray expected = checksum(p.body);
    if (p.checksum != expected) {
        p.problem = QStringLiteral("checksum %1 is wrong (the body sums to %2)")
                        .arg(QString::fromLatin1(p.checksum), QString::fromLatin1(expected));
        return p;
    }
    // The body is non-empty here because the line held at least four bytes. Type and length are
    // checked only once the checksum is right, so each line gets at most one problem.
    const std::optional<int> length = bodyLength(p.body.front());
    if (!length)
        p.problem = QStringLiteral("type letter '%1' is not a message type").arg(printable(p.body.first(1)));
    else if (p.body.size() != *length)
        p.problem = QStringLiteral("body of %1 characters where type %2 has %3")
                        .arg(p.body.size())
                        .arg(QLatin1Char(p.body.front()))
                        .arg(*length);
    return p;
}

bool wellFormed(QByteArrayView line)
{
    // Unlike parse(), the letter need not be a known type and the length is not checked.
    if (line.size() < 4 || line.front() < 'A' || line.front() > 'Z')
        return false;
    const QByteArrayView body = line.first(line.size() - 3);
    return line.last(3) == checksum(body);
}

QString printable(QByteArrayView bytes)
{
    QString out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (u) {
        case 0x06: out += QStringLiteral("<ACK>"); break;
        case 0x15: out += QStringLiteral("<NAK>"); break;
        case 0x0d: out += QStringLiteral("<CR>"); break;
        case 0x0a: out += QStringLiteral("<LF>"); break;
        case 0x00: out += QStringLiteral("<NUL>"); break;
        // Other bytes become two-digit lower-case hex, e.g. 0x1b shows as <0x1b>.
        default:
            if (u >= 0x20 && u < 0x7f)
                out += QLatin1Char(c);
            else
                out += QStringLiteral("<0x%1>").arg(u, 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

} // namespace WireFrame
