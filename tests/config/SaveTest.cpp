/*
 * Tests Save, Save As and Close's save against real files in the fixture's application folder. A
 * save writes the working copy to a hidden temporary beside the file, checks it, and renames it
 * over the file, reporting each stage to an observer. The tests hook that observer to fail a
 * stage, to damage the temporary, or to kill a forked child at a stage. They then check that the
 * file is wholly old or wholly new and that no temporary is left. The Save As tests cover
 * upper-casing with .MDB, the replace question, an existing name differing only in case, and
 * cancellation. inotify confirms that the file's name is only ever the target of a rename.
 */
#include "CaseNames.h"
#include "LifecycleFixture.h"

#include "config/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Line break placed between the two sentences of the write-protected messages below.
const QString kLfCr = QStringLiteral("\n\r");

// Expected text when the file itself cannot be written; it asks for another file.
QString writeProtectedFile(const QString &name)
{
    return QStringLiteral("File ") + name + QStringLiteral(" is write protected.") + kLfCr +
           QStringLiteral("Please remove the protection or save to another file.");
}

// Expected text when the folder cannot be written: the same form, naming the folder and asking for
// another location.
QString writeProtectedFolder(const QString &folder)
{
    return QStringLiteral("File ") + folder + QStringLiteral(" is write protected.") + kLfCr +
           QStringLiteral("Please remove the protection or save to another location.");
}
} // namespace

using Save = LifecycleTest;

TEST_F(Save, WritesTheWorkingCopyOverTheFile)
{
    const QString file = openValidFile();
    // Edits made directly in the working copy, as an editor would make them, before the save.
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2001' WHERE clid_station = 1"),
                                QStringLiteral("UPDATE Rev SET rev = '00.10'")});
    state().UnsavedChanges = true;
    // Set here so the test can see the save turn it off.
    window.saveOn = true;

    EXPECT_EQ(files.mnuFileSave_Click(), SaveResult::Saved);

    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();
    EXPECT_FALSE(state().UnsavedChanges);
    EXPECT_FALSE(window.saveOn);
    // The open editors are asked to save once, under the title Save File.
    EXPECT_EQ(window.saveOpenFormsTitles, QStringList{QStringLiteral("Save File")});
    EXPECT_EQ(value(file, QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = 1")).toString(),
              QStringLiteral("2001"));
    // The saved rev is not the value written to the working copy, while archnum is, so the save
    // sets the revision itself.
    EXPECT_EQ(value(file, QStringLiteral("SELECT rev FROM Rev")).toString(), QStringLiteral("02.00"));
    // The saved file carries the current schema format as its user_version.
    EXPECT_EQ(value(file, QStringLiteral("PRAGMA user_version")).toInt(), Schema::kCurrentFormat);
    EXPECT_TRUE(hiddenFiles(app.path()).isEmpty());
}

TEST_F(Save, CancelInAnEditorStopsTheSave)
{
    const QString file = openValidFile();
    // Bytes taken before the edit, to show that a cancelled save leaves the file as it was.
    const QByteArray before = bytes(file);
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 3")});
    window.cancelOpenForms = true;
    EXPECT_EQ(files.mnuFileSave_Click(), SaveResult::Cancelled);
    EXPECT_EQ(bytes(file), before);
}

// Closing a changed configuration, answering Yes, when the file cannot be
// written: the message, the Close stops, the configuration stays open and the
// user's file stays as it was.
struct ProtectedCase {
    // Used as the test name suffix.
    const char *name;
    // Makes the situation; returns the file name the configuration is saved to.
    std::function<QString(LifecycleTest &, const QString &folder)> make;
    // Builds the expected error text from the target path.
    std::function<QString(const QString &file)> message;
};

class SaveToProtected : public LifecycleTest, public ::testing::WithParamInterface<ProtectedCase> {};

TEST_P(SaveToProtected, KeepsTheConfigurationOpenAndTheFileIntact)
{
    openValidFile();
    const QString target = GetParam().make(*this, app.path());
    const QByteArray before = bytes(target);
    // The target replaces the opened file as the current one, so Close's Yes saves to it.
    state().CurrentFileName = target;
    state().UnsavedChanges = true;
    // Yes to the save-changes question, so Close tries the save and must stop when the save fails.
    prompter().answer(Prompter::AnswerYes);

    EXPECT_FALSE(files.mnuFileClose_Click());

    // Exactly two prompts, the question and the error; a third would mean Close went on after the
    // failure.
    ASSERT_EQ(prompter().asked().size(), 2) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(prompter().asked()[0].text,
              QStringLiteral("Do you want to save changes to ") + target + QStringLiteral("?"));
    EXPECT_EQ(prompter().asked()[0].buttons, Prompter::YesNoCancel);
    EXPECT_EQ(prompter().asked()[1].text, GetParam().message(target));
    EXPECT_EQ(prompter().asked()[1].title, kTitle);
    EXPECT_EQ(state().CurrentFileName, target);
    EXPECT_TRUE(state().UnsavedChanges);
    EXPECT_TRUE(workingCopyExists());
    // Close stopped before resetting the window: the window was neither reinitialised nor
    // unloaded.
    EXPECT_EQ(window.initialized, 0);
    EXPECT_EQ(window.unloaded, 0);
    EXPECT_EQ(bytes(target), before);
    EXPECT_TRUE(hiddenFiles(app.path()).isEmpty());
    // The busy cursor is turned off again even though the save failed.
    EXPECT_FALSE(window.busyCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveToProtected,
    ::testing::Values(
        ProtectedCase{"ReadOnlyFile",
                      [](LifecycleTest &, const QString &folder) {
                          const QString f = folder + QStringLiteral("/ro.mdb");
                          QFile::copy(TempAppFolder::templatesDir() + QStringLiteral("/DEFAULT"), f);
                          // Read permission for owner and group only, with no write permission for
                          // anyone.
                          QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup);
                          return f;
                      },
                      [](const QString &f) {
                          return f +
                                 QStringLiteral(" is in Read-Only mode.  Unable to save to a Read-Only "
                                                "File.\r\nTry saveing to a different file that is not Read-Only.\r\n");
                      }},
        ProtectedCase{"TargetIsAFolder",
                      [](LifecycleTest &, const QString &folder) {
                          const QString f = folder + QStringLiteral("/SITE.MDB");
                          // A directory takes the file's name, so the path exists but cannot be
                          // written as a file.
                          QDir().mkpath(f);
                          return f;
                      },
                      writeProtectedFile},
        ProtectedCase{"FolderMissing",
                      [](LifecycleTest &, const QString &folder) { return folder + QStringLiteral("/gone/SITE.MDB"); },
                      [](const QString &f) { return writeProtectedFolder(Utility::GetPathPart(f)); }}),
    [](const auto &info) { return std::string(info.param.name); });

// A failure after the temporary copy was written, at each stage before the
// rename: the file stays as it was and no temporary is left.
TEST_F(Save, AFailureBeforeTheRenameLeavesTheOldFileAndNoTemporary)
{
    using Stage = AtomicDatabaseWriter::Stage;
    const QString file = openValidFile();
    const QByteArray before = bytes(file);
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 3")});
    // Each stage before the rename. The observer returns false only at that stage, and Save must
    // report Failed.
    for (Stage failAt : {Stage::TemporaryWritten, Stage::TemporaryChecked, Stage::ReadyToReplace}) {
        prompter().clear();
        files.setSaveObserver([failAt](Stage s) { return s != failAt; });
        EXPECT_EQ(files.mnuFileSave_Click(), SaveResult::Failed) << int(failAt);
        // A failure at any of these stages is reported as the folder being write protected.
        EXPECT_EQ(prompter().texts(), QStringList{writeProtectedFolder(Utility::GetPathPart(file))}) << int(failAt);
        EXPECT_EQ(bytes(file), before) << int(failAt);
        // The failed attempt removes its temporary.
        EXPECT_TRUE(hiddenFiles(app.path()).isEmpty()) << int(failAt);
    }
    // With the observer cleared, the same working copy saves, which shows the failed attempts left
    // it intact.
    files.setSaveObserver({});
    files.mnuFileSave_Click();
    EXPECT_EQ(value(file, QStringLiteral("SELECT System_Config FROM Config")).toInt(), 3);
}

// The copy is damaged on disk after it was written and before it is checked
// (a failing disk, a full file system that cut it short): the check refuses
// it, so it never replaces the user's file.
TEST_F(Save, ACopyDamagedBeforeItsCheckNeverReplacesTheFile)
{
    using Stage = AtomicDatabaseWriter::Stage;
    const QString file = openValidFile();
    const QByteArray before = bytes(file);
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 3")});
    // Called at every stage. Only at TemporaryWritten does it damage the temporary, and it always
    // returns true, so the failure must come from the save's own check.
    files.setSaveObserver([this](Stage s) {
        if (s == Stage::TemporaryWritten) {
            const QStringList copies = hiddenFiles(app.path());
            // At this point exactly one hidden file exists: the temporary.
            EXPECT_EQ(copies.size(), 1);
            for (const QString &copy : copies) {
                QFile f(app.file(copy));
                EXPECT_TRUE(f.open(QIODevice::ReadWrite));
                // Keep the header, so the file still opens as a database;
                // wreck the pages after it and cut the file short.
                f.seek(1024);
                f.write(QByteArray(8192, '\xA5'));
                // Halving the size cuts off the end of the damaged file.
                f.resize(f.size() / 2);
            }
        }
        return true;
    });
    EXPECT_EQ(files.mnuFileSave_Click(), SaveResult::Failed);

    // The refused copy is reported in the same way as a failing stage.
    EXPECT_EQ(prompter().texts(), QStringList{writeProtectedFolder(Utility::GetPathPart(file))});
    EXPECT_EQ(bytes(file), before);
    EXPECT_TRUE(hiddenFiles(app.path()).isEmpty());
    // At least one error row for SaveWorkingDatabase must be in the errors database.
    EXPECT_GE(
        value(paths().ErrorsDbPath(), QStringLiteral("SELECT count(*) FROM Error WHERE errfcn = 'SaveWorkingDatabase'"))
            .toInt(),
        1)
        << "the reason is logged";
}

// Whoever looks at the file during a save (a backup program, a second tool,
// a crash at any instant) finds a complete database under its name: the name
// is only ever moved onto the new copy. The kernel's own record of what
// happened to the name shows it; removing the file and copying the new one in
// its place would show a deletion, a creation and writes.
TEST_F(Save, TheFileNameOnlyEverMovesToTheNewCopy)
{
    const QString file = openValidFile();
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 3")});
    // Non-blocking, so the read loop below ends once the queued events are drained instead of
    // waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The folder is watched, because a rename onto the file's name is reported on the folder with
    // the name attached.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(app.path()).constData(),
                                  IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO),
              0);
    files.mnuFileSave_Click();
    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();

    QStringList onTheName;
    // Aligned for inotify_event, so the casts below read whole records.
    alignas(inotify_event) char buffer[16384];
    // Once the queue is empty, a non-blocking read returns -1, which ends the loop.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // Only events that carry the saved file's name are kept; the temporary's events carry
            // other names.
            if (event->len > 0 && QFile::decodeName(event->name) == QFileInfo(file).fileName())
                onTheName << QString::number(
                    event->mask & (IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO),
                    16);
            // Each record is a fixed header followed by len bytes of name.
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // A single move onto the name: no create, delete, write or close-after-write ever touched it.
    EXPECT_EQ(onTheName, QStringList{QString::number(IN_MOVED_TO, 16)});
    EXPECT_EQ(value(file, QStringLiteral("SELECT System_Config FROM Config")).toInt(), 3);
}

// The process dies during the save (SIGKILL: no clean-up runs). The user's
// file is then the complete old one or the complete new one.
TEST_F(Save, AKilledSaveLeavesTheOldOrTheNewFileNeverAPartOne)
{
    using Stage = AtomicDatabaseWriter::Stage;
    // Kill points: up to ReadyToReplace the file must still be the old one; after Replaced it must
    // hold the new value 2.
    for (auto [stage, expectNew] : {std::pair{Stage::TemporaryWritten, false},
                                    {Stage::TemporaryChecked, false},
                                    {Stage::ReadyToReplace, false},
                                    {Stage::Replaced, true}}) {
        // Reopened each round, so each child starts from a freshly opened file with its own edit.
        const QString file = openValidFile();
        exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 2")});
        const QByteArray before = bytes(file);

        // The save runs in a forked child, so SIGKILL ends only the child, mid-save, with no
        // clean-up.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Kills the child at the chosen stage; every other stage lets the save go on.
            files.setSaveObserver([stage = stage](Stage s) {
                if (s == stage)
                    ::raise(SIGKILL);
                return true;
            });
            // _exit is reached only if the stage never came, and the parent's check on the signal
            // rejects that.
            files.mnuFileSave_Click();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << int(stage);

        // Whichever file is under the name must open read-only and pass integrityCheck.
        Database db(file, Database::Mode::ReadOnly);
        ASSERT_TRUE(db.isOpen()) << int(stage);
        EXPECT_TRUE(db.integrityCheck()) << int(stage);
        if (expectNew)
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT System_Config FROM Config"))->toInt(), 2);
        else
            EXPECT_EQ(bytes(file), before) << int(stage);
        // The current name is cleared and leftover hidden temporaries are removed, so the next
        // round starts as if no save had run.
        state().CurrentFileName.clear();
        for (const QString &left : hiddenFiles(app.path()))
            QFile::remove(app.path() + QLatin1Char('/') + left);
    }
}

using SaveAs = LifecycleTest;

TEST_F(SaveAs, NamesAreUpperCaseWithTheDatabaseExtension)
{
    // A folder with a dot in its name: only the last part of the typed path gets the extension, so
    // north becomes NORTH.MDB inside this folder.
    const QString dotted = app.file(QStringLiteral("sites.2024"));
    QDir().mkpath(dotted);
    struct Case {
        QList<std::optional<QString>> answers;
        QString saved;
        int invalidMessages;
    };
    // Each case gives the typed answers in order, the expected saved path and the number of
    // invalid-name messages. For example, site.txt is refused, the dialog reopens proposing it,
    // and site.mdb is then saved as SITE.MDB.
    const QList<Case> cases{
        {{app.file(QStringLiteral("site"))}, app.file(QStringLiteral("SITE.MDB")), 0},
        {{app.file(QStringLiteral("site.mdb"))}, app.file(QStringLiteral("SITE.MDB")), 0},
        {{app.file(QStringLiteral("site.txt")), app.file(QStringLiteral("site.mdb"))},
         app.file(QStringLiteral("SITE.MDB")),
         1},
        {{dotted + QStringLiteral("/north")}, dotted + QStringLiteral("/NORTH.MDB"), 0},
    };
    for (const Case &c : cases) {
        files.mnuFileNew_Click();
        prompter().clear();
        // Cleared for each case, so recent files and proposed names reflect only this save.
        window.recentFiles.clear();
        window.proposedNames.clear();
        window.saveAnswers = c.answers;
        state().UnsavedChanges = true;

        EXPECT_EQ(files.mnuFileSaveAs_Click(), SaveResult::Saved) << c.saved.toStdString();

        EXPECT_EQ(prompter().asked().size(), c.invalidMessages) << c.saved.toStdString();
        if (c.invalidMessages) {
            EXPECT_EQ(prompter().asked().first().text,
                      *c.answers.first() + QStringLiteral("\r\nThe above filename is invalid."));
            EXPECT_EQ(prompter().asked().first().title, QStringLiteral("Save As"));
            // The dialog first proposes Untitled.mdb, then proposes the refused name again.
            EXPECT_EQ(window.proposedNames, (QStringList{QStringLiteral("Untitled.mdb"), *c.answers.first()}));
        } else {
            EXPECT_EQ(window.proposedNames, QStringList{QStringLiteral("Untitled.mdb")});
        }
        EXPECT_EQ(state().CurrentFileName, c.saved);
        EXPECT_EQ(window.caption(), kTitle + QStringLiteral(" - ") + c.saved);
        // The saved path becomes the only entry in the recent files list.
        EXPECT_EQ(window.recentFiles, QStringList{c.saved});
        EXPECT_FALSE(state().UnsavedChanges);
        EXPECT_EQ(value(c.saved, QStringLiteral("SELECT count(*) FROM Clid")).toInt(), 96);
        // The file is removed and the window reinitialised, so the next case does not meet an
        // existing SITE.MDB and its replace question.
        QFile::remove(c.saved);
        window.Initialize();
    }
}

TEST_F(SaveAs, CancelledDialogWritesNothingAndStopsAClose)
{
    files.mnuFileNew_Click();
    // The dialog is cancelled; the Yes answers Close's save-changes question.
    window.saveAnswers = {std::nullopt};
    prompter().answer(Prompter::AnswerYes);
    EXPECT_FALSE(files.mnuFileClose_Click());
    // The new configuration stays open under Untitled with its working copy, and the window was
    // not reset.
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_TRUE(workingCopyExists());
    EXPECT_EQ(window.initialized, 0);
}

// The user types "other"; the file is saved as OTHER.MDB. An existing
// OTHER.MDB is replaced only after the question, asked about that file; No
// keeps it and shows the dialog again.
struct OverwriteCase {
    const char *existing;
    Prompter::Answer answer;
};
class SaveAsOverExisting : public LifecycleTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(SaveAsOverExisting, AsksAboutTheFinalName)
{
    // The file that the typed name maps to already exists.
    const QString existing = validFile(QString::fromLatin1(GetParam().existing));
    const QByteArray before = bytes(existing);
    const QString file = openValidFile(QStringLiteral("site.mdb"));
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 1")});
    state().UnsavedChanges = true;
    window.saveAnswers = {app.file(QStringLiteral("other"))}; // then the dialog is cancelled
    prompter().answer(GetParam().answer);

    const SaveResult result = files.mnuFileSaveAs_Click();

    ASSERT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    // The question names the existing file's full path, that is the final OTHER.MDB, not what was
    // typed.
    EXPECT_EQ(prompter().asked()[0].text, existing + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
    EXPECT_EQ(prompter().asked()[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(prompter().asked()[0].buttons, Prompter::YesNo);
    EXPECT_EQ(prompter().asked()[0].icon, Prompter::Exclamation);
    if (GetParam().answer == Prompter::AnswerYes) {
        EXPECT_EQ(result, SaveResult::Saved);
        EXPECT_EQ(state().CurrentFileName, app.file(QStringLiteral("OTHER.MDB")));
        // After Yes, the existing file holds the new value.
        EXPECT_EQ(value(existing, QStringLiteral("SELECT System_Config FROM Config")).toInt(), 1);
        EXPECT_EQ(window.proposedNames.size(), 1);
    } else {
        EXPECT_EQ(result, SaveResult::Cancelled);
        EXPECT_EQ(state().CurrentFileName, file);
        EXPECT_TRUE(state().UnsavedChanges);
        EXPECT_EQ(bytes(existing), before);
        // After No, the dialog reopens; it first proposed the opened file's name and now proposes
        // what was typed.
        EXPECT_EQ(window.proposedNames, (QStringList{file, app.file(QStringLiteral("other"))}));
    }
    EXPECT_TRUE(hiddenFiles(app.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAsOverExisting,
                         ::testing::Values(OverwriteCase{"OTHER.MDB", Prompter::AnswerNo},
                                           OverwriteCase{"OTHER.MDB", Prompter::AnswerYes}),
                         [](const auto &info) {
                             // Test names allow only letters, digits and underscores, so the dot
                             // at index 5 is replaced: OTHER.MDB gives OTHER_MDB_Yes or
                             // OTHER_MDB_No.
                             return std::string(info.param.existing).replace(5, 1, "_") +
                                    (info.param.answer == Prompter::AnswerYes ? "_Yes" : "_No");
                         });

// A file whose name differs only in letter case is another file: it is
// neither asked about nor written.
TEST_F(SaveAs, AFileDifferingInLetterCaseIsAnotherFile)
{
    // Other.mdb differs from OTHER.MDB only in letter case.
    const QString other = validFile(QStringLiteral("Other.mdb"));
    const QByteArray before = bytes(other);
    openValidFile(QStringLiteral("site.mdb"));
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 1")});
    state().UnsavedChanges = true;
    window.saveAnswers = {app.file(QStringLiteral("other"))};

    files.mnuFileSaveAs_Click();

    // No replace question is asked, because names are compared with letter case.
    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(state().CurrentFileName, app.file(QStringLiteral("OTHER.MDB")));
    EXPECT_EQ(value(app.file(QStringLiteral("OTHER.MDB")), QStringLiteral("SELECT System_Config FROM Config")).toInt(),
              1);
    EXPECT_EQ(bytes(other), before);
}

// A save killed before its rename leaves its full-size temporary hidden beside
// the file; the next save of that file removes it, and nothing else.
TEST_F(Save, TheNextSaveRemovesTheTemporaryOfAKilledOne)
{
    using Stage = AtomicDatabaseWriter::Stage;
    const QString file = openValidFile();
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Config SET System_Config = 2")});
    // A forked child saves and is killed at ReadyToReplace, which leaves its temporary behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files.setSaveObserver([](Stage s) {
            if (s == Stage::ReadyToReplace)
                ::raise(SIGKILL);
            return true;
        });
        files.mnuFileSave_Click();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = hiddenFiles(app.path());
    // Exactly one leftover temporary, and it has content.
    ASSERT_EQ(left.size(), 1);
    EXPECT_GT(QFileInfo(app.path() + QLatin1Char('/') + left[0]).size(), 0);
    // Files of other names, hidden or not, are the user's.
    const QStringList others{QStringLiteral(".site.mdb.notes"), QStringLiteral(".other.mdb.Ab12Cd"),
                             QStringLiteral("site.mdb.Ab12Cd")};
    // Empty files are created under names close to the temporary's, some hidden and some not; each
    // must survive the next save.
    for (const QString &name : others) {
        QFile f(app.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // This save succeeds and removes only the killed save's leftover.
    files.mnuFileSave_Click();

    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(value(file, QStringLiteral("SELECT System_Config FROM Config")).toInt(), 2);
    EXPECT_FALSE(QFile::exists(app.path() + QLatin1Char('/') + left[0]));
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(app.file(name))) << name.toStdString();
}
