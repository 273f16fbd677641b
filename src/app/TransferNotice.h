#pragma once

#include <QString>

// Tells the desktop how a long Send or Receive ended while the technician was
// in another program: a desktop notification with the outcome message's own
// words. Nothing when the transfer was short or one of the tool's windows is
// the active one (the message box says it there), nor where the desktop has
// no notification service.
class TransferNotice {
public:
    static constexpr qint64 kDefaultAfterMs = 10000;

    // Transfers longer than this are told; tests shorten it.
    void setAfter(qint64 ms) { m_afterMs = ms; }
    // Called as a transfer ends, before its outcome message is shown; true
    // when a notification went out.
    bool transferEnded(const QString &title, const QString &message, qint64 elapsedMs) const;

private:
    qint64 m_afterMs = kDefaultAfterMs;
};
