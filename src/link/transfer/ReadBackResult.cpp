/*
 * Turns the read-back's result into the lines added to the Send's failure message, logging them
 * under the Send command first: a missing reading gives its reasons, and a mismatch gives its
 * difference count and first difference.
 */
#include "link/transfer/ReadBackResult.h"

#include "core/ErrorLog.h"
#include "link/transfer/TransferMessages.h"

QString ReadBackResult::failureLines(ErrorLog &log) const
{
    const QString form = QStringLiteral("frmMenu");
    const QString procedure = QStringLiteral("mnuSend");
    if (!received) {
        // Without a reading the lines are the reasons why.
        const QString text = TransferMessages::readBackFailed(differences);
        log.LogError(ErrNo::InvalidProcedureCall, text, form, form, procedure);
        return QStringLiteral("\r\n") + text;
    }
    // A reading that came back whole and matched adds nothing and logs nothing.
    if (differences.isEmpty())
        return {};
    log.LogError(ErrNo::InvalidProcedureCall,
                 QStringLiteral("Read back after send: %1 difference(s), first: ").arg(differences.size()) +
                     differences.first(),
                 form, form, procedure);
    return QStringLiteral("\r\n") + TransferMessages::readBackDiffers(differences);
}
