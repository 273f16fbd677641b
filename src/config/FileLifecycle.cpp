#include "config/FileLifecycle.h"

#include "config/LifecycleSupport.h"
#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/FileProblems.h"
#include "core/OwnFiles.h"

#include <QTemporaryDir>

using namespace LifecycleSupport;

FileLifecycle::FileLifecycle(AppContext &context)
    : m_context(context), m_copy(context), m_steps(context),
      m_save(context, m_copy, m_steps, [this](const QString &file) { open(file, CloseFirst::DropChanges); }),
      m_conversion(context, m_copy, m_steps), m_jet(context), m_recovery(context, m_copy, m_steps)
{
}

bool FileLifecycle::isReservedName(const QString &file) const
{
    const AppPaths &paths = m_context.paths;
    if (sameFile(file, paths.DefaultDbPath()) || sameFile(file, paths.TempDbPath()))
        return true;
    // The tool's own files in the application folder, also with an extension.
    if (OwnFiles::kind(paths, file) != OwnFiles::Kind::None)
        return true;
    static const QStringList kLists{QStringLiteral("MODEM"), QStringLiteral("PHONELST"), QStringLiteral("DPHONELST"),
                                    QStringLiteral("DMODEM")};
    return kLists.contains(nameOf(file).toUpper());
}

bool FileLifecycle::OpenDatabase(QString file)
{
    return open(file, CloseFirst::AskToSave);
}

bool FileLifecycle::refusedBeforeClose(const QString &file, ConfigFileProbe::Kind kind, const QString &importTarget)
{
    switch (kind) {
    case ConfigFileProbe::Kind::Current: return m_steps.refusedBeforeClose(file);
    case ConfigFileProbe::Kind::OldFormat: return m_conversion.refusedBeforeClose(file);
    case ConfigFileProbe::Kind::Jet:
        // Imported now, into a scratch copy the open then takes: a file
        // that cannot be imported is refused before anything is closed.
        if (const QString refused = m_jet.importInto(file, importTarget); !refused.isEmpty()) {
            m_context.prompter.message(refused, kOpenTitle, Prompter::Exclamation);
            return true;
        }
        return false;
    default: return false; // refused by open() before this
    }
}

bool FileLifecycle::open(const QString &file, CloseFirst closeFirst)
{
    const QString procedure = QStringLiteral("OpenDatabase");
    Prompter &prompter = m_context.prompter;
    AppState &state = m_context.state;
    MainWindowHost &h = host(m_context);

    if (isReservedName(file)) {
        prompter.message(file + kCrLf + kRequired, kOpenTitle, Prompter::Exclamation);
        return false;
    }
    const QString path = FileOps::resolve(file);
    const ConfigFileProbe::Kind kind = ConfigFileProbe::probe(path);
    // A file that cannot be opened is refused before the open configuration
    // is touched: Close's question would be asked for nothing, and its No
    // would leave the user with nothing open.
    const auto refuse = [&](int number, const QString &text, const QString &message, const QString &messageTitle) {
        log(m_context, number, text, procedure);
        if (!state.configurationOpen())
            m_copy.discard();
        prompter.message(message, messageTitle, Prompter::Exclamation);
        return false;
    };
    switch (kind) {
    case ConfigFileProbe::Kind::Missing:
        return refuse(ErrNo::FileNotFound, ErrorLog::standardMessage(ErrNo::FileNotFound) + QStringLiteral(": ") + file,
                      file + kCrLf + QStringLiteral(" does not exist."), kOpenTitle);
    case ConfigFileProbe::Kind::Unreadable: {
        // A folder, a device, a link loop or a file without read permission:
        // the message says which, so the user knows what to put right.
        const QString why = FileProblems::whyNotReadable(path);
        return refuse(ErrNo::PermissionDenied, file + QStringLiteral(": ") + why,
                      QStringLiteral("File ") + file + QStringLiteral(" did not open: ") + why, title(m_context));
    }
    case ConfigFileProbe::Kind::NotADatabase:
        // Not even an older format: it is refused as it is, never converted.
        return refuse(ErrNo::NotADatabase, file, file + kCrLf + kInvalid, kOpenTitle);
    default: break;
    }

    // Whatever asked for the open (a recent item, a file handed over by a
    // second start, the command line), the open configuration is closed
    // first, with Close's question: its unsaved changes are never dropped
    // silently. The file is looked at whole before that question.
    QTemporaryDir scratch;
    QString imported; // a Jet file's configuration, imported before the close
    if (state.configurationOpen()) {
        if (kind == ConfigFileProbe::Kind::Jet)
            imported = scratch.filePath(QStringLiteral("imported"));
        if (refusedBeforeClose(file, kind, imported))
            return false;
        if (closeFirst == CloseFirst::AskToSave) {
            if (!mnuFileClose_Click())
                return false;
        } else {
            closeWithoutQuestions();
        }
    }
    BusyCursor cursor(h);
    const QString work = m_context.paths.TempDbPath();
    if (!m_copy.remove()) {
        log(m_context, ErrNo::PermissionDenied, QStringLiteral("cannot remove ") + work, procedure);
        cursor.release();
        prompter.message(QStringLiteral("File ") + work + QStringLiteral(" can not be overwritten"), title(m_context));
        return false;
    }

    m_copy.forgetFile();
    const auto fail = [&](int number, const QString &text, const QString &message, const QString &messageTitle) {
        if (number != ErrNo::None)
            log(m_context, number, text, procedure);
        m_copy.discard();
        cursor.release();
        if (!message.isEmpty())
            prompter.message(message, messageTitle, Prompter::Exclamation);
        return false;
    };
    bool isImport = false;
    switch (kind) {
    case ConfigFileProbe::Kind::Missing:
    case ConfigFileProbe::Kind::Unreadable:
    case ConfigFileProbe::Kind::NotADatabase: return false; // refused above
    case ConfigFileProbe::Kind::Current:
        // What the file holds is remembered before it is copied: a change
        // made after this moment is one Save asks about.
        m_copy.rememberFile(path);
        if (!m_context.files.fcnCopyFile(path, work))
            return fail(ErrNo::PathFileAccessError, QStringLiteral("cannot copy ") + file,
                        QStringLiteral("File ") + file + QStringLiteral(" did not open."), title(m_context));
        break;
    case ConfigFileProbe::Kind::OldFormat:
        if (!m_conversion.convert(file))
            return fail(ErrNo::None, {}, {}, {}); // declined, refused or failed: already reported
        break;
    case ConfigFileProbe::Kind::Jet:
        if (imported.isEmpty()) {
            // Read and checked before the question, so that only a file that
            // can be imported is offered.
            if (const QString refused = m_jet.importInto(file, work); !refused.isEmpty())
                return fail(ErrNo::None, {}, refused, kOpenTitle); // logged by the import
        } else if (!m_context.files.fcnCopyFile(imported, work)) {
            return fail(ErrNo::PathFileAccessError, QStringLiteral("cannot copy ") + imported,
                        QStringLiteral("Error opening Work database."), title(m_context));
        }
        cursor.release();
        if (!m_jet.confirm(file))
            return fail(ErrNo::None, {}, {}, {}); // declined
        // An Access file holds no site id: the imported configuration is a
        // site of its own, as a new one is.
        m_steps.startNewSite();
        isImport = true;
        break;
    }

    if (!m_steps.apply())
        return fail(ErrNo::DatabaseError, file + kInvalid, file + kCrLf + kInvalid, kOpenTitle);

    h.File_Menu_Options();
    if (isImport) {
        // A new configuration: the Jet file is never the one a Save writes,
        // and it does not join the recent files.
        state.CurrentFileName = state.untitled();
        h.setCaption(h.caption() + QStringLiteral(" - ") + state.untitled());
        cursor.release();
        h.showSwitchBoard();
        m_jet.reportImportCleared();
        m_jet.ReportImportedValues();
        return true;
    }
    h.setCaption(h.caption() + QStringLiteral(" - ") + file);
    h.UpdateFileArray(file);
    state.CurrentFileName = file;
    cursor.release();
    h.showSwitchBoard();
    return true;
}

void FileLifecycle::mnuFileNew_Click()
{
    if (BusyRules::newOpenBusy(m_context.state))
        return;
    MainWindowHost &h = host(m_context);
    BusyCursor cursor(h);
    m_copy.remove();
    if (!m_context.files.fcnCopyFile(m_context.paths.DefaultDbPath(), m_context.paths.TempDbPath())) {
        log(m_context, ErrNo::FileNotFound, QStringLiteral("cannot copy ") + m_context.paths.DefaultDbPath(),
            QStringLiteral("mnuFileNew"));
        cursor.release();
        m_context.prompter.message(QStringLiteral("Error opening Work database."), title(m_context),
                                   Prompter::Exclamation);
        return;
    }
    m_steps.UpdateData();
    if (!m_steps.ValidDatabase(m_context.paths.TempDbPath())) {
        m_copy.discard();
        cursor.release();
        m_context.prompter.message(QStringLiteral("The default database does not exist."), title(m_context),
                                   Prompter::Exclamation);
        return;
    }
    // A new configuration is a new site: its history starts empty. Without the
    // id the first snapshot gives it one, so a failure here loses nothing.
    m_steps.startNewSite();
    h.File_Menu_Options();
    m_context.state.CurrentFileName = m_context.state.untitled();
    h.setCaption(h.caption() + QStringLiteral(" - ") + m_context.state.untitled());
    cursor.release();
    // The user chooses the boards first; the editor may not exist in every build.
    h.showModal(QStringLiteral("frmConfig"));
    h.showSwitchBoard();
}

void FileLifecycle::mnuFileOpen_Click()
{
    if (BusyRules::newOpenBusy(m_context.state))
        return;
    const std::optional<QString> chosen = host(m_context).chooseOpenFile(kFilter);
    if (!chosen || chosen->isEmpty())
        return;
    OpenDatabase(*chosen);
}

bool FileLifecycle::mnuFileClose_Click()
{
    if (BusyRules::saveBusy(m_context.state))
        return false;
    AppState &state = m_context.state;
    if (state.CurrentFileName == state.untitled() || state.UnsavedChanges || state.saveEnabled()) {
        const auto answer = m_context.prompter.ask(QStringLiteral("Do you want to save changes to ") +
                                                       state.CurrentFileName + QStringLiteral("?"),
                                                   title(m_context), Prompter::YesNoCancel, Prompter::Exclamation);
        if (answer == Prompter::AnswerCancel)
            return false;
        // Yes means every open editor's changes too: they are accepted unasked.
        if (answer == Prompter::AnswerYes && m_save.save(OpenFormChanges::AcceptAll) != SaveResult::Saved)
            return false;
    }
    closeWithoutQuestions();
    return true;
}

void FileLifecycle::closeWithoutQuestions()
{
    MainWindowHost &h = host(m_context);
    h.unloadAllChildren();
    m_copy.discard();
    m_copy.forgetFile();
    h.Initialize();
}

SaveResult FileLifecycle::mnuFileSave_Click()
{
    return m_save.save(OpenFormChanges::Ask);
}

SaveResult FileLifecycle::mnuFileSaveAs_Click()
{
    if (BusyRules::saveBusy(m_context.state) || !m_context.state.configurationOpen())
        return SaveResult::Cancelled;
    return m_save.saveAs(OpenFormChanges::Ask);
}

void FileLifecycle::shutDownWithoutQuestions()
{
    m_copy.keepForNextStart();
}
