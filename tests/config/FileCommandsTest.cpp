/*
 * Drives the New and Close commands through the fixture's files object, with the fake window
 * recording what they ask of it. It also checks that every file command does nothing while the
 * phone list is dialling. Each test scripts the prompter's answers and the window's dialog queues,
 * runs one command, then checks the prompts shown, the shared state, the window's counters and
 * lists, and whether the working copy exists. The close cases share one fixture in a loop, so each
 * iteration compares counters against values taken before its own close.
 */
#include "LifecycleFixture.h"

#include <QFile>

#include <optional>

using NewFile = LifecycleTest;

TEST_F(NewFile, StartsAnUntitledConfigurationFromTheDefault)
{
    files.mnuFileNew_Click();

    // The joined prompt texts are printed only when a prompt was shown unexpectedly.
    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(window.caption(), kTitle + QStringLiteral(" - Untitled"));
    EXPECT_EQ(window.fileMenuOptions, 1);
    EXPECT_EQ(window.modalShown, QStringList{QStringLiteral("frmConfig")});
    EXPECT_EQ(window.switchBoardShown, 1);
    EXPECT_TRUE(window.recentFiles.isEmpty());
    EXPECT_FALSE(window.busyCursor);
    // No expansion board in the default: only the main board's page groups keep their tones.
    Database work(paths().TempDbPath(), Database::Mode::ReadOnly);
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT PageGroup4 + PageGroup5 + PageGroup16 FROM EmergencyPG"))->toInt(), 1);
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT PageGroup1 + PageGroup8 + PageGroup9 FROM TonesPG"))->toInt(), 1);
}

TEST_F(NewFile, MissingDefaultDatabaseIsReported)
{
    // Without the default database New stops before copying anything, so no working copy exists
    // and the file menu is never updated.
    ASSERT_TRUE(QFile::remove(paths().DefaultDbPath()));
    files.mnuFileNew_Click();
    EXPECT_EQ(prompter().texts(), QStringList{QStringLiteral("Error opening Work database.")});
    EXPECT_EQ(lastTitle(), kTitle);
    EXPECT_EQ(prompter().asked().last().icon, Prompter::Exclamation);
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_FALSE(workingCopyExists());
    EXPECT_EQ(window.fileMenuOptions, 0);
    EXPECT_FALSE(window.busyCursor);
}

TEST_F(NewFile, InvalidDefaultDatabaseLeavesNothingOpen)
{
    // With the default database still present but these rows deleted, New still reports it as not
    // existing and leaves nothing open.
    exec(paths().DefaultDbPath(), {QStringLiteral("DELETE FROM SchedDays WHERE Schedule = 6")});
    files.mnuFileNew_Click();
    EXPECT_EQ(prompter().texts(), QStringList{QStringLiteral("The default database does not exist.")});
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_FALSE(workingCopyExists());
}

using CloseFile = LifecycleTest;

TEST_F(CloseFile, AsksOnlyWhenThereIsSomethingToSave)
{
    struct Case {
        const char *situation;
        bool untitled, unsaved, saveEnabled;
        bool asks;
    };
    // Only the "clean" case, a titled file with neither unsaved changes nor uncommitted edits,
    // closes without asking; "editor changes" asks on UncommittedEdits alone.
    for (const Case c : {Case{"clean", false, false, false, false}, Case{"untitled", true, false, false, true},
                         Case{"changed", false, true, false, true}, Case{"editor changes", false, false, true, true}}) {
        if (c.untitled)
            files.mnuFileNew_Click();
        else
            openValidFile();
        const QString name = state().CurrentFileName;
        state().UnsavedChanges = c.unsaved;
        state().UncommittedEdits = c.saveEnabled; // an editor holds changes: Save is enabled
        prompter().clear();
        // No discards the changes, so the close goes ahead and returns true in every case.
        prompter().answer(Prompter::AnswerNo);
        // Taken per iteration so that each close is checked for exactly one Initialize.
        const int initialized = window.initialized;

        EXPECT_TRUE(files.mnuFileClose_Click()) << c.situation;

        EXPECT_EQ(prompter().texts(),
                  c.asks ? QStringList{QStringLiteral("Do you want to save changes to ") + name + QStringLiteral("?")}
                         : QStringList{})
            << c.situation;
        EXPECT_EQ(window.initialized, initialized + 1) << c.situation;
        EXPECT_TRUE(state().CurrentFileName.isEmpty()) << c.situation;
        EXPECT_FALSE(workingCopyExists()) << c.situation;
    }
}

TEST_F(CloseFile, CancelKeepsTheConfigurationOpen)
{
    const QString file = openValidFile();
    state().UnsavedChanges = true;
    // Cancel makes the close return false and leaves the file, the working copy and the child
    // windows as they were.
    prompter().answer(Prompter::AnswerCancel);
    EXPECT_FALSE(files.mnuFileClose_Click());
    EXPECT_EQ(state().CurrentFileName, file);
    EXPECT_TRUE(workingCopyExists());
    EXPECT_EQ(window.unloaded, 0);
}

TEST_F(CloseFile, YesSavesAcceptingEveryEditorThenCloses)
{
    const QString file = openValidFile();
    // A change made only in the working copy proves that Yes writes it back: the saved file then
    // reads 3.
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 3")});
    state().UnsavedChanges = true;
    prompter().answer(Prompter::AnswerYes);
    EXPECT_TRUE(files.mnuFileClose_Click());
    EXPECT_EQ(window.saveOpenFormsTitles, QStringList{QStringLiteral("Save File")});
    EXPECT_EQ(window.openFormChanges, QList<OpenFormChanges>{OpenFormChanges::AcceptAll});
    EXPECT_EQ(value(file, QStringLiteral("SELECT System_Config FROM Config")).toInt(), 3);
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_EQ(window.unloaded, 1);
    EXPECT_FALSE(workingCopyExists());
}

// While the phone list is dialling, the file commands do nothing.
TEST_F(LifecycleTest, FileCommandsWaitForThePhoneList)
{
    // Held in an optional so that the busy period can end with reset and start again with emplace.
    std::optional<BusyScope> dialling(std::in_place, state(), BusyWith::ModemDialling);
    // A queued answer means an Open that ran would have recorded a filter; an empty filters list
    // shows the dialog never opened.
    window.openAnswers = {validFile()};
    files.mnuFileNew_Click();
    files.mnuFileOpen_Click();
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_TRUE(window.filters.isEmpty());

    dialling.reset();
    files.mnuFileNew_Click();
    ASSERT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    dialling.emplace(state(), BusyWith::ModemDialling);
    // An Untitled file with unsaved changes would normally prompt on Save, Save As and Close, so
    // the absence of prompts shows the busy state blocked them.
    state().UnsavedChanges = true;
    EXPECT_EQ(files.mnuFileSave_Click(), SaveResult::Cancelled);
    EXPECT_EQ(files.mnuFileSaveAs_Click(), SaveResult::Cancelled);
    EXPECT_FALSE(files.mnuFileClose_Click());
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_TRUE(window.saveOpenFormsTitles.isEmpty());
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    // Still 0 because New ran while no Initialize-calling close went through.
    EXPECT_EQ(window.initialized, 0);
}
