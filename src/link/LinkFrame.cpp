/*
 * Frames and checks controller messages. expectedLength looks the type letter up in the message
 * format table; checksum adds the body's bytes and writes the low twelve bits as three hex digits;
 * validate grades a received text test by test (length, letter, body length, checksum) and stops
 * at the first that fails. wellFormedByNewerController applies only the letter and checksum tests.
 */
#include "link/LinkFrame.h"

#include "link/MessageFormats.h"

#include <algorithm>

namespace LinkFrame {

int expectedLength(char letter)
{
    const MessageFormat *format = MessageFormats::find(letter);
    return format ? format->receivedLength : 0;
}

bool checksum(const char *body, std::size_t size, Checksum &out)
{
    // For the body "A1": 65 + 49 = 114 = 0x072, giving "072".
    static constexpr char kHex[] = "0123456789ABCDEF";
    int sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        sum += static_cast<unsigned char>(body[i]);
        // Stops as soon as the running sum passes kLargestSum, leaving out unchanged.
        if (sum > kLargestSum)
            return false;
    }
    out = {kHex[(sum >> 8) & 0xF], kHex[(sum >> 4) & 0xF], kHex[sum & 0xF]};
    return true;
}

QByteArray checksum(const QByteArray &body)
{
    Checksum sum;
    if (!checksum(body.constData(), std::size_t(body.size()), sum))
        return {};
    return QByteArray(sum.data(), qsizetype(sum.size()));
}

Validation validate(const char *text, std::size_t size)
{
    Validation v;
    // Three characters or fewer leave the default verdict, TooShort.
    if (size <= kChecksumWidth)
        return v;
    v.bodySize = size - kChecksumWidth;
    const int expected = expectedLength(text[0]);
    if (expected == 0) {
        v.verdict = Verdict::UnknownType;
        return v;
    }
    if (std::size_t(expected) != v.bodySize) {
        v.verdict = Verdict::WrongLength;
        return v;
    }
    // A known body is at most 26 characters, so its sum cannot overflow.
    checksum(text, v.bodySize, v.computed);
    v.verdict = std::equal(v.computed.begin(), v.computed.end(), text + v.bodySize) ? Verdict::Valid
                                                                                    : Verdict::ChecksumMismatch;
    return v;
}

bool wellFormedByNewerController(const char *text, std::size_t size)
{
    if (size < kChecksumWidth || text[0] < 'A' || text[0] > 'Z')
        return false;
    Checksum sum;
    const std::size_t bodySize = size - kChecksumWidth;
    return checksum(text, bodySize, sum) && std::equal(sum.begin(), sum.end(), text + bodySize);
}

} // namespace LinkFrame
