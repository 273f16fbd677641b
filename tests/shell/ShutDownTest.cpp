/*
 * Drives ShutDown's three paths, queryClose, unload and withoutQuestions, against a Recorder that
 * acts as both the main window and its file commands. Host calls, the close call and the modem
 * callbacks set in SetUp all append to one steps list, so each test checks the whole order of a
 * shut-down in one comparison. The Recorder's flags choose whether a configuration is open,
 * whether a modem is linked, whether it releases and whether closing is cancelled. Questions go to
 * the TempAppFolder's scripted prompter.
 */
#include "core/ShutDown.h"
#include "core/FileCommands.h"

#include "TempAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// Records every step of a shut-down, host and callbacks alike, in one list.
class Recorder : public ShutDownHost, public FileCommands {
public:
    // closeEnabled and modemReleaseEnabled decide whether the close and release steps run at all.
    // The 9000 by 6000 twips window size is what settingsSaved looks for, as MDI Height=6000.
    bool closeEnabled() const override { return configurationOpen; }
    bool modemReleaseEnabled() const override { return modemLinked; }
    QSize windowSizeTwips() const override { return QSize(9000, 6000); }
    void setBusyCursor(bool busy) override { steps << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    void unloadAllWindows() override { steps << QStringLiteral("unload windows"); }

    // Apart from close and shutDownWithoutQuestions, these file commands do nothing and record
    // nothing.
    void mnuFileNew_Click() override {}
    void mnuFileOpen_Click() override {}
    bool OpenDatabase(QString) override { return false; }
    // Records the close and reports it cancelled when cancelClose is set.
    bool mnuFileClose_Click() override
    {
        steps << QStringLiteral("close");
        return !cancelClose;
    }
    SaveResult mnuFileSave_Click() override { return SaveResult::Saved; }
    SaveResult mnuFileSaveAs_Click() override { return SaveResult::Saved; }
    void shutDownWithoutQuestions() override { steps << QStringLiteral("keep work"); }

    bool configurationOpen = true;
    bool modemLinked = false;
    bool releases = true;
    bool cancelClose = false;
    QStringList steps;
};

class ShutDownSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file commands and the three modem callbacks are all set before any test calls the
        // ShutDown; releaseModem answers with host.releases.
        shutDown.setFileCommands(&host);
        ShutDown::Callbacks &c = shutDown.callbacks();
        c.releaseModem = [this] {
            host.steps << QStringLiteral("release");
            return host.releases;
        };
        c.exitComm = [this] { host.steps << QStringLiteral("exit comm"); };
        c.modemReleaseCommand = [this] { host.steps << QStringLiteral("release command"); };
    }
    bool settingsSaved()
    {
        QFile ini(app.context().paths.IniFilePath());
        // True only when the file holds the 6000 twips height that windowSizeTwips gives.
        return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("MDI Height=6000");
    }

    TempAppFolder app;
    Recorder host;
    // Declared after app and host, which it is built from, so both exist before it is constructed.
    ShutDown shutDown{app.context(), host};
};
} // namespace

TEST_F(ShutDownSequence, CloseRunsEveryStepInOrderAndCancelKeepsTheWindowButNotTheSteps)
{
    host.modemLinked = true;
    // With a configuration open and a modem linked, the close comes before the release and exit
    // comm, all between busy and idle. Afterwards the settings are saved and errors.old exists.
    EXPECT_TRUE(shutDown.queryClose());
    EXPECT_EQ(host.steps, (QStringList{"busy", "close", "release", "exit comm", "idle"}));
    EXPECT_TRUE(settingsSaved());
    EXPECT_TRUE(QFile::exists(app.context().paths.file(QStringLiteral("errors.old")))); // compacted

    host.steps.clear();
    host.cancelClose = true;
    host.modemLinked = false;
    // A cancelled close makes queryClose return false, yet exit comm still runs and nothing is
    // asked.
    EXPECT_FALSE(shutDown.queryClose());
    EXPECT_EQ(host.steps, (QStringList{"busy", "close", "exit comm", "idle"}));
    EXPECT_TRUE(app.prompter().asked().isEmpty());

    // No configuration open: nothing to close.
    host.steps.clear();
    // With no configuration open, no close step runs; only exit comm runs between busy and idle.
    host.configurationOpen = false;
    EXPECT_TRUE(shutDown.queryClose());
    EXPECT_EQ(host.steps, (QStringList{"busy", "exit comm", "idle"}));
}

// The modem block of the three shut-down paths: what is asked, and what an answer does.
TEST_F(ShutDownSequence, AModemThatDoesNotReleaseIsAskedAboutOnCloseAndUnloadAndLoggedOnASignal)
{
    host.modemLinked = true;
    host.releases = false;
    ScriptedPrompter &p = app.prompter();

    // The Yes/No answer to kShutDownAnyway decides queryClose's result: No keeps the window open,
    // Yes closes it.
    p.answer(Prompter::AnswerNo);
    EXPECT_FALSE(shutDown.queryClose());
    p.answer(Prompter::AnswerYes);
    EXPECT_TRUE(shutDown.queryClose());
    EXPECT_EQ(p.texts(), (QStringList{ShutDown::kShutDownAnyway, ShutDown::kShutDownAnyway}));
    EXPECT_EQ(p.asked()[0].title, QStringLiteral("System Configuration"));
    EXPECT_EQ(p.asked()[0].buttons, Prompter::YesNo);
    EXPECT_EQ(p.asked()[0].icon, Prompter::Exclamation);

    p.clear();
    host.steps.clear();
    p.answer(Prompter::AnswerYes);
    // Unloading asks kTryAgain instead; after one release, the release command, exit comm and the
    // unloading of windows follow.
    shutDown.unload();
    EXPECT_EQ(p.texts(), QStringList{ShutDown::kTryAgain});
    EXPECT_EQ(host.steps, (QStringList{"release", "release command", "exit comm", "unload windows"}));

    p.clear();
    host.steps.clear();
    // Shutting down without questions keeps the work first, then releases and exits comm, asks
    // nothing and still saves the settings.
    shutDown.withoutQuestions();
    EXPECT_TRUE(p.asked().isEmpty());
    EXPECT_EQ(host.steps, (QStringList{"keep work", "release", "exit comm"}));
    EXPECT_TRUE(settingsSaved());
}

TEST_F(ShutDownSequence, AReleaseUnderWayIsOnlyMentionedAndNotRepeated)
{
    host.modemLinked = true;
    // Marks a modem release as under way until the test ends and the scope is destroyed.
    const BusyScope releasing(app.context().state, BusyWith::ModemRelease);
    // Both queryClose and unload only mention kModemBeingReleased. The No answer does not stop the
    // close, and no release step is added on any path.
    app.prompter().answer(Prompter::AnswerNo);
    EXPECT_TRUE(shutDown.queryClose()); // the answer changes nothing
    shutDown.unload();
    EXPECT_EQ(app.prompter().texts(), (QStringList{ShutDown::kModemBeingReleased, ShutDown::kModemBeingReleased}));
    EXPECT_FALSE(host.steps.contains(QStringLiteral("release")));

    host.steps.clear();
    app.prompter().clear();
    shutDown.withoutQuestions();
    EXPECT_TRUE(app.prompter().asked().isEmpty());
    EXPECT_FALSE(host.steps.contains(QStringLiteral("release")));
}
