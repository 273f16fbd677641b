#include "link/MessageFormats.h"

namespace {
// clang-format off
constexpr MessageFormat kFormats[] = {
    // The records of a programming, in the order of a send.
    {.letter = 'X', .receivedLength = 2, .tracedReceived = true},
    {.letter = 'E', .receivedLength = 26, .tracedReceived = true},
    {.letter = 'G', .receivedLength = 18, .tracedReceived = true},
    {.letter = 'W', .receivedLength = 3, .tracedReceived = true},
    {.letter = 'C', .receivedLength = 22, .tracedReceived = true},
    {.letter = 'D', .receivedLength = 17, .tracedReceived = true},
    {.letter = 'M', .receivedLength = 17, .tracedReceived = true},
    {.letter = 'N', .receivedLength = 17},
    {.letter = 'K', .receivedLength = 17},
    {.letter = 'I', .receivedLength = 8},
    {.letter = 'P', .receivedLength = 17, .tracedReceived = true},
    {.letter = 'A', .receivedLength = 1, .tracedReceived = true},
    // The requests: start of a send, start of a receive, revisions.
    {.letter = 'S'},
    {.letter = 'R', .tracedSent = false},
    {.letter = 'H', .tracedSent = false},
    {.letter = 'J', .receivedLength = 15}, // the revisions' reply
    // Date, time and daylight saving: asked by Q and Z, answered and set by T and U.
    {.letter = 'Q', .tracedSent = false},
    {.letter = 'T', .receivedLength = 13, .tracedSent = false},
    {.letter = 'Z', .tracedSent = false},
    {.letter = 'U', .receivedLength = 3, .tracedSent = false},
};
// clang-format on
} // namespace

namespace MessageFormats {

std::span<const MessageFormat> all()
{
    return kFormats;
}

const MessageFormat *find(char letter)
{
    for (const MessageFormat &format : kFormats)
        if (format.letter == letter)
            return &format;
    return nullptr;
}

bool tracedWhenSent(char letter)
{
    const MessageFormat *format = find(letter);
    return !format || format->tracedSent;
}

bool tracedWhenReceived(char letter)
{
    const MessageFormat *format = find(letter);
    return format && format->tracedReceived;
}

} // namespace MessageFormats
