/*
 * Offers back, at start-up, a working copy that was left with unsaved changes. offer returns false
 * without asking when no marker exists, and it removes a marker whose working copy is gone.
 * Otherwise the user chooses Recover or Discard. A recovered copy is opened as Untitled and marked
 * unsaved, but only after it passes the open steps' validity check.
 */
#include "config/UnsavedWorkRecovery.h"

#include "config/LifecycleSupport.h"
#include "config/OpenSteps.h"
#include "config/WorkingCopy.h"
#include "core/AppContext.h"
#include "platform/Database.h"

using namespace LifecycleSupport;

bool UnsavedWorkRecovery::offer()
{
    const QString work = m_copy.path();
    const UnsavedMarker &marker = m_copy.marker();
    if (!marker.exists())
        return false;
    // A marker without its working copy has nothing to recover, so it is removed and the question
    // is never asked.
    if (!QFileInfo(work).isFile()) {
        marker.remove();
        return false;
    }
    AppState &state = m_context.state;
    const QString procedure = QStringLiteral("offerRecovery");
    const QString original = marker.file();
    // An empty file name in the marker, or the untitled name, means the configuration was never
    // saved.
    const QString changes = original.isEmpty() || original == state.untitled()
                                ? QStringLiteral("the changes to a new configuration that was never saved")
                                : QStringLiteral("the changes to ") + original;
    const QString question =
        QStringLiteral("The Programming Tool was not shut down properly last time, and ") + changes +
        QStringLiteral(" were not saved.") + kCrLf + kCrLf +
        QStringLiteral("Recover opens the configuration with these changes as \"Untitled\"; save it with Save As "
                       "to keep them.") +
        kCrLf + QStringLiteral("Discard deletes these changes for good.");
    // AnswerNo stands for the Discard button here.
    if (m_context.prompter.ask(question, title(m_context), Prompter::RecoverDiscard, Prompter::Exclamation) ==
        Prompter::AnswerNo) {
        m_copy.discard();
        log(m_context, ErrNo::None, QStringLiteral("Unsaved changes discarded: ") + original, procedure);
        return false;
    }
    // A journal left by the crash is rolled back by the first connection that may write.
    {
        // This writable connection is closed at the end of the scope, before ValidDatabase opens
        // the file.
        Database db(work);
        if (db.isOpen())
            db.integrityCheck(true);
    }
    // A copy that fails the check is discarded, so the question is not asked again at the next
    // start.
    if (!m_steps.ValidDatabase(work)) {
        m_context.prompter.message(
            QStringLiteral("The unsaved changes cannot be recovered: the working copy is damaged."), title(m_context),
            Prompter::Exclamation);
        m_copy.discard();
        return false;
    }
    log(m_context, ErrNo::None, QStringLiteral("Unsaved changes recovered: ") + original, procedure);
    MainWindowHost &h = host(m_context);
    h.File_Menu_Options();
    // The recovered copy has no file of its own: it takes the untitled name and is marked unsaved,
    // as the question told the user.
    state.CurrentFileName = state.untitled();
    h.setCaption(h.caption() + QStringLiteral(" - ") + state.untitled());
    state.markUnsaved();
    h.showSwitchBoard();
    return true;
}
