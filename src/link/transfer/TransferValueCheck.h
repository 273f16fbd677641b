#pragma once

#include "config/ValueCheck.h"

#include <QString>
#include <QStringList>

class AppPaths;
class ErrorLog;
class Prompter;

// The value check of the working copy around a transfer. Before a send it
// refuses a configuration holding a value the controller would misread,
// before anything goes to the port; after a receive it lists the values the
// controller holds that a send would refuse, so the technician sees them.
// Runs on the user-interface thread (or the command line's).
class TransferValueCheck {
public:
    // What a received configuration holds that a send would refuse.
    struct Received {
        QStringList problems;     // one line each; empty when there are none
        QStringList commLogLines; // the same under their heading, for the communications log
        QString message;          // the message that lists them ("" when there are none)
    };

    TransferValueCheck(const AppPaths &paths, ErrorLog &log, Prompter &prompter);

    // Before a send: true when the working copy may be sent. Otherwise the
    // first problem is logged and the message listing them all is shown.
    bool allowsSend(const QString &title) const;
    // After a receive: what the working copy holds that a send would refuse;
    // the first problem is logged.
    Received received() const;

private:
    QList<ValueCheck::Problem> workingCopyProblems() const;

    const AppPaths &m_paths;
    ErrorLog &m_log;
    Prompter &m_prompter;
};
