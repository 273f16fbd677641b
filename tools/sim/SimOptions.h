#pragma once

#include "SimCore.h"

#include <QHash>
#include <QString>
#include <QStringList>

// What the simulator is told on its command line.
struct SimOptions {
    QString device; // "" for a new pseudo-terminal
    int pace = 0;   // baud of the modelled wire, 0 for none
    // The latency timer of a USB-serial adapter in front of the controller, 0 for none.
    std::chrono::milliseconds replyLatency{0};
    bool verbose = false;
    // Serves one network client at a time on HOST:PORT instead of a
    // pseudo-terminal, as a serial device server does; with rfc2217 it
    // speaks Telnet Com Port Control.
    QString listen;
    bool rfc2217 = false;
    SimCore::Revision revision;
    SimCore::Faults faults;
    // A Hayes modem in front of the controller.
    bool modem = false;
    std::chrono::milliseconds connectDelay{1500};
    QHash<QString, QString> modemAnswers; // number → result of dialling it

    // Parses the arguments after the program name; false with a message on error.
    static bool parse(const QStringList &args, SimOptions &out, QString *error);
    // One named fault: silent, blank-ack, bad-checksum, unknown-type, delay=MS,
    // nak-<letter>=N (nak-h=5: NAK the first five H requests), no-dst, invalid-date,
    // drop-record=<letter>[:N] (acknowledge the Nth record of that type and do not store it).
    static bool applyFault(const QString &fault, SimCore::Faults &faults, QString *error);
    // "2.05" → major 2, minor 5.
    static bool parseRevision(const QString &text, int &major, int &minor);

    static QString usage();
};
