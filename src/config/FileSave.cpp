#include "config/FileSave.h"

#include "config/LifecycleSupport.h"
#include "config/OpenSteps.h"
#include "config/WorkingCopy.h"
#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/OwnFiles.h"

using namespace LifecycleSupport;

bool FileSave::isReservedName(const QString &name) const
{
    // Saved names end in ".MDB", so comparing with DEFAULT and ~TEMP alone
    // never matches: "~temp" would be saved as ~TEMP.MDB and deleted by the
    // next Close ("~temp.*").
    const AppPaths &paths = m_context.paths;
    return sameFile(name, paths.DefaultDbPath()) || sameFile(name, paths.TempDbPath()) ||
           OwnFiles::kind(paths, name) != OwnFiles::Kind::None;
}

std::optional<SaveResult> FileSave::writeOverChangedFile(const QString &file)
{
    const QString question =
        file + QStringLiteral(" was changed by another program since it was opened or saved here.") + kCrLf + kCrLf +
        QStringLiteral("Save Over It: your changes replace the other program's.") + kCrLf +
        QStringLiteral("Save As: your changes go to another file; ") + file + QStringLiteral(" stays as it is.") +
        kCrLf + QStringLiteral("Reopen: your changes are dropped and ") + file + QStringLiteral(" opens as it is now.");
    const Prompter::Answer answer =
        m_context.prompter.ask(question, title(m_context), Prompter::SaveOverSaveAsReopen, Prompter::Exclamation);
    const QString procedure = QStringLiteral("mnuFileSave");
    switch (answer) {
    case Prompter::AnswerSaveOver:
        log(m_context, ErrNo::None, file + QStringLiteral(" changed by another program; the user chose Save Over It"),
            procedure);
        return std::nullopt;
    case Prompter::AnswerSaveAs:
        log(m_context, ErrNo::None, file + QStringLiteral(" changed by another program; the user chose Save As"),
            procedure);
        return saveAs(OpenFormChanges::Ask);
    case Prompter::AnswerReopen:
        log(m_context, ErrNo::None, file + QStringLiteral(" changed by another program; the user chose Reopen"),
            procedure);
        // The file is opened again only if it can be: otherwise it has been
        // said why, and the configuration stays open with its changes.
        m_reopen(file);
        // A Close or shut-down that asked for this save stops: the user now
        // looks at the reopened file, not at what they asked to close.
        return SaveResult::Cancelled;
    default: return SaveResult::Cancelled;
    }
}

SaveResult FileSave::save(OpenFormChanges openForms)
{
    if (BusyRules::saveBusy(m_context.state))
        return SaveResult::Cancelled;
    AppState &state = m_context.state;
    MainWindowHost &h = host(m_context);
    if (!state.configurationOpen())
        return SaveResult::Cancelled; // nothing to save
    m_steps.UpdateRev();
    if (state.CurrentFileName == state.untitled())
        return saveAs(openForms);
    if (!h.SaveOpenForms(kSaveFormsTitle, openForms))
        return SaveResult::Cancelled;
    // A copy: a message below runs its own event loop, and the name must stay
    // the one this save writes whatever happens meanwhile.
    const QString file = state.CurrentFileName;
    if (isReadOnly(FileOps::resolve(file))) {
        m_context.prompter.message(
            file + QStringLiteral(" is in Read-Only mode.  Unable to save to a Read-Only File.") + kCrLf +
                QStringLiteral("Try saveing to a different file that is not Read-Only.") + kCrLf,
            title(m_context));
        return SaveResult::Failed;
    }
    // Another program's change to the file (the command line's import, a
    // copy) is not written over without a word.
    if (m_copy.changedOnDisk(FileOps::resolve(file)))
        if (const std::optional<SaveResult> instead = writeOverChangedFile(file))
            return *instead;
    BusyCursor cursor(h);
    const auto outcome = m_copy.writeTo(file);
    cursor.release();
    switch (outcome) {
    case AtomicDatabaseWriter::Outcome::Written: state.UnsavedChanges = false; return SaveResult::Saved;
    case AtomicDatabaseWriter::Outcome::TargetNotReplaceable:
        m_context.prompter.message(QStringLiteral("File ") + file + QStringLiteral(" is write protected.") + kLfCr +
                                       QStringLiteral("Please remove the protection or save to another file."),
                                   title(m_context), Prompter::Exclamation);
        break;
    case AtomicDatabaseWriter::Outcome::CopyFailed:
        m_context.prompter.message(QStringLiteral("File ") + Utility::GetPathPart(file) +
                                       QStringLiteral(" is write protected.") + kLfCr +
                                       QStringLiteral("Please remove the protection or save to another location."),
                                   title(m_context), Prompter::Exclamation);
        break;
    }
    return SaveResult::Failed;
}

SaveResult FileSave::saveAs(OpenFormChanges openForms)
{
    AppState &state = m_context.state;
    MainWindowHost &h = host(m_context);
    Prompter &prompter = m_context.prompter;
    m_steps.UpdateRev();
    if (!h.SaveOpenForms(kSaveFormsTitle, openForms))
        return SaveResult::Cancelled;

    QString proposed =
        state.CurrentFileName == state.untitled() ? QStringLiteral("Untitled.mdb") : state.CurrentFileName.value();
    QString name;
    for (;;) {
        const std::optional<QString> chosen = h.chooseSaveFile(kFilter, proposed);
        if (!chosen || chosen->isEmpty()) {
            // Nothing was written, so a Close that asked for this save must stop.
            return SaveResult::Cancelled;
        }
        proposed = *chosen;
        // Only the file name is upper-cased: the folders keep their own spelling.
        const QString folder = Utility::GetPathPart(*chosen);
        QString base = chosen->mid(folder.size()).toUpper();
        if (!base.endsWith(QLatin1String(".MDB"))) {
            if (base.isEmpty() || base.contains(QLatin1Char('.'))) {
                prompter.message(*chosen + kCrLf + QStringLiteral("The above filename is invalid."), kSaveAsTitle,
                                 Prompter::Exclamation);
                continue;
            }
            base += QLatin1String(".MDB");
        }
        name = folder + base;
        if (isReservedName(name)) {
            prompter.message(name + kCrLf + kRequired, kSaveAsTitle, Prompter::Exclamation);
            continue;
        }
        // The dialog's overwrite question, asked here about the name the file
        // is saved under: the dialog only saw the name as typed.
        const QString existing = FileOps::resolve(name);
        if (QFileInfo(existing).isFile() &&
            prompter.ask(existing + QStringLiteral(" already exists.") + kCrLf +
                             QStringLiteral("Do you want to replace it?"),
                         kSaveAsTitle, Prompter::YesNo, Prompter::Exclamation) != Prompter::AnswerYes)
            continue;
        break;
    }

    const auto protectedFile = [&] {
        prompter.message(QStringLiteral("File ") + name + QStringLiteral(" is write protected.") + kLfCr +
                             QStringLiteral("Please remove the protection or save to another file."),
                         title(m_context), Prompter::Exclamation);
        return SaveResult::Failed;
    };
    if (isReadOnly(FileOps::resolve(name)))
        return protectedFile();
    BusyCursor cursor(h);
    const auto outcome = m_copy.writeTo(name);
    cursor.release();
    switch (outcome) {
    case AtomicDatabaseWriter::Outcome::Written:
        h.setCaption(title(m_context) + QStringLiteral(" - ") + name);
        h.UpdateFileArray(name);
        state.CurrentFileName = name;
        state.UnsavedChanges = false;
        return SaveResult::Saved;
    case AtomicDatabaseWriter::Outcome::TargetNotReplaceable: return protectedFile();
    case AtomicDatabaseWriter::Outcome::CopyFailed:
        prompter.message(QStringLiteral("File ") + Utility::GetPathPart(name) + QStringLiteral(" is write protected.") +
                             kLfCr + QStringLiteral("Please remove the protection or save to another location."),
                         title(m_context), Prompter::Exclamation);
        return SaveResult::Failed;
    }
    return SaveResult::Failed;
}
