#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

// What the system's print service says about a printer and a job sent to it.
// Qt hands a job to the print service and does not say whether it was taken,
// so a printer that refuses jobs, or one removed after it was chosen, would
// swallow a job without a word; the Print dialog asks here before and after.
// Reasons are lower-case phrases that complete "could not be printed: ...".
class PrintSystem {
public:
    virtual ~PrintSystem() = default;

    // The printer of this print service that pages painted on printer go to;
    // "" when they go to a file.
    virtual QString printerOf(const QPrinter &printer) const;

    // Why printer cannot take a job now ("" when it can): it no longer exists,
    // it does not accept jobs, it is stopped.
    virtual QString refusal(const QString &printer) const = 0;

    // A mark of the jobs printer holds now, taken before a job is sent, so
    // that the job can be told from the ones before it.
    virtual int jobMark(const QString &printer) const = 0;

    // Whether the job titled title, sent to printer after mark was taken, is
    // held by the print service ("": waiting, printing or printed), or why not
    // (never taken, aborted, cancelled).
    virtual QString jobFailure(const QString &printer, const QString &title, int mark) const = 0;

    // Sends a job to printer: paint paints it and says whether it painted
    // any page. When the job goes to this print service, it is asked first
    // whether the printer takes jobs (paint does not run when it does not)
    // and afterwards whether it took this one. "" when it did or was not
    // asked, else why not.
    QString sendJob(QPrinter &printer, const std::function<bool()> &paint) const;

    // The print service of this system: CUPS, through libcups. Where libcups
    // cannot be loaded nothing can be asked, and every printer and job passes.
    static std::shared_ptr<PrintSystem> standard();
};
