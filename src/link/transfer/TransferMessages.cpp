/*
 * Builds the texts that tell the user how a transfer ended. withCause appends at most one cause,
 * checked in a fixed order: a dropped modem line, then a lost device, then advice when nothing
 * answered. sendExceptions lists the records the controller does not hold, grouped under what
 * happened to them. The read-back texts either give the reasons it could not be made or list a
 * limited number of differences. Every text joins its lines with CR LF.
 */
#include "link/transfer/TransferMessages.h"

#include "link/check/ConnectionAdvice.h"
#include "platform/serial/NetworkSerialPort.h"

#include <algorithm>

namespace {
// Every text here separates its lines with CR LF, and sections with an empty line between.
const QString kCrLf = QStringLiteral("\r\n");
// The read-back's failure message lists this many differences, then counts the rest.
constexpr qsizetype kShownDifferences = 20;

// What the line's drop cost, for the failure message: where the transfer stopped.
QString lineDroppedText(const TransferEngine::Outcome &outcome, bool send)
{
    const QString dropped = QStringLiteral("The modem line dropped (NO CARRIER) ");
    if (!send)
        return dropped + QStringLiteral("while receiving data.");
    // An empty record name means the line dropped on S, before any record went out.
    if (outcome.droppedWhileSending.isEmpty())
        return dropped + QStringLiteral("at the start of the send: no record was sent.");
    return dropped + QStringLiteral("while sending ") + outcome.droppedWhileSending + QStringLiteral(".");
}
} // namespace

namespace TransferMessages {
QString lostDeviceText(const QString &device)
{
    // A network device name is parsed into a host and port so that the server can be named.
    if (NetworkSerialPort::isNetworkDevice(device)) {
        const NetworkSerialPort::Address server = NetworkSerialPort::parse(device);
        return QStringLiteral("The connection to the serial server %1:%2 was lost (the server was switched off or "
                              "restarted, or the network went down).")
            .arg(server.host)
            .arg(server.port);
    }
    return QStringLiteral("The serial device ") + device + QStringLiteral(" went away (unplugged or switched off?).");
}

// Only the first matching cause is added: a line drop hides a lost device, and either one hides
// the no-answer advice.
QString withCause(const QString &failure, const TransferEngine::Outcome &outcome, const QString &noAnswerAdvice,
                  bool send)
{
    // The device that went away or the line that dropped points the user at
    // the cable or the call rather than at the configuration.
    if (outcome.lineDropped)
        return failure + kCrLf + lineDroppedText(outcome, send);
    if (!outcome.lostDevice.isEmpty())
        return failure + kCrLf + lostDeviceText(outcome.lostDevice);
    if (outcome.noAnswer)
        return ConnectionAdvice::appended(failure, noAnswerAdvice);
    return failure;
}

QString sendExceptions(const QString &modelName, const TransferEngine::Outcome &outcome)
{
    QString text = QStringLiteral("Exceptions have occurred while sending data to ") + modelName +
                   QStringLiteral(". Check the Log file for more information.");
    // A heading and its records are added only when there are records, each section after an empty
    // line.
    const auto list = [&text](const QString &heading, const QStringList &records) {
        if (!records.isEmpty())
            text += kCrLf + kCrLf + heading + QStringLiteral(":") + kCrLf + records.join(kCrLf);
    };
    list(QStringLiteral("Refused by the controller"), outcome.refused);
    list(QStringLiteral("Nothing answered (the controller or the line to it fell silent)"), outcome.notAnswered);
    list(QStringLiteral("Not acknowledged by the controller"), outcome.notAcknowledged);
    return text;
}

QString readBackFailed(const QStringList &reasons)
{
    QString text = QStringLiteral("The programming could not be read back from the controller to verify it.");
    // With no reasons, the text is only the fixed sentence.
    if (!reasons.isEmpty())
        text += kCrLf + reasons.join(kCrLf);
    return text;
}

QString readBackDiffers(const QStringList &differences)
{
    QString text = QStringLiteral("The programming read back from the controller differs from the one sent:");
    // For example, 25 differences show the first 20, followed by "... and 5 more."; 20 or fewer
    // are all shown, with no count.
    for (qsizetype i = 0; i < std::min(differences.size(), kShownDifferences); ++i)
        text += kCrLf + differences[i];
    if (differences.size() > kShownDifferences)
        text += QStringLiteral("\r\n... and %1 more.").arg(differences.size() - kShownDifferences);
    return text;
}
} // namespace TransferMessages
