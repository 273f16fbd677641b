/*
 * Drives CommWizard::RunCommWizard with a callback that stands in for the pages. Each call records
 * the page shown, plays the user's part on the type and results pages, and returns the next
 * scripted exit. The first test replays a table of walks and checks four things: the order of
 * pages, that every scripted exit was used, the port left in FoundPort, and that the run ends with
 * WizardDone set and WizardBack clear. The second test checks that FoundPort restarts from the
 * port passed in, while WizardModemMode is kept as it was.
 */
#include "modem/ports/CommWizard.h"
#include "TempAppFolder.h"

#include <gtest/gtest.h>

namespace {
using Exit = CommWizard::Exit;

// A walk through the wizard: how each page shown is left, in order. The
// results page's "search" finds the next of searchFinds.
struct Walk {
    const char *name;
    QList<Exit> exits;
    // One find per visit of the results page, taken in order; -1 stands for a search that found
    // nothing.
    QList<int> searchFinds;
    // Pages expected, compared as ints with the Page values the callback receives.
    QList<int> pagesShown;
    // FoundPort expected after the run: 5, the start port, when the results page is never left by
    // Finish along a path that changes it, and -1 when the results are left by Previous or Cancel.
    int foundPort;
};

class CommWizardTest : public ::testing::Test {
protected:
    TempAppFolder app;
};
} // namespace

TEST_F(CommWizardTest, PagesFollowTheButtons)
{
    // Each walk starts the wizard at port 5, so a walk that never searches must end with FoundPort
    // still 5.
    const Walk walks[] = {
        {"cancel on the first page changes nothing", {Exit::Cancel}, {}, {1}, 5},
        {"straight through to Finish", {Exit::Next, Exit::Next, Exit::Finish}, {3}, {1, 2, 3}, 3},
        {"nothing found", {Exit::Next, Exit::Next, Exit::Finish}, {-1}, {1, 2, 3}, -1},
        {"back from the results and forward again searches again",
         {Exit::Next, Exit::Next, Exit::Previous, Exit::Next, Exit::Finish},
         {2, 7},
         {1, 2, 3, 2, 3},
         7},
        {"previous on the results page forgets the port",
         {Exit::Next, Exit::Next, Exit::Previous, Exit::Cancel},
         {4},
         {1, 2, 3, 2},
         -1},
        {"cancel on the results page forgets the port", {Exit::Next, Exit::Next, Exit::Cancel}, {4}, {1, 2, 3}, -1},
        {"previous never goes before the first page", {Exit::Previous, Exit::Previous, Exit::Cancel}, {}, {1, 1, 1}, 5},
        {"back to the first page and on",
         {Exit::Next, Exit::Previous, Exit::Next, Exit::Next, Exit::Finish},
         {9},
         {1, 2, 1, 2, 3},
         9},
    };
    for (const Walk &w : walks) {
        SCOPED_TRACE(w.name);
        CommWizard wizard(app.context().log);
        // Copies, because takeFirst consumes them as the wizard runs.
        QList<Exit> exits = w.exits;
        QList<int> finds = w.searchFinds;
        QList<int> shown;
        wizard.RunCommWizard(5, [&](CommWizard::Page page) {
            shown.append(page);
            // The type page sets the mode itself, so the wizard has a choice to carry to the later
            // pages.
            if (page == CommWizard::TypePage)
                wizard.WizardModemMode = 1; // the type page keeps the user's choice
            if (page == CommWizard::ResultsPage)
                wizard.FoundPort = finds.takeFirst();
            // Returns Cancel once the script runs out, so a wizard that asks for more pages than
            // scripted still ends, and the page list then shows the extra page.
            return exits.isEmpty() ? Exit::Cancel : exits.takeFirst();
        });
        EXPECT_EQ(shown, w.pagesShown);
        // An exit left over means the wizard stopped before the walk did.
        EXPECT_TRUE(exits.isEmpty());
        EXPECT_EQ(wizard.FoundPort, w.foundPort);
        EXPECT_TRUE(wizard.WizardDone);
        EXPECT_FALSE(wizard.WizardBack);
    }
}

TEST_F(CommWizardTest, FoundPortStartsFromTheSelectedPortAtEachRun)
{
    CommWizard wizard(app.context().log);
    wizard.WizardModemMode = 1;
    // Set to something other than the start port, so seeing 12 proves the run reset it.
    wizard.FoundPort = -1;
    int startSeen = 0;
    wizard.RunCommWizard(12, [&](CommWizard::Page) {
        startSeen = wizard.FoundPort;
        return Exit::Cancel;
    });
    EXPECT_EQ(startSeen, 12);
    // The mode set before the run survives it.
    EXPECT_EQ(wizard.WizardModemMode, 1);
}
