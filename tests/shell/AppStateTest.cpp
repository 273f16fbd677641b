/*
 * Checks that AppState emits one signal per real change of its observed values, that Save is
 * enabled while unsaved or uncommitted changes exist, and that copying or assigning a state
 * behaves as described. It also checks what each BusyWith value makes busy through BusyRules, and
 * that BusyScope clears only the marks it set itself.
 */
#include "core/AppState.h"
#include "core/BusyRules.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

// Each change of the observed values is one signal, and Save's state follows
// the one rule: the configuration or an open editor holds changes.
TEST(AppStateSignals, EachChangeIsOneSignalAndSaveFollowsItsRule)
{
    AppState s;
    QSignalSpy unsaved(&s.events(), &AppStateEvents::unsavedChangesChanged);
    QSignalSpy file(&s.events(), &AppStateEvents::currentFileChanged);
    QSignalSpy edits(&s.events(), &AppStateEvents::uncommittedEditsChanged);
    QSignalSpy save(&s.events(), &AppStateEvents::saveEnabledChanged);

    s.CurrentFileName = QStringLiteral("/s/a.mdb");
    // Assigning the same name again emits nothing, so the count stays 1.
    s.CurrentFileName = QStringLiteral("/s/a.mdb");
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(file[0][0].toString(), QStringLiteral("/s/a.mdb"));

    // The counts are running totals across the steps. Uncommitted edits keep Save enabled after
    // the unsaved flag clears, so Save's signal count only moves when the second flag goes false.
    const struct {
        const char *step;
        std::function<void()> change;
        int unsavedSignals, editSignals;
        bool saveEnabled;
        int saveSignals;
    } steps[] = {
        {"marked", [&s] { s.markUnsaved(); }, 1, 0, true, 1},
        {"marked again", [&s] { s.markUnsaved(); }, 1, 0, true, 1},
        {"an editor holds changes too", [&s] { s.markUncommitted(); }, 1, 1, true, 1},
        {"saved, the editor still holds changes", [&s] { s.UnsavedChanges = false; }, 2, 1, true, 1},
        {"the editor closed", [&s] { s.UncommittedEdits = false; }, 2, 2, false, 2},
    };
    for (const auto &step : steps) {
        step.change();
        EXPECT_EQ(unsaved.count(), step.unsavedSignals) << step.step;
        EXPECT_EQ(edits.count(), step.editSignals) << step.step;
        EXPECT_EQ(s.saveEnabled(), step.saveEnabled) << step.step;
        EXPECT_EQ(save.count(), step.saveSignals) << step.step;
        // The latest saveEnabledChanged signal always carries the value saveEnabled() now reports.
        EXPECT_EQ(save.last()[0].toBool(), s.saveEnabled()) << step.step;
    }

    // Clearing the name is a change too, and its signal carries an empty string.
    s.CurrentFileName.clear();
    ASSERT_EQ(file.count(), 2);
    EXPECT_EQ(file[1][0].toString(), QString());
}

// A copy (the link thread's scratch state, a test's next start) takes the
// values but none of the listeners; assigning a state signals what it changes.
TEST(AppStateSignals, ACopyTakesTheValuesNotTheListenersAndAssigningSignalsTheChanges)
{
    AppState s;
    QSignalSpy unsaved(&s.events(), &AppStateEvents::unsavedChangesChanged);
    s.markUnsaved();
    s.CurrentFileName = QStringLiteral("Untitled");

    // The copy keeps its own events object, so the spy on s sees nothing when the copy changes,
    // and s keeps its unsaved flag.
    AppState copy(s);
    EXPECT_TRUE(copy.UnsavedChanges);
    EXPECT_TRUE(copy.saveEnabled());
    EXPECT_EQ(copy.CurrentFileName, QStringLiteral("Untitled"));
    QSignalSpy copySave(&copy.events(), &AppStateEvents::saveEnabledChanged);
    copy.UnsavedChanges = false;
    EXPECT_EQ(unsaved.count(), 1);
    EXPECT_EQ(copySave.count(), 1);
    EXPECT_TRUE(s.UnsavedChanges);

    QSignalSpy file(&s.events(), &AppStateEvents::currentFileChanged);
    // Assigning a default state emits a signal for each value it changes: unsaved goes false and
    // the file name changes from Untitled.
    s = AppState();
    EXPECT_EQ(unsaved.count(), 2);
    EXPECT_FALSE(unsaved.last()[0].toBool());
    EXPECT_EQ(file.count(), 1);
    EXPECT_FALSE(s.saveEnabled());
}

// What each command waits for: one busy value, whatever windows are open.
TEST(BusyState, EachCommandWaitsForWhatConcernsIt)
{
    // Columns are editors, help, file, date and time, then dialling. The file column covers both
    // Save and New/Open.
    const struct {
        const char *name;
        BusyWith busy;
        bool editors, help, file, dateTime, dialling;
    } cases[] = {
        {"progress window", BusyWith::ProgressWindow, true, true, false, true, false},
        {"dialling", BusyWith::ModemDialling, true, true, true, true, true},
        {"date and time", BusyWith::DateTime, false, false, false, true, false},
        {"link exchange", BusyWith::LinkExchange, false, false, false, false, false},
        {"modem release", BusyWith::ModemRelease, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppState s;
        const BusyScope scope(s, c.busy);
        EXPECT_EQ(BusyRules::editorsBusy(s), c.editors);
        EXPECT_EQ(BusyRules::helpBusy(s), c.help);
        EXPECT_EQ(BusyRules::saveBusy(s), c.file);
        EXPECT_EQ(BusyRules::newOpenBusy(s), c.file);
        EXPECT_EQ(BusyRules::dateTimeBusy(s), c.dateTime);
        EXPECT_EQ(BusyRules::modemDialling(s), c.dialling);
    }
}

// A scope clears only the mark it set, so a nested one leaves its owner's.
TEST(BusyState, AScopeClearsOnlyWhatItSetAndEachChangeIsASignal)
{
    // The inner scope finds ProgressWindow already set and adds nothing, so there are 4 signals:
    // outer set, DateTime set, DateTime cleared, outer cleared.
    AppState s;
    QSignalSpy changed(&s.events(), &AppStateEvents::busyChanged);
    {
        const BusyScope outer(s, BusyWith::ProgressWindow);
        {
            const BusyScope inner(s, BusyWith::ProgressWindow);
            const BusyScope other(s, BusyWith::DateTime);
            EXPECT_EQ(s.Busy.value(), BusyWith::ProgressWindow | BusyWith::DateTime);
        }
        EXPECT_EQ(s.Busy.value(), BusyState(BusyWith::ProgressWindow));
    }
    EXPECT_EQ(s.Busy.value(), BusyState());
    EXPECT_EQ(changed.count(), 4);
}
