/*
 * Checks that the tool's own database names in the application folder are refused by Open and by
 * Save As, and accepted elsewhere. The fixture makes sure each reserved name exists as a copy of
 * the default database, then records every file's bytes so each test can confirm at the end that
 * none was written. Open is tried on every reserved name and on a link to the default database.
 * Save As is tried with typed names in mixed case, with and without an extension, and the message
 * is expected to name the upper-cased .MDB form.
 */
#include "LifecycleFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The tool's own files in the application folder, with or without an
// extension, in any letter case: never opened, never saved over.
namespace {
// Appended to the full path of the refused file to make the whole prompt text, so each expected
// message is that path plus this text.
const QString kRequired = QStringLiteral("\r\n is required by the Programming Tool and cannot be selected.");

// Mixes letter case and several extensions (.mdb, .unsaved, .OLD, .bak, .old), so the refusal is
// checked to ignore both.
const QStringList kOwnFiles{
    QStringLiteral("~TEMP"),      QStringLiteral("~temp.mdb"),     QStringLiteral("~TEMP.unsaved"),
    QStringLiteral("DEFAULT"),    QStringLiteral("default.MDB"),   QStringLiteral("Default.OLD"),
    QStringLiteral("errors"),     QStringLiteral("ERRORS.bak"),    QStringLiteral("errors.old"),
    QStringLiteral("Errors.mdb"), QStringLiteral("PHONELST"),      QStringLiteral("phonelst.mdb"),
    QStringLiteral("Dphonelst"),  QStringLiteral("DPHONELST.MDB"), QStringLiteral("MODEM"),
    QStringLiteral("modem.mdb"),  QStringLiteral("Dmodem"),        QStringLiteral("dmodem.Mdb"),
};
} // namespace

class OwnFileNames : public LifecycleTest {
protected:
    // Every name exists and is a valid configuration, so only the name refuses it.
    void SetUp() override
    {
        for (const QString &name : kOwnFiles) {
            const QString path = paths().file(name);
            // Existence is checked on the resolved path, so a name already present is kept as it
            // is and only missing ones are copied from the default database; a failed copy aborts
            // the test.
            if (!QFileInfo::exists(FileOps::resolve(path))) {
                ASSERT_TRUE(QFile::copy(paths().DefaultDbPath(), path));
            }
        }
        snapshot();
    }
    // Stores each reserved file's bytes keyed by its listed name; a test calls it again after
    // changing state, before its checks.
    void snapshot()
    {
        for (const QString &name : kOwnFiles)
            before.insert(name, bytes(FileOps::resolve(paths().file(name))));
    }
    // Compares current bytes with the snapshot and prints the name on a mismatch, to show which
    // file was written.
    void expectUntouched()
    {
        for (const QString &name : kOwnFiles)
            EXPECT_EQ(bytes(FileOps::resolve(paths().file(name))), before.value(name)) << name.toStdString();
    }
    QHash<QString, QByteArray> before;
};

TEST_F(OwnFileNames, AreRefusedByOpen)
{
    // A symbolic link with an ordinary name that points at the default database. Open is expected
    // to refuse it like the reserved names, so the check goes by the file reached, not by the
    // name.
    const QString link = app.file(QStringLiteral("site-link.mdb"));
    ASSERT_TRUE(QFile::link(paths().DefaultDbPath(), link));
    QStringList tried;
    for (const QString &name : kOwnFiles)
        tried << paths().file(name);
    tried << link;
    for (const QString &file : tried) {
        // Cleared for each attempt, so each attempt expects exactly one message.
        prompter().clear();
        EXPECT_FALSE(files.OpenDatabase(file)) << file.toStdString();
        EXPECT_EQ(prompter().texts(), QStringList{file + kRequired}) << file.toStdString();
        EXPECT_EQ(lastTitle(), QStringLiteral("Open database"));
        // No configuration may become current after a refusal.
        EXPECT_TRUE(state().CurrentFileName.isEmpty());
    }
    expectUntouched();
}

TEST_F(OwnFileNames, AreRefusedBySaveAsWhateverIsTyped)
{
    const QStringList typed{QStringLiteral("~temp"),       QStringLiteral("~TEMP.mdb"), QStringLiteral("default"),
                            QStringLiteral("Default.MDB"), QStringLiteral("errors"),    QStringLiteral("Errors.mdb"),
                            QStringLiteral("phonelst"),    QStringLiteral("DPhoneLst"), QStringLiteral("modem"),
                            QStringLiteral("dmodem.mdb")};
    // Opening a configuration replaces the working copy and its marker.
    const QString file = openValidFile(QStringLiteral("site.mdb"));
    state().UnsavedChanges = true;
    snapshot();
    // Hidden files are listed too, so a temporary left by a refused save would show as a change.
    const QStringList folderBefore = QDir(paths().appDir()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : typed) {
        prompter().clear();
        // After a refusal the dialog is shown again; only one answer is queued, so its second
        // showing ends the command with Cancelled.
        window.saveAnswers = {paths().file(name)}; // then the dialog is cancelled

        EXPECT_EQ(files.mnuFileSaveAs_Click(), SaveResult::Cancelled) << name.toStdString();

        // Expected path in the message: the part before the first dot, upper-cased, plus .MDB. For
        // example, "Default.MDB" gives DEFAULT.MDB and "~temp" gives ~TEMP.MDB.
        const QString saved = paths().file(name.section(QLatin1Char('.'), 0, 0).toUpper() + QStringLiteral(".MDB"));
        EXPECT_EQ(prompter().texts(), QStringList{saved + kRequired}) << name.toStdString();
        EXPECT_EQ(lastTitle(), QStringLiteral("Save As"));
        EXPECT_EQ(state().CurrentFileName, file);
    }
    EXPECT_EQ(QDir(paths().appDir()).entryList(QDir::Files | QDir::Hidden), folderBefore);
    expectUntouched();
}

// The same names outside the application folder are the user's files.
TEST_F(OwnFileNames, ElsewhereAreOrdinaryFiles)
{
    for (const QString &name : {QStringLiteral("default.mdb"), QStringLiteral("errors.mdb")}) {
        const QString file = validFile(name);
        // On failure the prompt texts, joined by |, show why the file was refused.
        ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
        files.mnuFileClose_Click();
    }
    files.mnuFileNew_Click();
    // "modem" typed without an extension is stored as MODEM.MDB, the same name form that is
    // refused in the application folder, and becomes the current file.
    window.saveAnswers = {app.file(QStringLiteral("modem"))};
    files.mnuFileSaveAs_Click();
    EXPECT_EQ(state().CurrentFileName, app.file(QStringLiteral("MODEM.MDB")));
    EXPECT_TRUE(QFileInfo(app.file(QStringLiteral("MODEM.MDB"))).isFile());
}
