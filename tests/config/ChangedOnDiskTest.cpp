// A configuration file another program changes while the tool has it open:
// Save and Close's save ask before writing over it, and each answer does what
// it says. The other program is the real linnet-cli, in a process of its own.
#include "LifecycleFixture.h"
#include "Programs.h"

#include "OldFormatFile.h"

#include <QDateTime>

namespace {
const QString kFrontDesk = QStringLiteral("Front Desk");

QString question(const QString &file)
{
    return file +
           QStringLiteral(" was changed by another program since it was opened or saved here.\r\n\r\n"
                          "Save Over It: your changes replace the other program's.\r\n"
                          "Save As: your changes go to another file; ") +
           file + QStringLiteral(" stays as it is.\r\nReopen: your changes are dropped and ") + file +
           QStringLiteral(" opens as it is now.");
}

class ChangedOnDisk : public LifecycleTest {
protected:
    static QString callerId(const QString &file, int station)
    {
        return value(file, QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = %1").arg(station))
            .toString()
            .trimmed();
    }
    static QString archNumber(const QString &file, int station)
    {
        return value(file, QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = %1").arg(station))
            .toString()
            .trimmed();
    }

    // Opens site.mdb and changes station 2 in the working copy, as an editor's OK does.
    QString openAndChange()
    {
        const QString file = openValidFile();
        exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2002' WHERE clid_station = 2")});
        state().markUnsaved();
        return file;
    }

    // The command line's stations import, run on the file from another application folder.
    void importFrontDesk(const QString &file)
    {
        const QString csv = app.file(QStringLiteral("st.csv"));
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Station,Board,ArchNumber,CallerID\r\n1,0,\"\",\"Front Desk\"\r\n");
        out.close();
        const CliRun run = runCli({QStringLiteral("--app-dir"), app.file(QStringLiteral("other")),
                                   QStringLiteral("stations"), QStringLiteral("import"), file, csv});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(callerId(file, 1), kFrontDesk);
    }
};

// What each answer leaves: in the file, in the file Save As was given and in
// the working copy ("import" the command line's change, "ours" the tool's).
struct AnswerCase {
    const char *name;
    Prompter::Answer answer;
    bool fileHoldsImport;
    bool fileHoldsOurs;
    bool otherHoldsOurs;
    bool workingHoldsOurs;
    bool stillUnsaved;
    SaveResult result; // a Close that asked for the save goes on only after Saved
};

class ChangedOnDiskAnswer : public ChangedOnDisk, public ::testing::WithParamInterface<AnswerCase> {};
} // namespace

// Each answer to the question, after the command line changed the file.
TEST_P(ChangedOnDiskAnswer, SaveAsksAndTheAnswerDoesWhatItSays)
{
    const AnswerCase &c = GetParam();
    const QString file = openAndChange();
    importFrontDesk(file);
    const QString other = app.file(QStringLiteral("OTHER.MDB"));
    window.saveAnswers << other;
    prompter().answer(c.answer);

    EXPECT_EQ(files.mnuFileSave_Click(), c.result);

    ASSERT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(prompter().asked()[0].text, question(file));
    EXPECT_EQ(prompter().asked()[0].title, kTitle);
    EXPECT_EQ(prompter().asked()[0].buttons, Prompter::SaveOverSaveAsReopen);
    EXPECT_EQ(prompter().asked()[0].icon, Prompter::Exclamation);
    EXPECT_EQ(callerId(file, 1) == kFrontDesk, c.fileHoldsImport);
    EXPECT_EQ(archNumber(file, 2) == QStringLiteral("2002"), c.fileHoldsOurs);
    EXPECT_EQ(QFile::exists(other) && archNumber(other, 2) == QStringLiteral("2002"), c.otherHoldsOurs);
    EXPECT_EQ(archNumber(paths().TempDbPath(), 2) == QStringLiteral("2002"), c.workingHoldsOurs);
    // Reopened, the working copy holds the file as the command line left it.
    EXPECT_EQ(callerId(paths().TempDbPath(), 1) == kFrontDesk, c.answer == Prompter::AnswerReopen);
    EXPECT_EQ(state().CurrentFileName, c.otherHoldsOurs ? other : file);
    EXPECT_EQ(state().UnsavedChanges, c.stillUnsaved);
    EXPECT_TRUE(hiddenFiles(app.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedOnDiskAnswer,
    ::testing::Values(
        // name, answer, file: import, ours; other: ours; working: ours; unsaved; result
        AnswerCase{"SaveOverIt", Prompter::AnswerSaveOver, false, true, false, true, false, SaveResult::Saved},
        AnswerCase{"SaveAs", Prompter::AnswerSaveAs, true, false, true, true, false, SaveResult::Saved},
        AnswerCase{"Reopen", Prompter::AnswerReopen, true, false, false, false, false, SaveResult::Cancelled},
        AnswerCase{"Cancel", Prompter::AnswerCancel, true, false, false, true, true, SaveResult::Cancelled}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {
// What another program may do to the open file, and whether Save asks.
struct OtherProgramCase {
    const char *name;
    std::function<void(const QString &file)> act;
    bool asks;
};

class OtherProgram : public ChangedOnDisk, public ::testing::WithParamInterface<OtherProgramCase> {};

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void rewriteWith(const QString &file, const QByteArray &bytes)
{
    // As a copy tool does: a new file renamed over the old one.
    QFile out(file + QStringLiteral(".new"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + QStringLiteral(".new"), file));
}
} // namespace

// Only a change of what the file holds is asked about: nothing of another
// program's is lost by writing over a file that holds what it held.
TEST_P(OtherProgram, SaveAsksOnlyWhenTheContentChanged)
{
    const QString file = openAndChange();
    GetParam().act(file);

    files.mnuFileSave_Click();

    EXPECT_EQ(prompter().asked().size(), GetParam().asks ? 1 : 0) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(archNumber(file, 2) == QStringLiteral("2002"), !GetParam().asks);
    EXPECT_EQ(state().UnsavedChanges, GetParam().asks);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OtherProgram,
    ::testing::Values(OtherProgramCase{"Nothing", [](const QString &) {}, false},
                      OtherProgramCase{"TouchedOnly",
                                       [](const QString &file) {
                                           QFile f(file);
                                           ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                                           ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                                                     QFileDevice::FileModificationTime));
                                       },
                                       false},
                      OtherProgramCase{"CopiedOverWithTheSameContent",
                                       [](const QString &file) { rewriteWith(file, contentOf(file)); }, false},
                      OtherProgramCase{"Deleted", [](const QString &file) { ASSERT_TRUE(QFile::remove(file)); }, false},
                      OtherProgramCase{"ChangedInPlace",
                                       [](const QString &file) {
                                           Database db(file);
                                           ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = 1")));
                                       },
                                       true},
                      OtherProgramCase{"CopiedOverWithOtherContent",
                                       [](const QString &file) {
                                           QByteArray bytes = contentOf(file);
                                           bytes.append(
                                               QByteArray(512, '\0')); // past the database's pages: the same tables
                                           rewriteWith(file, bytes);
                                       },
                                       true}),
    [](const auto &info) { return std::string(info.param.name); });

// What the tool itself wrote is not another program's change: a second Save,
// a Save after Save As and a Save after Open's conversion ask nothing.
TEST_F(ChangedOnDisk, TheToolsOwnWritesAreNotChanges)
{
    const QString file = openAndChange();
    files.mnuFileSave_Click();
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2003' WHERE clid_station = 3")});
    state().markUnsaved();
    files.mnuFileSave_Click();
    EXPECT_EQ(archNumber(file, 3), QStringLiteral("2003"));

    const QString other = app.file(QStringLiteral("OTHER.MDB"));
    window.saveAnswers << other;
    files.mnuFileSaveAs_Click();
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2004' WHERE clid_station = 4")});
    state().markUnsaved();
    files.mnuFileSave_Click();
    EXPECT_EQ(archNumber(other, 4), QStringLiteral("2004"));
    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();

    files.mnuFileClose_Click();
    const QString old = app.file(QStringLiteral("old.mdb"));
    writeOldFormatFile(paths().DefaultDbPath(), old);
    prompter().answer(Prompter::AnswerYes); // convert
    ASSERT_TRUE(files.OpenDatabase(old));
    prompter().clear();
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2005' WHERE clid_station = 5")});
    state().markUnsaved();
    files.mnuFileSave_Click();
    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(archNumber(old, 5), QStringLiteral("2005"));
}

namespace {
struct CloseCase {
    const char *name;
    Prompter::Answer answer;
    bool closed;
    bool fileHoldsOurs;
};
class CloseOfChangedFile : public ChangedOnDisk, public ::testing::WithParamInterface<CloseCase> {};
} // namespace

// Close's save (and so the shut-down's and Exit's) asks the same question; a
// Close goes on only when the changes were written somewhere.
TEST_P(CloseOfChangedFile, AsksBeforeItsSaveWritesOverTheFile)
{
    const CloseCase &c = GetParam();
    const QString file = openAndChange();
    exec(file, {QStringLiteral("UPDATE Clid SET clid_string = 'Front Desk' WHERE clid_station = 1")});
    prompter().answer(Prompter::AnswerYes); // save changes?
    prompter().answer(c.answer);

    EXPECT_EQ(files.mnuFileClose_Click(), c.closed);

    ASSERT_EQ(prompter().asked().size(), 2) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(prompter().asked()[1].text, question(file));
    EXPECT_EQ(state().configurationOpen(), !c.closed);
    EXPECT_EQ(archNumber(file, 2) == QStringLiteral("2002"), c.fileHoldsOurs);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseOfChangedFile,
                         ::testing::Values(CloseCase{"SaveOverIt", Prompter::AnswerSaveOver, true, true},
                                           CloseCase{"Reopen", Prompter::AnswerReopen, false, false},
                                           CloseCase{"Cancel", Prompter::AnswerCancel, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Reopen of a file that is no longer a configuration says why and drops
// nothing: the configuration stays open with its changes.
TEST_F(ChangedOnDisk, AReopenThatCannotOpenKeepsTheChanges)
{
    const QString file = openAndChange();
    rewriteWith(file, QByteArray("not a database at all"));
    prompter().answer(Prompter::AnswerReopen);

    EXPECT_EQ(files.mnuFileSave_Click(), SaveResult::Cancelled);

    EXPECT_EQ(prompter().texts(), (QStringList{question(file), file + QStringLiteral("\r\n is an invalid database.")}));
    EXPECT_EQ(state().CurrentFileName, file);
    EXPECT_TRUE(state().UnsavedChanges);
    EXPECT_EQ(archNumber(paths().TempDbPath(), 2), QStringLiteral("2002"));
    EXPECT_EQ(bytes(file), QByteArray("not a database at all"));
}
