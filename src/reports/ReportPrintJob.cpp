/*
 * Sends several reports to a user-chosen printer as one job through the print system, and turns a
 * refusal reported by the print system into a failure of the whole job.
 */
#include "reports/PrintSystem.h"
#include "reports/ReportPrinting.h"

#include <QPrinter>

#include <algorithm>

PrintOutcome ReportPrinting::printJob(QList<int> indices, QPrinter &printer, const PrintSystem &system) const
{
    PrintOutcome outcome;
    const QString refused = system.sendJob(printer, [&] {
        outcome = renderAll(indices, printer);
        return !outcome.printed.isEmpty();
    });
    if (refused.isEmpty())
        return outcome;
    // Nothing of the job reaches paper: it fails as a whole.
    std::sort(indices.begin(), indices.end());
    outcome = PrintOutcome{};
    // The smallest requested index is reported as failed, or -1 when the list is empty.
    outcome.failed = indices.value(0, -1);
    outcome.error = refused;
    outcome.failures.append({outcome.failed, refused});
    outcome.jobRefused = true;
    return outcome;
}
