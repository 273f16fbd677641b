#include "reports/PrintSystem.h"

#include <QLibrary>
#include <QPrinter>

#include <algorithm>
#include <ctime>
#include <utility>

using namespace Qt::StringLiterals;

QString PrintSystem::printerOf(const QPrinter &printer) const
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return {};
    return printer.printerName();
}

QString PrintSystem::sendJob(QPrinter &printer, const std::function<bool()> &paint) const
{
    const QString name = printerOf(printer);
    if (name.isEmpty()) {
        paint();
        return {};
    }
    // A printer that refuses jobs, or was removed after it was chosen, gets
    // none: the pages would be lost without a word.
    if (QString why = refusal(name); !why.isEmpty())
        return why;
    const int mark = jobMark(name);
    // Once the painter has ended, the job has been handed to the print service.
    if (!paint())
        return {};
    return jobFailure(name, printer.docName(), mark);
}

namespace {
// The parts of libcups's public types read here, as the library (libcups.so.2)
// lays them out. libcups is loaded when first needed rather than linked: the
// build needs no print-system headers, and without the library the tool still
// runs and prints to PDF files.
struct CupsOption {
    char *name;
    char *value;
};
struct CupsDest {
    char *name;
    char *instance;
    int isDefault;
    int optionCount;
    CupsOption *options;
};
struct CupsJob {
    int id;
    char *dest;
    char *title;
    char *user;
    char *format;
    int state; // ipp_jstate_t
    int size;
    int priority;
    time_t completedTime;
    time_t creationTime;
    time_t processingTime;
};

// Job states (ipp_jstate_t).
constexpr int kJobStopped = 6;
constexpr int kJobCanceled = 7;
constexpr int kJobAborted = 8;
// cupsGetJobs2's "which jobs": every job, finished ones included; those not
// finished.
constexpr int kWhichJobsAll = -1;
constexpr int kWhichJobsActive = 0;
// IPP status codes: from 0x0400 on a request failed; 0x0406 is "not found".
constexpr int kStatusErrorFirst = 0x0400;
constexpr int kStatusNotFound = 0x0406;

class CupsLibrary {
public:
    CupsLibrary() : m_library(u"cups"_s, 2)
    {
        if (!m_library.load())
            return;
        getNamedDest = reinterpret_cast<decltype(getNamedDest)>(m_library.resolve("cupsGetNamedDest"));
        getOption = reinterpret_cast<decltype(getOption)>(m_library.resolve("cupsGetOption"));
        freeDests = reinterpret_cast<decltype(freeDests)>(m_library.resolve("cupsFreeDests"));
        getJobs = reinterpret_cast<decltype(getJobs)>(m_library.resolve("cupsGetJobs2"));
        freeJobs = reinterpret_cast<decltype(freeJobs)>(m_library.resolve("cupsFreeJobs"));
        lastError = reinterpret_cast<decltype(lastError)>(m_library.resolve("cupsLastError"));
        lastErrorString = reinterpret_cast<decltype(lastErrorString)>(m_library.resolve("cupsLastErrorString"));
    }

    bool loaded() const
    {
        return getNamedDest && getOption && freeDests && getJobs && freeJobs && lastError && lastErrorString;
    }

    // The connection argument is always null: the default server (CUPS_SERVER,
    // client.conf or the local scheduler).
    CupsDest *(*getNamedDest)(void *http, const char *name, const char *instance) = nullptr;
    const char *(*getOption)(const char *name, int count, CupsOption *options) = nullptr;
    void (*freeDests)(int count, CupsDest *dests) = nullptr;
    int (*getJobs)(void *http, CupsJob **jobs, const char *name, int myJobs, int whichJobs) = nullptr;
    void (*freeJobs)(int count, CupsJob *jobs) = nullptr;
    int (*lastError)() = nullptr;
    const char *(*lastErrorString)() = nullptr;

private:
    QLibrary m_library;
};

class CupsPrintSystem : public PrintSystem {
public:
    QString refusal(const QString &printer) const override
    {
        if (!m_cups.loaded())
            return {};
        const auto [name, instance] = split(printer);
        CupsDest *dest =
            m_cups.getNamedDest(nullptr, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
        if (!dest) {
            // libcups says "not found" also when it could not reach the
            // server; asking for the user's jobs tells the two apart.
            if (!reachable())
                return unreachable();
            return u"the printer \"%1\" no longer exists"_s.arg(printer);
        }
        const auto option = [&](const char *key) {
            return QString::fromUtf8(m_cups.getOption(key, dest->optionCount, dest->options));
        };
        QString why;
        if (option("printer-is-accepting-jobs") == "false"_L1)
            why = u"the printer \"%1\" does not accept jobs"_s.arg(printer);
        else if (option("printer-state") == "5"_L1) // stopped
            why = u"the printer \"%1\" is stopped"_s.arg(printer);
        if (!why.isEmpty()) {
            const QString message = option("printer-state-message").trimmed();
            if (!message.isEmpty())
                why += u" (%1)"_s.arg(message);
        }
        m_cups.freeDests(1, dest);
        return why;
    }

    int jobMark(const QString &printer) const override
    {
        int newest = 0;
        forEachJob(printer, [&](const CupsJob &job) { newest = std::max(newest, job.id); });
        return newest;
    }

    QString jobFailure(const QString &printer, const QString &title, int mark) const override
    {
        if (!m_cups.loaded())
            return {};
        // The newest of the user's jobs on the printer since the mark, the one
        // of this title first: the print service may have named it otherwise.
        int found = 0;
        int state = 0;
        bool titled = false;
        const bool asked = forEachJob(printer, [&](const CupsJob &job) {
            if (job.id <= mark)
                return;
            const bool sameTitle = QString::fromUtf8(job.title) == title;
            if ((sameTitle && !titled) || (sameTitle == titled && job.id > found)) {
                found = job.id;
                state = job.state;
                titled = sameTitle;
            }
        });
        if (!asked)
            return unreachable();
        if (found == 0) {
            // Why the print service would not take it, when it says so.
            const QString refused = refusal(printer);
            return refused.isEmpty() ? u"the print system did not take the job for \"%1\""_s.arg(printer) : refused;
        }
        switch (state) {
        case kJobAborted: return u"the print system aborted the job on \"%1\""_s.arg(printer);
        case kJobCanceled: return u"the job on \"%1\" was cancelled"_s.arg(printer);
        case kJobStopped: return u"the printer \"%1\" stopped the job"_s.arg(printer);
        default: return {};
        }
    }

private:
    static std::pair<QByteArray, QByteArray> split(const QString &printer)
    {
        const qsizetype slash = printer.indexOf(u'/');
        if (slash < 0)
            return {printer.toUtf8(), {}};
        return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
    }

    bool reachable() const
    {
        CupsJob *jobs = nullptr;
        const int count = m_cups.getJobs(nullptr, &jobs, nullptr, 1, kWhichJobsActive);
        if (count < 0)
            return m_cups.lastError() < kStatusErrorFirst || m_cups.lastError() == kStatusNotFound;
        m_cups.freeJobs(count, jobs);
        return true;
    }

    QString unreachable() const
    {
        return u"the print system cannot be reached (%1)"_s.arg(QString::fromUtf8(m_cups.lastErrorString()));
    }

    // Calls visit with each of the user's jobs on printer, finished ones
    // included; false when the print service could not be asked.
    template <typename Visit> bool forEachJob(const QString &printer, Visit visit) const
    {
        if (!m_cups.loaded())
            return true;
        CupsJob *jobs = nullptr;
        const int count = m_cups.getJobs(nullptr, &jobs, split(printer).first.constData(), 1, kWhichJobsAll);
        if (count < 0)
            return false;
        for (int i = 0; i < count; ++i)
            visit(jobs[i]);
        m_cups.freeJobs(count, jobs);
        return true;
    }

    CupsLibrary m_cups;
};
} // namespace

std::shared_ptr<PrintSystem> PrintSystem::standard()
{
    static const std::shared_ptr<PrintSystem> cups = std::make_shared<CupsPrintSystem>();
    return cups;
}
