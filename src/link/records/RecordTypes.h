#pragma once

#include "config/Schema.h"
#include "link/MessageFormats.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

class ProgrammingModel;
class RecordReaders;
class RecordSenders;

// Every record of a programming, one row a message letter: the table it is
// built from and stored into, where a send builds it, where a receive stores
// it, how the compare module decodes it and what the progress shows. The Send
// and Receive sequences, the senders and readers, the compare module and the
// simulator read this table; the framing and the traces read the letter's
// format (MessageFormats, in the link). A new record type is a new row
// (RecordTypes.cpp) and its format row, plus its body functions, its sender
// and its reader; RecordTypesTest checks every row is complete.
struct RecordType {
    char letter = 0;
    // The table of the configuration the sender reads and the reader writes
    // (none for a message that carries no stored values).
    std::optional<Schema::Table> table = std::nullopt;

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
    // ignored), its name and the text of its failure lines in the logs
    // (readFailureDescribed: the line carries the error's description, not its
    // number), and the progress shown after it. With stationsPerPercent the
    // percent goes up by one every that many bodies received.
    void (RecordReaders::*read)(const QString &body) = nullptr;
    const char *reader = nullptr;
    const char *readFailure = nullptr;
    bool readFailureDescribed = false;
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

    // The letter's row in the link's table of message formats (its received
    // length and tracing); nullptr when it has none.
    const MessageFormat *format() const { return MessageFormats::find(letter); }
};

namespace RecordTypes {
// Every row: the records of a send in their order, then the start of a send.
std::span<const RecordType> all();
// The row of a letter, or nullptr for a letter the tool does not know.
const RecordType *find(char letter);
const RecordType *find(QChar letter);
// The rows with a sender, in the order of a send.
QList<const RecordType *> sendOrder();
// The rows a controller answers a receive request with, in its order.
QList<const RecordType *> controllerOrder();
} // namespace RecordTypes
