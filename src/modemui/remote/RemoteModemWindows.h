#pragma once

#include <QString>

#include <functional>

class WindowRegistry;

// What the remote-modem setup needs of the link, given by the application.
struct RemoteModemLink {
    // Tests a modem on the port and leaves the port open; true when it answered.
    std::function<bool(int port)> test;
    // Sends one command to the modem on the open port.
    std::function<bool(const QString &command)> sendCommand;
    // Closes the port the test opened.
    std::function<void()> releasePort;
};

// Registers "frmRemoteModem". Without a link (tests of other windows) its test
// finds no modem and nothing is sent.
void registerRemoteModemWindows(WindowRegistry &registry, RemoteModemLink link = {});
