#pragma once

#include "link/transfer/TransferEngine.h"

#include <QString>
#include <QStringList>

// The texts in which the Send and Receive commands tell how a transfer ended,
// beyond the fixed completion and failure lines: why it failed, which records
// the controller does not hold, and how a read-back after a send went wrong.
namespace TransferMessages {
// A failure message, followed by its cause when one is known: the modem line
// that dropped, the serial device that went away, or the advice on where to
// look when nothing answered on the port.
QString withCause(const QString &failure, const TransferEngine::Outcome &outcome, const QString &noAnswerAdvice,
                  bool send);
// The serial device that went away during a transfer, or the connection to
// the serial server that was lost, in a sentence naming it.
QString lostDeviceText(const QString &device);
// The exceptions window's text after a send: each record the controller does
// not hold, under what happened to it.
QString sendExceptions(const QString &modelName, const TransferEngine::Outcome &outcome);
// The read-back after a send could not be made; reasons are the lines why.
QString readBackFailed(const QStringList &reasons);
// The read-back differs from what was sent: the first differences, then a count.
QString readBackDiffers(const QStringList &differences);
} // namespace TransferMessages
