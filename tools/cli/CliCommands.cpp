/*
 * Builds the whole set of linnet-cli commands, one new instance of each command class, and hands
 * them to the caller as owned pointers in a fixed order.
 */
#include "CliCommands.h"

#include "CheckPortCommand.h"
#include "DateTimeCliCommand.h"
#include "HistoryCliCommand.h"
#include "ImportCommand.h"
#include "PrintCliCommand.h"
#include "RevsCommand.h"
#include "StationsCliCommand.h"
#include "StoreCliCommand.h"
#include "TransferCliCommands.h"

std::vector<std::unique_ptr<CliCommand>> allCliCommands()
{
    // Each call makes fresh objects owned only by the returned vector, so callers can keep or drop
    // them freely; the order of the pushes below is the order callers get.
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<RevsCommand>());
    commands.push_back(std::make_unique<SendCliCommand>());
    commands.push_back(std::make_unique<ReceiveCliCommand>());
    commands.push_back(std::make_unique<DumpCliCommand>());
    commands.push_back(std::make_unique<DiffCliCommand>());
    commands.push_back(std::make_unique<VerifyCliCommand>());
    commands.push_back(std::make_unique<HistoryCliCommand>());
    commands.push_back(std::make_unique<ImportCommand>());
    commands.push_back(std::make_unique<PrintCliCommand>());
    commands.push_back(std::make_unique<DateTimeCliCommand>());
    commands.push_back(std::make_unique<StationsCliCommand>());
    commands.push_back(std::make_unique<CheckPortCommand>());
    commands.push_back(std::make_unique<StoreCliCommand>());
    return commands;
}
