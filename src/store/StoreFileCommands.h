#pragma once

#include "core/FileCommands.h"
#include "store/StoreWork.h"

// The File commands with the team store: each command is the given one's
// (the configuration lifecycle's, unchanged), and a file that came from the
// store is then uploaded after a Save, and its check-out released after a
// Close, also when Close is asked for by an Open of another file or by the
// shut-down. With no store set, every command is exactly the given one.
class StoreFileCommands : public FileCommands {
public:
    StoreFileCommands(AppContext &context, FileCommands &files, QString holder = SiteStore::holderName())
        : m_context(context), m_files(files), m_work(context, *this, std::move(holder))
    {
    }

    StoreWork &work() { return m_work; }

    void mnuFileNew_Click() override;
    void mnuFileOpen_Click() override;
    bool OpenDatabase(QString file) override;
    bool mnuFileClose_Click() override;
    SaveResult mnuFileSave_Click() override;
    SaveResult mnuFileSaveAs_Click() override;
    void shutDownWithoutQuestions() override { m_files.shutDownWithoutQuestions(); }

private:
    // Runs a command that may close the open configuration; when it did (or
    // opened another in its place), the store's file it closed is released.
    template <typename Command> auto closing(Command command);

    AppContext &m_context;
    FileCommands &m_files;
    StoreWork m_work;
};
