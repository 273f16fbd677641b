#pragma once

#include "PseudoTerminal.h"

#include <QByteArray>
#include <QString>

// The peer's end of a pseudo-terminal whose slave stands in for the serial
// device the tool opens. The slave is kept open by us too and put in raw mode
// (a cooked terminal would eat NAK as line-kill and turn CR into LF), so the
// master never sees a hang-up between two programs using it.
//
// The master runs in packet mode: besides data, a read tells when the program
// on the slave discarded its unsent output or its unread input (tcflush), which
// lets the peer say why a byte it expected never came.
class PtyMaster {
public:
    PtyMaster() : m_pty({.nonBlocking = true, .packetMode = true}) {}

    bool isValid() const { return m_pty.isValid(); }
    QString error() const { return m_pty.error(); }
    QString slavePath() const { return m_pty.slavePath(); }

    struct Chunk {
        QByteArray data;
        bool outputDiscarded = false; // the slave's program flushed what it had written and we had not read
        bool inputDiscarded = false;  // the slave's program flushed what we had written and it had not read
    };
    // Waits up to timeoutMs for something to read; an empty chunk when nothing came.
    Chunk read(int timeoutMs);
    bool write(const QByteArray &bytes);

private:
    PseudoTerminal m_pty;
};
