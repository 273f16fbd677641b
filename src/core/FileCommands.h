#pragma once

#include <QString>

// What a Save or Save As did. A Close, an Open or a shut-down that asked for
// the save goes on only after Saved.
enum class SaveResult {
    Saved, // the user's file holds the working copy
    // Nothing was written and nothing failed: the user stopped it at a
    // question (an editor's, the file name, a changed file), or there was
    // nothing it could do now (no configuration open, an exchange under way).
    Cancelled,
    Failed, // the file could not be written; the user has been told why
};

// The File commands as the main window calls them. The configuration lifecycle
// implements them; the main window only forwards its menu items here.
class FileCommands {
public:
    virtual ~FileCommands() = default;
    virtual void mnuFileNew_Click() = 0;
    virtual void mnuFileOpen_Click() = 0;
    // Opens a configuration file (also used by the recent-file items). The
    // name is taken by value: opening changes the recent-file list, and a
    // reference into that list would name another file by the end.
    virtual bool OpenDatabase(QString file) = 0;
    // Closes the configuration, asking first whether to save its changes.
    // True when no configuration is open any more; false when the user
    // cancelled, the save asked for did not happen, or an exchange is under way.
    virtual bool mnuFileClose_Click() = 0;
    virtual SaveResult mnuFileSave_Click() = 0;
    virtual SaveResult mnuFileSaveAs_Click() = 0;
    // Shut-down on a termination signal, without questions: the working copy
    // is kept for the next start when it holds unsaved work, else removed as
    // Close removes it.
    virtual void shutDownWithoutQuestions() {}
};
