/*
 * Runs the checks and fixes each configuration gets once it sits in the working database, and
 * tries a file the same way on a scratch copy before an open configuration is closed. apply chains
 * them in a fixed order (format upgrade, page-group clearing, revision warning, validity test) and
 * stops early only when the upgrade fails. Each step opens its own Database on the path it is
 * given, so no connection is held across steps. Failures are logged under the step's procedure
 * name; VerifyRev and refusedBeforeClose also tell the user.
 */
#include "config/OpenSteps.h"

#include "config/ConfigFileProbe.h"
#include "config/LifecycleSupport.h"
#include "config/SchemaUpgrade.h"
#include "config/SiteIdentity.h"
#include "config/SysBoards.h"
#include "config/TonePageGroupDefaults.h"
#include "config/ValidityCheck.h"
#include "core/AppContext.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

#include <QFile>
#include <QTemporaryDir>

using namespace LifecycleSupport;

bool OpenSteps::apply()
{
    const QString work = m_context.paths.TempDbPath();
    // Before anything reads the copy: a file of an earlier release lacks what
    // this one added, and the checks and editors below expect it.
    if (!UpgradeFormat(work))
        return false;
    // The count read is taken plus one so the main board is counted, as SetToneDefaults expects;
    // two expansion boards give 3, and page groups of boards beyond the third are cleared.
    SetToneDefaults(GetNumberofSysBoards(work, m_context.log) + 1);
    // Its result is not used: an unreadable revision is only logged and does not stop the open.
    VerifyRev(work);
    return ValidDatabase(work);
}

bool OpenSteps::OldAccess(const QString &file) const
{
    return ConfigFileProbe::probe(FileOps::resolve(file)) == ConfigFileProbe::Kind::OldFormat;
}

bool OpenSteps::refusedBeforeClose(const QString &file) const
{
    // Checked as the open will take it: a copy brought to the current format,
    // so that a file of an earlier release is not refused for what the upgrade
    // adds. The user's file is only read.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("checked"));
    // The owner-write permission lets the upgrade write to the copy whatever the user's file
    // allows.
    if (!QFile::copy(FileOps::resolve(file), copy) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner))
        return refuseInvalid(m_context, file, {QStringLiteral("cannot copy ") + file});
    // Declared after scratch, so this connection closes before the temporary directory is removed.
    Database db(copy);
    const SchemaUpgrade::Result upgraded = SchemaUpgrade::apply(db, m_context.paths.DefaultDbPath());
    if (!upgraded.ok)
        return refuseInvalid(m_context, file,
                             {QStringLiteral("cannot bring the file to the current format: ") + upgraded.error});
    const ValidityCheck::Result result = ValidityCheck::check(db);
    // refuseInvalid always returns true, so this is true exactly when the copy fails the check,
    // and the user has then been told.
    return !result.valid && refuseInvalid(m_context, file, result.problems);
}

bool OpenSteps::ValidDatabase(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    const ValidityCheck::Result result = ValidityCheck::check(db);
    for (const QString &problem : result.problems)
        log(m_context, ErrNo::DatabaseError, problem, QStringLiteral("ValidDatabase"));
    // The counts are stored even when the test fails.
    m_context.state.TotalEvents = result.totalEvents;
    m_context.state.ExpansionBoards = result.expansionBoards;
    m_context.state.ClockBoard = result.clockBoard;
    return result.valid;
}

bool OpenSteps::VerifyRev(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    const auto rev = db.scalar(QStringLiteral("SELECT rev FROM Rev ORDER BY rowid LIMIT 1"));
    if (!rev) {
        log(m_context, ErrNo::NoCurrentRecord, db.lastError(), QStringLiteral("VerifyRev"));
        return false;
    }
    // Revisions are compared as text; one greater than ToolRev, such as "3.1" against "3.0",
    // brings the warning, which does not make the result false.
    if (rev->toString() > m_context.state.ToolRev) {
        const QString &model = m_context.state.variant.ModelName;
        m_context.prompter.message(
            model + QStringLiteral(" Programming Tool may not support all programmed features.") + kCrLf + kCrLf +
                QStringLiteral("Upgrade the ") + model + QStringLiteral(" Programming Tool  to prevent receiving") +
                kCrLf + QStringLiteral("this message in the future.") + kCrLf + kCrLf,
            title(m_context));
    }
    return true;
}

void OpenSteps::UpdateRev()
{
    const QString procedure = QStringLiteral("UpdateRev");
    Database db(m_context.paths.TempDbPath());
    if (!db.isOpen()) {
        log(m_context, ErrNo::CannotOpenDatabase, db.lastError(), procedure);
        return;
    }
    RecordSet rev(db, QStringLiteral("Rev"));
    // When Rev is empty no row is written; that and a failed write are only logged.
    if (rev.isEmpty() || !rev.setValue(0, QStringLiteral("rev"), m_context.state.ToolRev))
        log(m_context, ErrNo::NoCurrentRecord, db.lastError(), procedure);
}

void OpenSteps::SetToneDefaults(int boards)
{
    TonePageGroupDefaults(m_context).clearAbsentBoards(boards, QStringLiteral("MakeEmer"));
}

void OpenSteps::UpdateData()
{
    // The same rule as in apply, with the count read from the working database rather than passed
    // in.
    TonePageGroupDefaults(m_context).clearAbsentBoards(
        GetNumberofSysBoards(m_context.paths.TempDbPath(), m_context.log) + 1, QStringLiteral("UpdateData"));
}

bool OpenSteps::UpgradeFormat(const QString &file)
{
    const QString procedure = QStringLiteral("UpgradeFormat");
    Database db(file);
    const SchemaUpgrade::Result result = SchemaUpgrade::apply(db, m_context.paths.DefaultDbPath());
    if (!result.ok) {
        log(m_context, ErrNo::DatabaseError,
            QStringLiteral("cannot bring the file to the current format: ") + result.error, procedure);
        return false;
    }
    // Each addition is logged with ErrNo::None, as a record rather than an error.
    for (const QString &added : result.added)
        log(m_context, ErrNo::None, QStringLiteral("Upgraded to the current format: added ") + added, procedure);
    return true;
}

void OpenSteps::startNewSite()
{
    if (!SiteIdentity::write(m_context.paths.TempDbPath(), SiteIdentity::fresh()))
        log(m_context, ErrNo::DatabaseError, QStringLiteral("cannot give the configuration a site id"),
            QStringLiteral("startNewSite"));
}
