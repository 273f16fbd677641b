#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The record bodies that carry one configuration file, in the order a Send
// transmits them (X, every E, every G, the seven W, every C, D, M, N, K, I, P,
// A), built straight from the file's tables with QtSql. The controller peer
// compares a Send with them and transmits them on a Receive.
struct ProgrammingBody {
    QByteArray body;
    QString what; // names the record for people: "station 7", "weekday 2"
};

class ProgrammingBodies {
public:
    // Reads the file; an empty list and the reason when it cannot be read.
    static QList<ProgrammingBody> read(const QString &file, QString *error = nullptr);

    // Text as the controller's 8-bit code page holds it (Windows-1252).
    static QByteArray toWire(const QString &text);
};
