#pragma once

#include <QString>

class ErrorLog;
class ReceiveTables;
class TransferLink;

// The readers of the Receive Data sequence: each parses one validated body and
// writes it through the record sets the receive keeps open. A reader failure is
// written to the communications log and the error log and sets
// ExceptionsOccurred; the row being changed is then not saved and the receive
// goes on with the next message.
class RecordReaders {
public:
    // What the messages say about the configuration as a whole, kept by the
    // readers for their caller: the page-group messages after the
    // configuration message use its board count at once.
    struct Received {
        int ExpansionBoards = 0;
        bool ClockBoard = false;
    };

    RecordReaders(ReceiveTables &tables, Received &received, TransferLink &link, ErrorLog &log);

    void ReadSched(const QString &body);        // W
    void ReadEvent(const QString &body);        // E
    void REadClock(const QString &body);        // I
    void ReadCT(const QString &body);           // K
    void ReadEmer(const QString &body);         // N
    void ReadClid(const QString &body);         // C
    void ReadGroup(const QString &body);        // G
    void ReadClassService(const QString &body); // P
    void ReadDip(const QString &body);          // D
    void ReadBGM(const QString &body);          // M
    void ReadConfig(const QString &body);       // X

    // A clock message was stored, so Received::ClockBoard is the controller's.
    bool clockReceived() const { return m_clockReceived; }

private:
    // Logs a failure of the reader of a letter, named as its row says.
    void failed(char letter, int number, const QString &body, const QString &description = {});
    // The reader of K or N: the tone page groups of the row's table.
    void readTonePageGroups(char letter, const QString &body);

    ReceiveTables &m_tables;
    Received &m_state;
    TransferLink &m_link;
    ErrorLog &m_log;
    bool m_clockReceived = false;
};
