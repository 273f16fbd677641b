/*
 * Produces the bodies a send of a database would carry. It runs the real senders in send order
 * against a link that only records what it is given. build stops when a step sets AllDone or
 * AbortSession, then reports the bodies, the log lines and whether the run was complete.
 */
#include "compare/SendBodies.h"

#include "link/records/RecordSenders.h"
#include "link/records/RecordTypes.h"
#include "link/records/TransferLink.h"
#include "platform/Database.h"

namespace {
// Collects the bodies the senders build, acknowledging each.
class CollectingLink : public TransferLink {
public:
    // Every body is stored and answered true, standing in for the controller's acknowledgement.
    bool Send_Msg(const QString &body) override
    {
        bodies << body;
        return true;
    }
    void writeCommLog(const QString &line) override { problems << line; }
    void setExceptionsOccurred() override {}
    QStringList bodies, problems;
};
} // namespace

int SendBodies::expansionBoards(Database &db)
{
    // A Config table with no value counts as 0 expansion boards.
    return db.scalar(QStringLiteral("SELECT System_Config FROM Config")).value_or(QVariant(0)).toInt();
}

SendBodies SendBodies::build(Database &db, ErrorLog &log)
{
    // Each database sends with its own board count, so two configurations never mix.
    CollectingLink link;
    TransferFlags flags;
    RecordSenders senders(db, expansionBoards(db), link, log, flags);
    // The start request goes in by hand before the first step.
    link.bodies << QStringLiteral("S");
    for (const RecordType *step : RecordTypes::sendOrder()) {
        (senders.*step->send)();
        if (flags.AllDone || flags.AbortSession)
            break;
    }
    SendBodies result;
    result.bodies = link.bodies;
    result.problems = link.problems;
    // AllDone alone is a normal end; any logged line, an abort or a missing record makes the
    // bodies incomplete.
    result.complete = link.problems.isEmpty() && !flags.AbortSession && !flags.RecordMissing;
    return result;
}
