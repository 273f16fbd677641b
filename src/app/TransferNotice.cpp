/*
 * Notifies the desktop only when the transfer outlasted m_afterMs and no application window is
 * active, returning what DesktopNotification::show reports.
 */
#include "app/TransferNotice.h"

#include "platform/DesktopNotification.h"

#include <QApplication>

bool TransferNotice::transferEnded(const QString &title, const QString &message, qint64 elapsedMs) const
{
    if (elapsedMs <= m_afterMs || QApplication::activeWindow())
        return false;
    // The message box's line breaks are Windows ones.
    QString body = message;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return DesktopNotification::show(title, body);
}
