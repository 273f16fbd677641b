#pragma once

#include <QString>

// The line a failure message adds when no controller answered on a port that
// did open: the next thing to do is the connection check, which tries the
// device, its permissions, the programs that may hold it and the controller
// step by step. The tool names its menu item, the command line its command.
namespace ConnectionAdvice {
QString inTheTool();
QString onTheCommandLine();
// message, followed by the advice on a line of its own.
QString appended(const QString &message, const QString &advice);
} // namespace ConnectionAdvice
