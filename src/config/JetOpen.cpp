/*
 * Imports a Jet configuration into the working database or a scratch copy, and reports what
 * happened through the prompter and the error log. importInto copies the template over the target
 * and has JetImport fill it. It then runs the validity check and the board rules on the result,
 * keeping the messages for later in m_importCleared and m_importNotes. reportImportCleared and
 * ReportImportedValues each empty what they show, so a second call does not repeat it. Every
 * refusal is logged before its message is returned.
 */
#include "config/JetOpen.h"

#include "config/ConfigRules.h"
#include "config/JetImport.h"
#include "config/LifecycleSupport.h"
#include "config/ValidityCheck.h"
#include "config/ValueCheck.h"
#include "core/AppContext.h"
#include "platform/Database.h"

#include <utility>

using namespace LifecycleSupport;

namespace {
// Heading of the list ReportImportedValues shows above the import's notes and the value check's
// problems.
const QString kImportedValuesHeading =
    QStringLiteral("The configuration was imported, but it holds values the controller cannot take. Correct them "
                   "before sending it:");

// Maps an import outcome to the number the error log records; for example NotAConfiguration and
// Failed both fall to DatabaseError.
int errorNumber(JetImport::Outcome outcome)
{
    switch (outcome) {
    case JetImport::Outcome::NotJet:
    case JetImport::Outcome::CutShort:
    case JetImport::Outcome::Damaged: return ErrNo::NotADatabase;
    case JetImport::Outcome::PasswordProtected: return ErrNo::CannotOpenDatabase;
    case JetImport::Outcome::Locked: return ErrNo::TableLocked;
    default: return ErrNo::DatabaseError;
    }
}
} // namespace

bool JetOpen::ImportJetToWorkingDatabase(const QString &file)
{
    // Shows the refusal, or on success the board-rule message; the import's notes stay in
    // m_importNotes for ReportImportedValues.
    const QString refused = importInto(file, m_context.paths.TempDbPath());
    if (!refused.isEmpty())
        m_context.prompter.message(refused, kOpenTitle, Prompter::Exclamation);
    else
        reportImportCleared();
    return refused.isEmpty();
}

void JetOpen::reportImportCleared()
{
    if (!m_importCleared.isEmpty())
        m_context.prompter.message(std::exchange(m_importCleared, {}), kOpenTitle, Prompter::Information);
}

QString JetOpen::importInto(const QString &file, const QString &work)
{
    const QString procedure = QStringLiteral("OpenDatabase");
    // The target starts as a fresh copy of the template, so the imported tables land in the
    // template's shape and nothing of an earlier configuration stays.
    if (!m_context.files.fcnCopyFile(m_context.paths.DefaultDbPath(), work)) {
        log(m_context, ErrNo::FileNotFound, QStringLiteral("cannot copy ") + m_context.paths.DefaultDbPath(),
            procedure);
        return QStringLiteral("Unable to open Default table.") + kLfCr;
    }
    m_importNotes.clear();
    JetImport::Result imported;
    {
        // Scoped so that this connection is closed before the validity check below opens work
        // again.
        Database db(work);
        if (!db.isOpen()) {
            if (JetImport::isLocked(db.lastError())) {
                log(m_context, ErrNo::TableLocked, db.lastError(), procedure);
                JetImport::Result locked;
                locked.outcome = JetImport::Outcome::Locked;
                locked.reason = QStringLiteral("another program has the working copy open and locked");
                return JetImport::refusal(file, locked);
            }
            log(m_context, ErrNo::CannotOpenDatabase, db.lastError(), procedure);
            return QStringLiteral("Error opening Work database.");
        }
        imported = JetImport::importFile(FileOps::resolve(file), db);
    }
    m_importCleared.clear();
    if (imported.outcome == JetImport::Outcome::Imported) {
        // The rows are in; the counts the tool relies on are checked as for any file.
        Database db(work);
        const ValidityCheck::Result valid = ValidityCheck::check(db);
        if (!valid.valid) {
            const QString problems = valid.problems.join(QLatin1String("; "));
            // A lock met during the check becomes Locked, with the problems kept as detail for the
            // log, so the file is not called a bad configuration for it.
            if (JetImport::isLocked(problems)) {
                // Not the file's fault: another program holds the working copy.
                imported.outcome = JetImport::Outcome::Locked;
                imported.reason = QStringLiteral("another program has the working copy open and locked");
                imported.detail = problems;
            } else {
                imported.outcome = JetImport::Outcome::NotAConfiguration;
                imported.reason = problems;
            }
        } else {
            // What the file's board count cannot hold is cleared as a receive
            // clears it, and listed (reportImportCleared), so that nothing
            // changes silently.
            const QStringList cleared = modProject::beyondBoards(db, valid.expansionBoards);
            if (!cleared.isEmpty()) {
                // beyondBoards only lists what the board count cannot hold; Validate_Config does
                // the clearing, and the list is kept for reportImportCleared.
                modProject::Validate_Config(db, valid.expansionBoards, m_context.log);
                m_importCleared = QStringLiteral("%1 has %2. What they cannot hold was cleared, as a receive clears "
                                                 "it:")
                                      .arg(file, modProject::boardsText(valid.expansionBoards)) +
                                  kCrLf + kCrLf + cleared.join(kCrLf);
            }
        }
    }
    if (imported.outcome == JetImport::Outcome::Imported) {
        m_importNotes = imported.notes;
        return {};
    }
    // Logged as "file: reason (detail)", the parenthesis only when there is detail; a
    // NotAConfiguration with reason "it lacks the tables Clid and Event" is logged under
    // DatabaseError as "site.mdb: it lacks the tables Clid and Event".
    log(m_context, errorNumber(imported.outcome),
        file + QStringLiteral(": ") + imported.reason +
            (imported.detail.isEmpty() ? QString() : QStringLiteral(" (") + imported.detail + QLatin1Char(')')),
        procedure);
    return JetImport::refusal(file, imported);
}

bool JetOpen::confirm(const QString &file)
{
    const QString question =
        file + kCrLf + QStringLiteral(" is a Jet (Access) configuration file.") + kCrLf + kCrLf +
        QStringLiteral("Import it into a new, untitled configuration? The file itself is not changed: save the "
                       "imported configuration with Save As to keep it.");
    // Any answer but Yes counts as declining.
    return m_context.prompter.ask(question, kOpenTitle, Prompter::YesNo, Prompter::Question) == Prompter::AnswerYes;
}

bool JetOpen::ReportImportedValues()
{
    Database db(m_context.paths.TempDbPath(), Database::Mode::ReadOnly);
    // The import's notes come first, then the check's problems; exchange empties m_importNotes, so
    // a later call lists only the check's.
    const QList<ValueCheck::Problem> problems = std::exchange(m_importNotes, {}) + ValueCheck::check(db);
    if (!problems.isEmpty())
        m_context.prompter.message(ValueCheck::message(problems, kImportedValuesHeading), title(m_context),
                                   Prompter::Exclamation);
    return !problems.isEmpty();
}
