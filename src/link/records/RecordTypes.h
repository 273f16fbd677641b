#pragma once

#include <QList>
#include <QString>

#include <span>

class ProgrammingModel;
class RecordReaders;
class RecordSenders;

// Every message letter the link knows, one row each: what the framing needs
// (the length of a received body), what the trace files keep, where a send
// builds it, where a receive stores it, how the compare module decodes it and
// what the progress shows. The framing, the traces, the Send and Receive
// sequences, the compare module and the simulator all read this table; a new
// message type is a new row (RecordTypes.cpp) plus its body functions, its
// sender and its reader.
struct RecordType {
    char letter = 0;
    // Length of the body as received (letter included, checksum excluded);
    // 0 for a message the tool only sends.
    int receivedLength = 0;
    // The body goes to the transmit trace when sent, to the receive trace
    // when received (outside a date and time exchange).
    bool tracedSent = true;
    bool tracedReceived = false;

    // The send: the sender that builds and sends the bodies of this type
    // (nullptr for a request that is not part of the programming), its name in
    // log lines, and the progress shown before it runs (-1: left as it was).
    // Rows with a sender are in the order the controller expects them.
    void (RecordSenders::*send)() = nullptr;
    const char *sender = nullptr;
    int sendPercent = -1;
    const char *sendItem = nullptr;
    // The message that ends a transfer.
    bool endOfData = false;

    // The receive: the reader that stores one body (nullptr: acknowledged and
    // ignored), and the progress shown after it. With stationsPerPercent the
    // percent goes up by one every that many bodies received.
    void (RecordReaders::*read)(const QString &body) = nullptr;
    const char *receiveItem = nullptr;
    int receivePercent = -1;
    int stationsPerPercent = 0;

    // Decodes one body into the programming a controller holds; false when
    // the body cannot be read. nullptr: not part of a programming.
    bool (*decode)(ProgrammingModel &model, const QString &body) = nullptr;

    // The characters a built body may hold beyond digits (0-based positions):
    // free text from textFrom on, a colon at colonAt (0 for none).
    int textFrom = 0;
    int colonAt = 0;

    // Where a controller puts this record when it answers a receive request
    // (1 first; 0 when it does not send it).
    int controllerPosition = 0;
};

namespace RecordTypes {
// Every row: the records of a send in their order, then the requests and the
// date and time messages.
std::span<const RecordType> all();
// The row of a letter, or nullptr for a letter the tool does not know.
const RecordType *find(char letter);
const RecordType *find(QChar letter);
// The rows with a sender, in the order of a send.
QList<const RecordType *> sendOrder();
// The rows a controller answers a receive request with, in its order.
QList<const RecordType *> controllerOrder();
} // namespace RecordTypes
