#pragma once

#include <QString>
#include <QStringList>

class ErrorLog;

// What reading the programming back after a send found, and what the Send's
// failure message adds for it.
struct ReadBackResult {
    bool received = false;   // the controller's programming came back whole
    QStringList differences; // how it differs from what was sent, one line each; why, when not received
    QStringList bodies;      // the programming read back, as the controller sent it

    // The lines the Send's failure message gets from the read-back, starting
    // on a new line; "" when it came back whole and matched. A failure is
    // logged under the Send command.
    QString failureLines(ErrorLog &log) const;
};
