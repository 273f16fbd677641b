/*
 * Checks the working copy's programming with ValueCheck in two places. Before a send, allowsSend
 * blocks the send when any problem is found, logging the first problem and showing the full list
 * in an exclamation prompt. After a receive, received() packages the problems for the caller:
 * their texts, communications log lines and the message to show. Here only the first problem is
 * logged, with the heading.
 */
#include "link/transfer/TransferValueCheck.h"

#include "core/AppPaths.h"
#include "core/ErrorLog.h"
#include "platform/Database.h"
#include "platform/Prompter.h"

namespace {
const QString kFrmMenu = QStringLiteral("frmMenu");
const QString kReceivedValuesHeading =
    QStringLiteral("Receive Data completed, but the received programming holds values the controller should not "
                   "hold. Correct them before sending it:");
} // namespace

TransferValueCheck::TransferValueCheck(const AppPaths &paths, ErrorLog &log, Prompter &prompter)
    : m_paths(paths), m_log(log), m_prompter(prompter)
{
}

QList<ValueCheck::Problem> TransferValueCheck::workingCopyProblems() const
{
    // Opened read-only on each call, so every check sees the working copy as it is at that moment.
    Database db(m_paths.TempDbPath(), Database::Mode::ReadOnly);
    return ValueCheck::check(db);
}

bool TransferValueCheck::allowsSend(const QString &title) const
{
    const QList<ValueCheck::Problem> problems = workingCopyProblems();
    if (problems.isEmpty())
        return true;
    // Only the first problem goes to the error log; the prompt shows all of them.
    m_log.LogError(ErrNo::InvalidProcedureCall, problems.first().text(), kFrmMenu, kFrmMenu, QStringLiteral("mnuSend"));
    m_prompter.message(ValueCheck::message(problems), title, Prompter::Exclamation);
    return false;
}

TransferValueCheck::Received TransferValueCheck::received() const
{
    const QList<ValueCheck::Problem> problems = workingCopyProblems();
    Received found;
    // With no problems, every field of the result stays empty, and nothing is logged or shown.
    if (problems.isEmpty())
        return found;
    for (const ValueCheck::Problem &problem : problems)
        found.problems << problem.text();
    // The heading comes first, then one line per problem, each prefixed like the engine's other
    // error lines; the caller writes them with appendToCommLog.
    found.commLogLines << QStringLiteral("ERROR : ") + kReceivedValuesHeading;
    for (const QString &line : found.problems)
        found.commLogLines << QStringLiteral("ERROR : ") + line;
    m_log.LogError(ErrNo::InvalidProcedureCall, kReceivedValuesHeading + QLatin1Char(' ') + found.problems.first(),
                   kFrmMenu, kFrmMenu, QStringLiteral("mnuRx"));
    found.message = ValueCheck::message(problems, kReceivedValuesHeading);
    return found;
}
