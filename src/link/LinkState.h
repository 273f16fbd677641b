#pragma once

#include <QString>

// What the link notes across the exchanges of a transfer. Owned by ModComm on
// the link thread; each exchange returns its own result (LinkResults.h).
struct LinkState {
    // A checksum, validation or record error went to the communications log
    // during the current transfer.
    bool ExceptionsOccurred = false;
    // The device this link had open disappeared (unplugged, switched off,
    // hung up); its path, "" while the link is sound. Cleared when the port is
    // opened again.
    QString LostDevice;
    // The modem on the link reported NO CARRIER: the call dropped and the
    // modem is in its command mode, where a frame would be taken for a command
    // (a body holding "AT" is one). No frame is written until the modem
    // connects again or the port is opened again.
    bool CarrierLost = false;
};
