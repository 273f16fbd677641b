#pragma once

#include "CliCommand.h"

// check-port: checks the port the other commands would use (the device, who
// may open it, whether it is busy and by whom, programs known to take USB
// serial adapters, and whether a controller answers), each finding with what
// to do. --json prints one JSON object for scripts. Exit 0 when a controller
// answered, NoController otherwise.
class CheckPortCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("check-port"); }
    QString summary() const override { return QStringLiteral("check the port and say what to do about each problem"); }
    int run(CliSession &session, const QStringList &args) override;
};
