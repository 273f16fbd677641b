#pragma once

#include "config/AtomicDatabaseWriter.h"
#include "config/ConfigFileProbe.h"
#include "config/FileIdentity.h"
#include "config/FormatImport.h"
#include "config/UnsavedMarker.h"
#include "config/ValueCheck.h"
#include "core/FileCommands.h"
#include "core/MainWindowHost.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <optional>

struct AppContext;
class Database;
class MainWindowHost;

// The life of a configuration file: New, Open (with the conversion of files of
// the older formats), Close, Save and Save As. The user's file is never edited
// in place: it is copied to the working database, every editor works on that
// copy, and saving writes the copy back. No widgets here: questions and
// messages go through the prompter, window effects through the main window's
// host interface.
//
// While the working copy holds changes not saved to the user's file
// (UnsavedChanges), a marker on disk says so, so that the start after a kill,
// a crash or a power loss can offer the changes back (offerRecovery).
class FileLifecycle : public FileCommands {
public:
    explicit FileLifecycle(AppContext &context);
    ~FileLifecycle() override;
    FileLifecycle(const FileLifecycle &) = delete;
    FileLifecycle &operator=(const FileLifecycle &) = delete;

    // File commands of the main window.
    void mnuFileNew_Click() override;
    void mnuFileOpen_Click() override;
    bool OpenDatabase(QString file) override;
    bool mnuFileClose_Click() override;
    SaveResult mnuFileSave_Click() override;
    SaveResult mnuFileSaveAs_Click() override;
    void shutDownWithoutQuestions() override;

    // At start-up, after the single-instance check: when the working copy left
    // by the last run holds unsaved changes, asks whether to recover them.
    // Recover opens the copy as "Untitled" with its changes; Discard deletes it.
    // True when a configuration was recovered and is open.
    bool offerRecovery();

    // True when file is a configuration of one of the older formats (format
    // version below "3.0"), which Open offers to convert.
    bool OldAccess(const QString &file);
    // True when file passes the validity test; sets TotalEvents,
    // ExpansionBoards and ClockBoard from it.
    bool ValidDatabase(const QString &file);
    // Warns when file was saved by a newer tool; false when the revision could not be read.
    bool VerifyRev(const QString &file);
    // Stores ToolRev in the working database.
    void UpdateRev();
    // Clears the emergency- and time-tone page groups of the boards beyond
    // boards (main board included) in the working database.
    void SetToneDefaults(int boards);
    // The same rule from the working database's own board count.
    void UpdateData();

    // Brings a working database to the current format (the tables and
    // columns the template has and it lacks) and logs each addition. False
    // (logged) when it could not be upgraded.
    bool UpgradeFormat(const QString &file);
    // The steps every file goes through once it is the working database: its
    // upgrade to the current format, the page groups of the boards it lacks cleared, the newer-file warning and
    // the validity test. True when the working database is valid.
    bool ApplyOpenSteps();
    // Converts a file of an older format into the working database, leaving the
    // file itself as it is; false (the user has been told) when the file or the
    // converted copy is not sound.
    bool ConvertToWorkingDatabase(const QString &file);

    // Imports a Jet (Access) configuration file into the working database,
    // leaving the file as it is; false (the user has been told what is missing
    // or wrong) when the file is refused or the imported copy is not sound.
    bool ImportJetToWorkingDatabase(const QString &file);
    // After an import: lists what the board rules cleared because the file's
    // board count cannot hold it (nothing when there was nothing to clear).
    void reportImportCleared();
    // After an import: lists what the import did not take as the file holds it
    // and the values of the working database the controller cannot take, as
    // the value check of a send lists them. True when there were any.
    bool ReportImportedValues();
    // Gives the working copy a site id of its own (New, an imported Access
    // file); a failure is logged, and the first snapshot gives it one instead.
    void startNewSite();

    using ImportResult = FormatImport::Result;
    // Copies every table of source into target column by column by position.
    ImportResult ImportData(const QString &source, const QString &target);

    // Keeps no marker of unsaved work from now on (the command line: its
    // output is the file it writes itself).
    void keepNoUnsavedMarker();

    // Lets tests interrupt a save between its stages.
    void setSaveObserver(AtomicDatabaseWriter::Observer observer) { m_writer.setObserver(std::move(observer)); }

private:
    // What happens to the open configuration before another file opens.
    enum class CloseFirst {
        AskToSave,   // Close's question (File > Open, a recent file, a file handed over)
        DropChanges, // the user chose to reopen the file as it is on disk
    };
    bool open(const QString &file, CloseFirst closeFirst);
    // With a configuration open: the checks that a file of this kind can be
    // opened, made before the configuration is closed; true (the user has been
    // told) when it cannot. A Jet file is imported into importTarget.
    bool refusedBeforeClose(const QString &file, ConfigFileProbe::Kind kind, const QString &importTarget);
    bool refusedAsReadOnlyOldFile(const QString &file);
    // Close's steps after its question: windows unloaded, working copy deleted,
    // back to the state with no configuration open.
    void closeWithoutQuestions();
    // The user's file changed on disk since it was read or written here: asks
    // whether to write over it, save elsewhere or reopen it. Nothing when the
    // save goes on; otherwise the chosen command has run and this is the
    // save's result.
    std::optional<SaveResult> writeOverChangedFile(const QString &file);

    bool isReservedForOpen(const QString &file) const;
    bool isReservedForSave(const QString &name) const;
    bool busyForOpen() const;
    bool busyForSave() const;

    void unsavedChanged(bool unsaved);
    bool removeWorkingDatabase();
    void discardWorkingDatabase();
    bool convert(const QString &file);
    // The import itself into work (the working database, or a scratch copy):
    // "" when work holds the file's configuration, else the message that
    // refuses it (already logged).
    QString importJetRefusal(const QString &file, const QString &work);
    bool importJet(const QString &file);
    AtomicDatabaseWriter::Outcome writeWorkingDatabaseTo(const QString &file);
    SaveResult save(OpenFormChanges openForms);
    SaveResult saveAs(OpenFormChanges openForms);

    void log(int number, const QString &description, const QString &procedure);
    QString title() const;
    MainWindowHost &host() const;

    AppContext &m_context;
    AtomicDatabaseWriter m_writer;
    UnsavedMarker m_marker;
    // What the user's file (CurrentFileName) held when it was last copied to
    // the working database or written from it; unknown for a new configuration.
    FileIdentity m_fileRead;
    QString m_importCleared; // the message of reportImportCleared, until shown
    QMetaObject::Connection m_followingUnsaved;
    // What the last import did not take as the file holds it, for ReportImportedValues.
    QList<ValueCheck::Problem> m_importNotes;
};
