/*
 * Runs every save outcome through each of the three commands that can trigger a save, and checks
 * what each command does with the answer. Each ResultCase sets up a changed configuration and
 * whatever makes its save succeed, stop or fail, along with the prompt answers queued after
 * Close's opening Yes. The suite crosses the eight cases with Save, Close and ShutDown, giving 24
 * tests. ShutDown is driven through queryClose on a ShutDown built over a minimal host and given
 * the fixture's FileLifecycle as its file commands.
 */
#include "LifecycleFixture.h"

#include "core/ShutDown.h"

#include <QFile>

#include <functional>

// What Save answers, and what the commands that ask for a save do with the
// answer: Close, and the main window's shut-down (which closes through Close),
// go on only after Saved; a cancelled question or a failed write keeps the
// configuration open with its changes.
namespace {
using Stage = AtomicDatabaseWriter::Stage;

// Minimal host for ShutDown: close is enabled only while a configuration is open, modem release is
// off, and the cursor and unload calls do nothing.
class ShutDownWindow : public ShutDownHost {
public:
    explicit ShutDownWindow(const AppState &state) : m_state(state) {}
    bool closeEnabled() const override { return m_state.configurationOpen(); }
    bool modemReleaseEnabled() const override { return false; }
    QSize windowSizeTwips() const override { return QSize(9000, 6000); }
    void setBusyCursor(bool) override {}
    void unloadAllWindows() override {}

private:
    const AppState &m_state;
};

// Declared ahead so that ResultCase::arrange can take a SaveOutcome before the class is defined.
class SaveOutcome;

struct ResultCase {
    const char *name;
    // Opens a changed configuration and sets up what stops or fails its save.
    std::function<void(SaveOutcome &)> arrange;
    QList<Prompter::Answer> answers; // after Close's "save changes?" Yes, where Close asks
    SaveResult result;
};

// The order must match the callers table in caseName, which is indexed by the enum's integer
// value.
enum class Caller { Save, Close, ShutDown };

class SaveOutcome : public LifecycleTest, public ::testing::WithParamInterface<std::tuple<ResultCase, Caller>> {
public:
    // Opens a valid file, edits its working copy and marks it unsaved, so that Save writes over
    // the opened file.
    void openChanged()
    {
        openValidFile();
        exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 3")});
        state().markUnsaved();
    }
    // Starts a new configuration, so its save has to go through the file-name dialog; the prompter
    // is cleared so the case starts with no recorded prompts.
    void newChanged()
    {
        files.mnuFileNew_Click();
        state().markUnsaved();
        prompter().clear();
    }
    using LifecycleTest::validFile;
    FakeMainWindow &host() { return window; }
    FileLifecycle &lifecycle() { return files; }
    QString folder() { return app.path(); }
    QString file(const QString &name) { return app.file(name); }
};

const ResultCase kCases[] = {
    {"Saved", [](SaveOutcome &t) { t.openChanged(); }, {}, SaveResult::Saved},
    {"SavedAsANewFile",
     [](SaveOutcome &t) {
         t.newChanged();
         // "new" names no existing file, so no replace question is asked.
         t.host().saveAnswers = {t.file(QStringLiteral("new"))};
     },
     {},
     SaveResult::Saved},
    {"CancelledAtAnEditor",
     [](SaveOutcome &t) {
         t.openChanged();
         t.host().cancelOpenForms = true;
     },
     {},
     SaveResult::Cancelled},
    {"CancelledAtTheFileName",
     [](SaveOutcome &t) {
         t.newChanged();
         // nullopt stands for cancelling the file-name dialog.
         t.host().saveAnswers = {std::nullopt};
     },
     {},
     SaveResult::Cancelled},
    {"CancelledAtReplacingAFile",
     [](SaveOutcome &t) {
         t.validFile(QStringLiteral("TAKEN.MDB"));
         t.newChanged();
         // TAKEN.MDB already exists. The replace question gets the queued No, the dialog comes
         // back, and the second answer cancels it.
         t.host().saveAnswers = {t.file(QStringLiteral("taken")), std::nullopt};
     },
     {Prompter::AnswerNo},
     SaveResult::Cancelled},
    {"CancelledAtAFileChangedByAnotherProgram",
     [](SaveOutcome &t) {
         t.openChanged();
         // The opened file is grown after it was opened, so it no longer matches what was read;
         // the queued Cancel answers the question this raises.
         QFile f(t.file(QStringLiteral("site.mdb")));
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write(QByteArray(512, '\0')); // past the database's pages: still a configuration
     },
     {Prompter::AnswerCancel},
     SaveResult::Cancelled},
    {"FailedWhenTheWriteFails",
     [](SaveOutcome &t) {
         t.openChanged();
         // The observer returns false only at TemporaryWritten, and the case expects that to make
         // the save report Failed.
         t.lifecycle().setSaveObserver([](Stage s) { return s != Stage::TemporaryWritten; });
     },
     {},
     SaveResult::Failed},
    {"FailedOnAReadOnlyFile",
     [](SaveOutcome &t) {
         t.openChanged();
         // Only the owner may read and no one may write, so the write over the file is refused.
         QFile::setPermissions(t.file(QStringLiteral("site.mdb")), QFile::ReadOwner);
     },
     {},
     SaveResult::Failed},
};
} // namespace

TEST_P(SaveOutcome, CloseAndShutDownGoOnOnlyAfterSaved)
{
    const auto &[c, caller] = GetParam();
    c.arrange(*this);
    if (caller != Caller::Save)
        prompter().answer(Prompter::AnswerYes); // save changes?
    for (Prompter::Answer answer : c.answers)
        prompter().answer(answer);
    const bool saved = c.result == SaveResult::Saved;

    switch (caller) {
    case Caller::Save:
        EXPECT_EQ(files.mnuFileSave_Click(), c.result);
        // After a plain Save the configuration stays open either way; only a successful save
        // clears the unsaved flag.
        EXPECT_EQ(state().UnsavedChanges, !saved);
        EXPECT_TRUE(state().configurationOpen());
        break;
    case Caller::Close: EXPECT_EQ(files.mnuFileClose_Click(), saved); break;
    case Caller::ShutDown: {
        ShutDownWindow frame(state());
        ShutDown shutDown(app.context(), frame);
        shutDown.setFileCommands(&files);
        EXPECT_EQ(shutDown.queryClose(), saved);
        break;
    }
    }
    if (caller != Caller::Save) {
        // Close and ShutDown close the configuration and remove its working copy exactly when the
        // save succeeded.
        EXPECT_EQ(state().configurationOpen(), !saved);
        EXPECT_EQ(workingCopyExists(), !saved);
    }
    // Close's Yes covers the open editors too: they are not asked again.
    for (OpenFormChanges changes : window.openFormChanges)
        EXPECT_EQ(changes, caller == Caller::Save ? OpenFormChanges::Ask : OpenFormChanges::AcceptAll);
    // No hidden temporary may be left in any of the 24 combinations.
    EXPECT_TRUE(hiddenFiles(app.path()).isEmpty());
}

namespace {
std::string caseName(const ::testing::TestParamInfo<SaveOutcome::ParamType> &info)
{
    static const char *const callers[] = {"Save", "Close", "ShutDown"};
    // For example, case "Saved" with Caller::Close is named "Saved_Close".
    return std::string(std::get<0>(info.param).name) + "_" + callers[int(std::get<1>(info.param))];
}
} // namespace

// Combine crosses every case with every caller.
INSTANTIATE_TEST_SUITE_P(Results, SaveOutcome,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Caller::Save, Caller::Close, Caller::ShutDown)),
                         caseName);
