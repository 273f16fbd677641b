#include "config/FileLifecycle.h"

#include "config/ConfigFileProbe.h"
#include "config/FormatImport.h"
#include "config/LifecycleSupport.h"
#include "config/Schema.h"
#include "config/SchemaUpgrade.h"
#include "config/SysBoards.h"
#include "config/TonePageGroupDefaults.h"
#include "config/ValidityCheck.h"
#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/FileProblems.h"
#include "core/MainWindowHost.h"
#include "core/OwnFiles.h"
#include "core/WindowlessHost.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace LifecycleSupport;

FileLifecycle::FileLifecycle(AppContext &context) : m_context(context), m_marker(context.paths.UnsavedMarkerPath())
{
    // Whichever window marks the configuration changed, the marker follows.
    m_followingUnsaved = QObject::connect(&m_context.state.events(), &AppStateEvents::unsavedChangesChanged,
                                          [this](bool unsaved) { unsavedChanged(unsaved); });
}

FileLifecycle::~FileLifecycle()
{
    keepNoUnsavedMarker();
}

void FileLifecycle::keepNoUnsavedMarker()
{
    QObject::disconnect(m_followingUnsaved);
}

MainWindowHost &FileLifecycle::host() const
{
    static WindowlessHost none;
    return m_context.host ? *m_context.host : none;
}

QString FileLifecycle::title() const
{
    return m_context.state.variant.ProductTitle;
}

void FileLifecycle::log(int number, const QString &description, const QString &procedure)
{
    m_context.log.LogError(number, description, kFrmMenu, kFrmMenu, procedure);
}

bool FileLifecycle::busyForOpen() const
{
    return BusyRules::newOpenBusy(m_context.state);
}

bool FileLifecycle::busyForSave() const
{
    return BusyRules::saveBusy(m_context.state);
}

bool FileLifecycle::isReservedForOpen(const QString &file) const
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

bool FileLifecycle::isReservedForSave(const QString &name) const
{
    // Saved names end in ".MDB", so comparing with DEFAULT and ~TEMP alone
    // never matches: "~temp" would be saved as ~TEMP.MDB and deleted by the
    // next Close ("~temp.*").
    const AppPaths &paths = m_context.paths;
    return sameFile(name, paths.DefaultDbPath()) || sameFile(name, paths.TempDbPath()) ||
           OwnFiles::kind(paths, name) != OwnFiles::Kind::None;
}

// ---------------------------------------------------------------------------
// The working database

bool FileLifecycle::removeWorkingDatabase()
{
    const QString work = m_context.paths.TempDbPath();
    if (!m_context.files.fcnRemoveFile(work))
        return false;
    // A journal left by a crash would be rolled into the next copy; it goes with the file.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(work + QLatin1String(suffix));
    m_marker.remove();
    return true;
}

void FileLifecycle::discardWorkingDatabase()
{
    m_context.files.RemoveFile(m_context.paths.file(QStringLiteral("~temp.*")));
}

// ---------------------------------------------------------------------------
// Checks and page-group defaults

bool FileLifecycle::OldAccess(const QString &file)
{
    return ConfigFileProbe::probe(FileOps::resolve(file)) == ConfigFileProbe::Kind::OldFormat;
}

bool FileLifecycle::ValidDatabase(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    const ValidityCheck::Result result = ValidityCheck::check(db);
    for (const QString &problem : result.problems)
        log(ErrNo::DatabaseError, problem, QStringLiteral("ValidDatabase"));
    m_context.state.TotalEvents = result.totalEvents;
    m_context.state.ExpansionBoards = result.expansionBoards;
    m_context.state.ClockBoard = result.clockBoard;
    return result.valid;
}

bool FileLifecycle::VerifyRev(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    const auto rev = db.scalar(QStringLiteral("SELECT rev FROM Rev ORDER BY rowid LIMIT 1"));
    if (!rev) {
        log(ErrNo::NoCurrentRecord, db.lastError(), QStringLiteral("VerifyRev"));
        return false;
    }
    if (rev->toString() > m_context.state.ToolRev) {
        const QString &model = m_context.state.variant.ModelName;
        m_context.prompter.message(
            model + QStringLiteral(" Programming Tool may not support all programmed features.") + kCrLf + kCrLf +
                QStringLiteral("Upgrade the ") + model + QStringLiteral(" Programming Tool  to prevent receiving") +
                kCrLf + QStringLiteral("this message in the future.") + kCrLf + kCrLf,
            title());
    }
    return true;
}

void FileLifecycle::UpdateRev()
{
    const QString procedure = QStringLiteral("UpdateRev");
    Database db(m_context.paths.TempDbPath());
    if (!db.isOpen()) {
        log(ErrNo::CannotOpenDatabase, db.lastError(), procedure);
        return;
    }
    RecordSet rev(db, QStringLiteral("Rev"));
    if (rev.isEmpty() || !rev.setValue(0, QStringLiteral("rev"), m_context.state.ToolRev))
        log(ErrNo::NoCurrentRecord, db.lastError(), procedure);
}

void FileLifecycle::SetToneDefaults(int boards)
{
    TonePageGroupDefaults(m_context).clearAbsentBoards(boards, QStringLiteral("MakeEmer"));
}

void FileLifecycle::UpdateData()
{
    TonePageGroupDefaults(m_context).clearAbsentBoards(
        GetNumberofSysBoards(m_context.paths.TempDbPath(), m_context.log) + 1, QStringLiteral("UpdateData"));
}

bool FileLifecycle::UpgradeFormat(const QString &file)
{
    const QString procedure = QStringLiteral("UpgradeFormat");
    Database db(file);
    const SchemaUpgrade::Result result = SchemaUpgrade::apply(db, m_context.paths.DefaultDbPath());
    if (!result.ok) {
        log(ErrNo::DatabaseError, QStringLiteral("cannot bring the file to the current format: ") + result.error,
            procedure);
        return false;
    }
    for (const QString &added : result.added)
        log(ErrNo::None, QStringLiteral("Upgraded to the current format: added ") + added, procedure);
    return true;
}

bool FileLifecycle::ApplyOpenSteps()
{
    const QString work = m_context.paths.TempDbPath();
    // Before anything reads the copy: a file of an earlier release lacks what
    // this one added, and the checks and editors below expect it.
    if (!UpgradeFormat(work))
        return false;
    SetToneDefaults(GetNumberofSysBoards(work, m_context.log) + 1);
    VerifyRev(work);
    return ValidDatabase(work);
}

FileLifecycle::ImportResult FileLifecycle::ImportData(const QString &source, const QString &target)
{
    return FormatImport(m_context).ImportData(source, target);
}

// ---------------------------------------------------------------------------
// Open and conversion

bool FileLifecycle::OpenDatabase(QString file)
{
    return open(file, CloseFirst::AskToSave);
}

bool FileLifecycle::refusedBeforeClose(const QString &file, ConfigFileProbe::Kind kind, const QString &importTarget)
{
    const QString path = FileOps::resolve(file);
    Prompter &prompter = m_context.prompter;
    const auto invalid = [&](const QStringList &problems) {
        for (const QString &problem : problems)
            log(ErrNo::DatabaseError, problem, QStringLiteral("ValidDatabase"));
        log(ErrNo::DatabaseError, file + kInvalid, QStringLiteral("OpenDatabase"));
        prompter.message(file + kCrLf + kInvalid, kOpenTitle, Prompter::Exclamation);
        return true;
    };
    switch (kind) {
    case ConfigFileProbe::Kind::Current: {
        // Checked as the open will take it: a copy brought to the current
        // format, so that a file of an earlier release is not refused for
        // what the upgrade adds. The user's file is only read.
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("checked"));
        if (!QFile::copy(path, copy) || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
            return invalid({QStringLiteral("cannot copy ") + file});
        Database db(copy);
        const SchemaUpgrade::Result upgraded = SchemaUpgrade::apply(db, m_context.paths.DefaultDbPath());
        if (!upgraded.ok)
            return invalid({QStringLiteral("cannot bring the file to the current format: ") + upgraded.error});
        const ValidityCheck::Result result = ValidityCheck::check(db);
        return !result.valid && invalid(result.problems);
    }
    case ConfigFileProbe::Kind::OldFormat: {
        if (refusedAsReadOnlyOldFile(file))
            return true;
        Database db(path, Database::Mode::ReadOnly);
        const ValidityCheck::Result result = ValidityCheck::check(db, ValidityCheck::Names::Ignored);
        return !result.valid && invalid(result.problems);
    }
    case ConfigFileProbe::Kind::Jet:
        // Imported now, into a scratch copy the open then takes: a file
        // that cannot be imported is refused before anything is closed.
        if (const QString refused = importJetRefusal(file, importTarget); !refused.isEmpty()) {
            prompter.message(refused, kOpenTitle, Prompter::Exclamation);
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
    MainWindowHost &h = host();

    if (isReservedForOpen(file)) {
        prompter.message(file + kCrLf + kRequired, kOpenTitle, Prompter::Exclamation);
        return false;
    }
    const QString path = FileOps::resolve(file);
    const ConfigFileProbe::Kind kind = ConfigFileProbe::probe(path);
    // A file that cannot be opened is refused before the open configuration
    // is touched: Close's question would be asked for nothing, and its No
    // would leave the user with nothing open.
    const auto refuse = [&](int number, const QString &text, const QString &message, const QString &messageTitle) {
        log(number, text, procedure);
        if (!state.configurationOpen())
            discardWorkingDatabase();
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
                      QStringLiteral("File ") + file + QStringLiteral(" did not open: ") + why, title());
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
    if (!removeWorkingDatabase()) {
        log(ErrNo::PermissionDenied, QStringLiteral("cannot remove ") + work, procedure);
        cursor.release();
        prompter.message(QStringLiteral("File ") + work + QStringLiteral(" can not be overwritten"), title());
        return false;
    }

    m_fileRead = {};
    const auto fail = [&](int number, const QString &text, const QString &message, const QString &messageTitle) {
        if (number != ErrNo::None)
            log(number, text, procedure);
        discardWorkingDatabase();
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
        m_fileRead = FileIdentity::of(path);
        if (!m_context.files.fcnCopyFile(path, work))
            return fail(ErrNo::PathFileAccessError, QStringLiteral("cannot copy ") + file,
                        QStringLiteral("File ") + file + QStringLiteral(" did not open."), title());
        break;
    case ConfigFileProbe::Kind::OldFormat:
        if (!convert(file))
            return fail(ErrNo::None, {}, {}, {}); // declined, refused or failed: already reported
        break;
    case ConfigFileProbe::Kind::Jet:
        if (imported.isEmpty()) {
            // Read and checked before the question, so that only a file that
            // can be imported is offered.
            if (const QString refused = importJetRefusal(file, work); !refused.isEmpty())
                return fail(ErrNo::None, {}, refused, kOpenTitle); // logged by the import
        } else if (!m_context.files.fcnCopyFile(imported, work)) {
            return fail(ErrNo::PathFileAccessError, QStringLiteral("cannot copy ") + imported,
                        QStringLiteral("Error opening Work database."), title());
        }
        cursor.release();
        if (!importJet(file))
            return fail(ErrNo::None, {}, {}, {}); // declined
        // An Access file holds no site id: the imported configuration is a
        // site of its own, as a new one is.
        startNewSite();
        isImport = true;
        break;
    }

    if (!ApplyOpenSteps())
        return fail(ErrNo::DatabaseError, file + kInvalid, file + kCrLf + kInvalid, kOpenTitle);

    h.File_Menu_Options();
    if (isImport) {
        // A new configuration: the Jet file is never the one a Save writes,
        // and it does not join the recent files.
        state.CurrentFileName = state.untitled();
        h.setCaption(h.caption() + QStringLiteral(" - ") + state.untitled());
        cursor.release();
        h.showSwitchBoard();
        reportImportCleared();
        ReportImportedValues();
        return true;
    }
    h.setCaption(h.caption() + QStringLiteral(" - ") + file);
    h.UpdateFileArray(file);
    state.CurrentFileName = file;
    cursor.release();
    h.showSwitchBoard();
    return true;
}

// ---------------------------------------------------------------------------
// File commands

void FileLifecycle::mnuFileNew_Click()
{
    if (busyForOpen())
        return;
    MainWindowHost &h = host();
    BusyCursor cursor(h);
    removeWorkingDatabase();
    if (!m_context.files.fcnCopyFile(m_context.paths.DefaultDbPath(), m_context.paths.TempDbPath())) {
        log(ErrNo::FileNotFound, QStringLiteral("cannot copy ") + m_context.paths.DefaultDbPath(),
            QStringLiteral("mnuFileNew"));
        cursor.release();
        m_context.prompter.message(QStringLiteral("Error opening Work database."), title(), Prompter::Exclamation);
        return;
    }
    UpdateData();
    if (!ValidDatabase(m_context.paths.TempDbPath())) {
        discardWorkingDatabase();
        cursor.release();
        m_context.prompter.message(QStringLiteral("The default database does not exist."), title(),
                                   Prompter::Exclamation);
        return;
    }
    // A new configuration is a new site: its history starts empty. Without the
    // id the first snapshot gives it one, so a failure here loses nothing.
    startNewSite();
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
    if (busyForOpen())
        return;
    const std::optional<QString> chosen = host().chooseOpenFile(kFilter);
    if (!chosen || chosen->isEmpty())
        return;
    OpenDatabase(*chosen);
}

bool FileLifecycle::mnuFileClose_Click()
{
    if (busyForSave())
        return false;
    AppState &state = m_context.state;
    if (state.CurrentFileName == state.untitled() || state.UnsavedChanges || state.saveEnabled()) {
        const auto answer = m_context.prompter.ask(QStringLiteral("Do you want to save changes to ") +
                                                       state.CurrentFileName + QStringLiteral("?"),
                                                   title(), Prompter::YesNoCancel, Prompter::Exclamation);
        if (answer == Prompter::AnswerCancel)
            return false;
        // Yes means every open editor's changes too: they are accepted unasked.
        if (answer == Prompter::AnswerYes && save(OpenFormChanges::AcceptAll) != SaveResult::Saved)
            return false;
    }
    closeWithoutQuestions();
    return true;
}

void FileLifecycle::closeWithoutQuestions()
{
    MainWindowHost &h = host();
    h.unloadAllChildren();
    discardWorkingDatabase();
    m_fileRead = {};
    h.Initialize();
}
