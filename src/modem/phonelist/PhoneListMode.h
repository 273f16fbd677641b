#pragma once

#include <QString>

// What the list window is opened for; its opener says so.
enum class PhoneListMode {
    // The phone list of remote sites; the action dials the number.
    Dialling,
    // The modem-command list; the action sends the command to the modem.
    Commands,
    // The modem-command list opened by the remote-modem setup, which shows
    // the modem's answer to each command it sends.
    RemoteCommands,
};

// True in both modes of the modem-command list.
constexpr bool sendsCommands(PhoneListMode mode)
{
    return mode != PhoneListMode::Dialling;
}

// The list a mode keeps (a table of a small database in the application
// folder, with its description and value columns) and how the list window's
// grid titles and sizes its two text columns (widths in twips).
struct PhoneListDefinition {
    QString database;
    QString table;
    QString descriptionField;
    QString valueField;
    QString descriptionTitle;
    QString valueTitle;
    qint16 descriptionTwips = 0;
    qint16 valueTwips = 0;
};

PhoneListDefinition phoneListDefinition(PhoneListMode mode);
