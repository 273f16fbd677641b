/*
 * Wraps each File command of the given FileCommands. closing() notes the open file and its store
 * entry, runs the command, and then tells the StoreWork that the entry was closed. It does so only
 * when the command left no file, another file or the untitled one. A successful OpenDatabase also
 * reports the opening, and each Save passes the name the file had before it, only when the save
 * succeeded.
 */
#include "store/StoreFileCommands.h"

#include "core/AppContext.h"

#include <QFileInfo>

template <typename Command> auto StoreFileCommands::closing(Command command)
{
    const AppState &state = m_context.state;
    const QString before = state.CurrentFileName;
    const std::optional<StoreFiles::Entry> entry = m_work.openEntry();
    auto result = command();
    const QString after = state.CurrentFileName;
    // Names are compared as absolute paths, so a relative and an absolute name of the same file do
    // not count as a close.
    if (entry && (after.isEmpty() || QFileInfo(after).absoluteFilePath() != QFileInfo(before).absoluteFilePath() ||
                  after == state.untitled()))
        m_work.closed(entry);
    return result;
}

void StoreFileCommands::mnuFileNew_Click()
{
    closing([this] {
        // New and Open return nothing; true only gives closing() a value to hand back.
        m_files.mnuFileNew_Click();
        return true;
    });
}

void StoreFileCommands::mnuFileOpen_Click()
{
    closing([this] {
        m_files.mnuFileOpen_Click();
        return true;
    });
}

bool StoreFileCommands::OpenDatabase(QString file)
{
    const bool opened = closing([this, file] { return m_files.OpenDatabase(file); });
    if (opened)
        m_work.opened();
    return opened;
}

bool StoreFileCommands::mnuFileClose_Click()
{
    return closing([this] { return m_files.mnuFileClose_Click(); });
}

SaveResult StoreFileCommands::mnuFileSave_Click()
{
    // Taken before the save, since Save As changes CurrentFileName to the new name.
    const QString before = m_context.state.CurrentFileName;
    const SaveResult result = m_files.mnuFileSave_Click();
    if (result == SaveResult::Saved)
        m_work.saved(before);
    return result;
}

SaveResult StoreFileCommands::mnuFileSaveAs_Click()
{
    const QString before = m_context.state.CurrentFileName;
    const SaveResult result = m_files.mnuFileSaveAs_Click();
    if (result == SaveResult::Saved)
        m_work.saved(before);
    return result;
}
