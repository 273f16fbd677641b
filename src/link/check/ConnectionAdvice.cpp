/*
 * Builds the line that points to the connection check, and joins it to a failure message.
 */
#include "link/check/ConnectionAdvice.h"

namespace ConnectionAdvice {

QString inTheTool()
{
    return QStringLiteral("No controller answered. To find out why, use Tools > Connection Check.");
}

QString onTheCommandLine()
{
    return QStringLiteral("No controller answered. To find out why, run: linnet-cli check-port");
}

QString appended(const QString &message, const QString &advice)
{
    // Empty advice returns the message untouched; otherwise CR LF puts the advice on its own line.
    return advice.isEmpty() ? message : message + QStringLiteral("\r\n") + advice;
}

} // namespace ConnectionAdvice
