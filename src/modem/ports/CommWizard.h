#pragma once

#include <functional>

class ErrorLog;

// The port-detection wizard without its windows: three pages (connection
// type, warning, results) walked forwards and backwards until Finish on the
// results page or Cancel on any page. The pages are shown through a callback
// that returns how the page was left; the pages themselves set
// WizardModemMode (the type page) and FoundPort (the results page's search).
class CommWizard {
public:
    enum Page { TypePage = 1, WarningPage = 2, ResultsPage = 3 };
    enum class Exit { Next, Previous, Finish, Cancel };
    using ShowPage = std::function<Exit(Page page)>;

    explicit CommWizard(ErrorLog &log) : m_log(log) {}

    // Runs the wizard from its first page. FoundPort starts as commPort and
    // ends as the port the search found, or -1 when the results page was left
    // with Previous or Cancel (or its search found nothing).
    void RunCommWizard(int commPort, const ShowPage &showPage);

    // The page after index: one back when the page was left with Previous
    // (never before the first), otherwise the next.
    int MoveIndex(int index);

    // Port found by the search; -1 for none.
    int FoundPort = -1;
    // 1 for "Connect by Modem", 0 for "Direct Connect"; kept between runs.
    int WizardModemMode = 0;
    // The page just closed was left with "< Previous".
    bool WizardBack = false;
    // The wizard is to end.
    bool WizardDone = false;

private:
    void pageLeft(int page, Exit how);

    ErrorLog &m_log;
};
