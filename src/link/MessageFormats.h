#pragma once

#include <span>

// What the framing and the traces know of a message letter: the length of its
// body as received and whether its frames go to the trace files. One row a
// letter the tool sends or receives; the records' own rows (RecordTypes, in
// records/) name the letter and leave its format here, so the link reads no
// record code.
struct MessageFormat {
    char letter = 0;
    // Length of the body as received (letter included, checksum excluded);
    // 0 for a message the tool only sends.
    int receivedLength = 0;
    // The frame goes to the transmit trace when sent, to the receive trace
    // when received (outside a date and time exchange).
    bool tracedSent = true;
    bool tracedReceived = false;
};

namespace MessageFormats {
std::span<const MessageFormat> all();
// The row of a letter, or nullptr for a letter the tool does not know.
const MessageFormat *find(char letter);
// Whether a frame of the letter goes to the transmit trace when sent (a letter
// not in the table does) and to the receive trace when received.
bool tracedWhenSent(char letter);
bool tracedWhenReceived(char letter);
} // namespace MessageFormats
