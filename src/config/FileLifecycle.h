#pragma once

#include "config/ConfigFileProbe.h"
#include "config/FileSave.h"
#include "config/JetOpen.h"
#include "config/OldFileConversion.h"
#include "config/OpenSteps.h"
#include "config/UnsavedWorkRecovery.h"
#include "config/WorkingCopy.h"
#include "core/FileCommands.h"

#include <QString>

struct AppContext;

// The File commands over the working copy: New, Open, Close, Save and Save As,
// and the shut-down by a termination signal. The user's file is never edited
// in place: it is copied to the working copy, every editor works on that copy,
// and saving writes the copy back. No widgets here: questions and messages go
// through the prompter, window effects through the main window's host
// interface.
//
// The commands use the other classes of a configuration's life, and none of
// those includes this one: Save (FileSave), the conversion of older files
// (OldFileConversion), the Jet open (JetOpen) and the recovery of unsaved work
// (UnsavedWorkRecovery) each use only the open steps (OpenSteps) and the
// working copy (WorkingCopy). Save's Reopen, the one way back, is a function
// the commands give it.
class FileLifecycle : public FileCommands {
public:
    explicit FileLifecycle(AppContext &context);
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

    // At start-up, after the single-instance check: offers back the unsaved
    // changes the last run left in the working copy (UnsavedWorkRecovery).
    bool offerRecovery() { return m_recovery.offer(); }

    // Lets tests interrupt a save between its stages.
    void setSaveObserver(AtomicDatabaseWriter::Observer observer) { m_copy.setSaveObserver(std::move(observer)); }

private:
    // What happens to the open configuration before another file opens.
    enum class CloseFirst {
        AskToSave,   // Close's question (File > Open, a recent file, a file handed over)
        DropChanges, // the user chose to reopen the file as it is on disk
    };
    bool open(const QString &file, CloseFirst closeFirst);
    // The files Open never takes: the working copy, the template and the
    // tool's own files and lists.
    bool isReservedName(const QString &file) const;
    // With a configuration open: the checks that a file of this kind can be
    // opened, made before the configuration is closed; true (the user has been
    // told) when it cannot. A Jet file is imported into importTarget.
    bool refusedBeforeClose(const QString &file, ConfigFileProbe::Kind kind, const QString &importTarget);
    // Close's steps after its question: windows unloaded, working copy deleted,
    // back to the state with no configuration open.
    void closeWithoutQuestions();

    AppContext &m_context;
    WorkingCopy m_copy;
    OpenSteps m_steps;
    FileSave m_save;
    OldFileConversion m_conversion;
    JetOpen m_jet;
    UnsavedWorkRecovery m_recovery;
};
