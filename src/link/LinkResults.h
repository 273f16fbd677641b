#pragma once

#include <QByteArray>

// What one exchange on the link returns to its caller: the link keeps no
// buffer or flag of the last message for others to read.

// The answer to a sent message.
struct SendResult {
    bool acknowledged = false;
    // Gave up without a single NAK (or could not send at all).
    bool noResponse = false;
    // Gave up after five NAKs.
    bool nakLimit = false;
    // Gave up after five attempts that met silence (or a blank): nothing answered.
    bool silent = false;
    // Over a modem: the modem reported NO CARRIER, so the call is gone and the
    // frame was not written again (nor at all, when the call was gone before).
    // noResponse is set with it: no controller answered.
    bool carrierLost = false;

    explicit operator bool() const { return acknowledged; }
    friend bool operator==(const SendResult &result, bool acknowledged) { return result.acknowledged == acknowledged; }
};

// A received message.
struct ReceiveResult {
    // A valid message was acknowledged, or a newer controller's message was
    // acknowledged as a revision conflict.
    bool accepted = false;
    // The message was such a conflict: no reader may take it as data.
    bool conflictIgnored = false;
    // The body once validated (checksum removed); the text as it came when it
    // was not valid.
    QByteArray message;
    // Over a modem: the modem reported NO CARRIER instead of a message; nothing
    // was answered to it (the modem is back in its command mode).
    bool carrierLost = false;

    explicit operator bool() const { return accepted; }
    friend bool operator==(const ReceiveResult &result, bool accepted) { return result.accepted == accepted; }
};

// Opening the configured port.
struct OpenResult {
    bool opened = false;
    // The port number opened: the configured one, or the first port for a
    // number below it. The caller keeps it in the settings.
    int port = 0;

    explicit operator bool() const { return opened; }
    friend bool operator==(const OpenResult &result, bool opened) { return result.opened == opened; }
};
