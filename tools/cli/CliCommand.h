#pragma once

#include <QString>
#include <QStringList>

class CliSession;

// One command of linnet-cli ("revs", ...). Commands print their results on
// standard output and their problems on standard error.
class CliCommand {
public:
    virtual ~CliCommand() = default;
    virtual QString name() const = 0;
    virtual QString summary() const = 0;
    // args: what follows the command name. Returns the exit status.
    virtual int run(CliSession &session, const QStringList &args) = 0;
    // The command only reads the application folder and writes nothing of it
    // (its output is a file named on the command line): it runs beside the
    // tool or another command on the same folder (CliSession::Options::readingOnly).
    virtual bool onlyReads() const { return false; }
};

// Exit statuses shared by the commands.
namespace CliExit {
constexpr int Ok = 0;
constexpr int NoController = 1; // the port could not be opened or the controller did not answer
constexpr int Different = 1;    // diff, verify: the programmings differ
constexpr int Usage = 2;
constexpr int Setup = 3;          // the application folder could not be prepared
constexpr int TransferFailed = 4; // the transfer ended without its completion message
constexpr int Refused = 5;        // the configuration file was refused: invalid, or values the controller cannot take
constexpr int PrintFailed = 6;    // a report could not be printed
constexpr int NoModemLink = 7;    // --modem: the modem did not connect, or its line dropped during a transfer
constexpr int CsvRefused = 8;     // a CSV file was refused: its problems are printed one a line
// receive, import: the programming was received (imported) and written, but
// holds values the controller should not hold (a send of it would be refused);
// they are printed.
constexpr int ReceivedValues = 9;
// The output file could not be written (full disk, read-only folder...); a
// received programming stays in the working copy, which the tool offers back.
constexpr int OutputNotWritten = 10;
// store: the team store could not be reached, or it refused the command.
constexpr int StoreFailed = 11;
} // namespace CliExit
