#include "config/FileLifecycle.h"

#include "config/LifecycleSupport.h"
#include "core/AppContext.h"
#include "platform/Database.h"

// Unsaved work across a kill, a crash or a termination signal: the marker
// beside the working copy follows UnsavedChanges, the next start offers the
// work back, and a shut-down by signal keeps it.

using namespace LifecycleSupport;

void FileLifecycle::unsavedChanged(bool unsaved)
{
    if (!unsaved) {
        m_marker.remove();
        return;
    }
    if (m_context.state.configurationOpen() && !m_marker.write(m_context.state.CurrentFileName))
        log(ErrNo::PathFileAccessError, QStringLiteral("cannot write ") + m_context.paths.UnsavedMarkerPath(),
            QStringLiteral("UnsavedChanges"));
}

bool FileLifecycle::offerRecovery()
{
    const QString work = m_context.paths.TempDbPath();
    if (!m_marker.exists())
        return false;
    if (!QFileInfo(work).isFile()) {
        m_marker.remove();
        return false;
    }
    AppState &state = m_context.state;
    const QString procedure = QStringLiteral("offerRecovery");
    const QString original = m_marker.file();
    const QString changes = original.isEmpty() || original == state.untitled()
                                ? QStringLiteral("the changes to a new configuration that was never saved")
                                : QStringLiteral("the changes to ") + original;
    const QString question =
        QStringLiteral("The Programming Tool was not shut down properly last time, and ") + changes +
        QStringLiteral(" were not saved.") + kCrLf + kCrLf +
        QStringLiteral("Recover opens the configuration with these changes as \"Untitled\"; save it with Save As "
                       "to keep them.") +
        kCrLf + QStringLiteral("Discard deletes these changes for good.");
    if (m_context.prompter.ask(question, title(), Prompter::RecoverDiscard, Prompter::Exclamation) ==
        Prompter::AnswerNo) {
        discardWorkingDatabase();
        log(ErrNo::None, QStringLiteral("Unsaved changes discarded: ") + original, procedure);
        return false;
    }
    // A journal left by the crash is rolled back by the first connection that may write.
    {
        Database db(work);
        if (db.isOpen())
            db.integrityCheck(true);
    }
    if (!ValidDatabase(work)) {
        m_context.prompter.message(
            QStringLiteral("The unsaved changes cannot be recovered: the working copy is damaged."), title(),
            Prompter::Exclamation);
        discardWorkingDatabase();
        return false;
    }
    log(ErrNo::None, QStringLiteral("Unsaved changes recovered: ") + original, procedure);
    MainWindowHost &h = host();
    h.File_Menu_Options();
    state.CurrentFileName = state.untitled();
    h.setCaption(h.caption() + QStringLiteral(" - ") + state.untitled());
    state.markUnsaved();
    h.showSwitchBoard();
    return true;
}

void FileLifecycle::shutDownWithoutQuestions()
{
    AppState &state = m_context.state;
    if (!state.configurationOpen())
        return;
    // What Close would have asked about (changes, or a configuration never
    // saved) stays for the next start, which offers it back.
    if (state.UnsavedChanges || state.CurrentFileName == state.untitled()) {
        if (!m_marker.write(state.CurrentFileName))
            log(ErrNo::PathFileAccessError, QStringLiteral("cannot write ") + m_context.paths.UnsavedMarkerPath(),
                QStringLiteral("shutDownWithoutQuestions"));
        return;
    }
    discardWorkingDatabase();
}
