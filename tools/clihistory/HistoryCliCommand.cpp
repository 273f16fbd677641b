/*
 * Lists, compares or restores the snapshots that the site history holds for a configuration file's
 * site. The arguments pick one of three modes. The site history database is opened for reading and
 * the file is mapped to its site, and each snapshot number is checked to belong to that site
 * before its bodies are read. A restore rebuilds the programming in a temporary folder and hands
 * it to AtomicDatabaseWriter, so the target ends as either the old file or the whole new one.
 */
#include "HistoryCliCommand.h"

#include "CliSession.h"
#include "ConfigurationFile.h"
#include "SnapshotTable.h"
#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "config/AtomicDatabaseWriter.h"
#include "core/OwnFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
constexpr auto kUsage = "usage: history [--json] FILE.mdb [--diff N M | --restore N OUT.mdb]";

// The snapshot as --json lists it, with the time given in UTC ISO form and the hash as Latin-1
// text.
QJsonObject toJson(const SiteHistory::Snapshot &s)
{
    return {
        {QStringLiteral("number"), s.number},       {QStringLiteral("taken"), s.taken.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("direction"), s.direction}, {QStringLiteral("revision"), s.revision},
        {QStringLiteral("link"), s.link},           {QStringLiteral("who"), s.who},
        {QStringLiteral("file"), s.file},           {QStringLiteral("hash"), QString::fromLatin1(s.hash)}};
}

// Only positive whole numbers name a snapshot: "3" gives 3, while "0", "-2" and "x" give nothing.
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

// The snapshot's programming, when it is one of the site's; else nothing, with the reason printed.
std::optional<QStringList> programmingOf(CliSession &session, SiteHistory &history, const QString &site,
                                         const QString &file, qint64 n, SiteHistory::Snapshot *meta = nullptr)
{
    const std::optional<SiteHistory::Snapshot> snapshot = history.snapshot(n);
    // A snapshot of another site is refused as if it did not exist, so a number cannot reach past
    // the file's site.
    if (!snapshot || snapshot->site != site) {
        session.err() << "There is no snapshot " << n << " of " << file << "'s site." << Qt::endl;
        return std::nullopt;
    }
    std::optional<QStringList> bodies = history.bodies(n);
    if (!bodies)
        session.err() << "Snapshot " << n << " cannot be read: " << history.lastError() << Qt::endl;
    else if (meta)
        *meta = *snapshot;
    return bodies;
}
} // namespace

int HistoryCliCommand::run(CliSession &session, const QStringList &args)
{
    QStringList rest = args;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    const qsizetype diffAt = rest.indexOf(QStringLiteral("--diff"));
    const qsizetype restoreAt = rest.indexOf(QStringLiteral("--restore"));
    QStringList operands;
    // Once --json is removed the mode needs an exact shape, FILE --diff N M or FILE --restore N
    // OUT, with the option second, and --restore also refuses --json. Anything else with an
    // option, or more than one operand, is a usage error.
    if (diffAt >= 0 && restoreAt < 0 && rest.size() == 4 && diffAt == 1)
        operands = rest.mid(2);
    else if (restoreAt >= 0 && diffAt < 0 && rest.size() == 4 && restoreAt == 1 && !json)
        operands = rest.mid(2);
    else if (diffAt >= 0 || restoreAt >= 0 || rest.size() != 1) {
        session.err() << kUsage << Qt::endl;
        return CliExit::Usage;
    }
    const QString file = QFileInfo(rest.first()).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        session.err() << file << " does not exist." << Qt::endl;
        return CliExit::Refused;
    }
    std::optional<qint64> first, second;
    if (!operands.isEmpty()) {
        first = number(operands[0]);
        // A restore names one snapshot; second is set to 1 only so that the check below passes.
        second = diffAt >= 0 ? number(operands[1]) : std::optional<qint64>(1);
        if (!first || !second) {
            session.err() << "A snapshot is named by its number, as the list shows it." << Qt::endl
                          << kUsage << Qt::endl;
            return CliExit::Usage;
        }
    }

    AppContext &context = session.context();
    SiteHistory history(SiteSnapshots::databasePath(context.paths));
    const auto unreadable = [&] {
        session.err() << "The site history cannot be read: " << history.lastError() << Qt::endl;
        return CliExit::Refused;
    };
    if (!history.open(SiteHistory::Access::Read))
        return unreadable();
    const QString site = SiteSnapshots::siteOfFile(history, file);

    if (diffAt >= 0) {
        const auto a = programmingOf(session, history, site, file, *first);
        // The second snapshot is looked up only when the first was found, so at most one reason is
        // printed.
        const auto b = a ? programmingOf(session, history, site, file, *second) : std::nullopt;
        if (!a || !b)
            return CliExit::Refused;
        return printComparison(session.out(), *a, *b, json);
    }

    if (restoreAt >= 0) {
        const QString target = QFileInfo(operands[1]).absoluteFilePath();
        // A non-empty refusal stops the restore as a usage error before any snapshot is read or
        // anything is written.
        if (const QString refused = OwnFiles::refusal(context.paths, target, QStringLiteral("the output of a restore"));
            !refused.isEmpty()) {
            session.err() << refused << Qt::endl;
            return CliExit::Usage;
        }
        // Checked before the rebuild, so an unwritable target fails without doing the restore's
        // work.
        if (const QString unwritable = unwritableTarget(target); !unwritable.isEmpty()) {
            session.err() << "cannot write " << target << ": " << unwritable << Qt::endl;
            return CliExit::Refused;
        }
        SiteHistory::Snapshot meta;
        const auto bodies = programmingOf(session, history, site, file, *first, &meta);
        if (!bodies)
            return CliExit::Refused;
        // Rebuilt in a scratch copy, then written as Save As writes: the
        // target is the old file or the complete new one, never half of one.
        // The scratch copy is not made in the application folder, which may be
        // the running tool's.
        const QTemporaryDir scratchDir;
        if (!scratchDir.isValid()) {
            session.err() << "Snapshot " << *first
                          << " could not be restored: no scratch folder: " << scratchDir.errorString() << Qt::endl;
            return CliExit::Refused;
        }
        const QString scratch = scratchDir.filePath(QStringLiteral("restore.mdb"));
        QString error;
        int boards = 0;
        QStringList unused;
        // Besides writing the scratch file, the restore reports the board count and the unused
        // entries that are printed after a successful write.
        const bool restored =
            SiteSnapshots::restore(context, *bodies, meta.site, scratch, &error, &boards, nullptr, &unused);
        AtomicDatabaseWriter writer;
        // The writer runs only after a successful restore, and the scratch file is removed on
        // every path before either result is looked at.
        const bool written = restored && writer.write(scratch, target) == AtomicDatabaseWriter::Outcome::Written;
        QFile::remove(scratch);
        if (!restored) {
            session.err() << "Snapshot " << *first << " could not be restored: " << error << Qt::endl;
            return CliExit::Refused;
        }
        if (!written) {
            session.err() << "cannot write " << target << ": " << writer.lastError() << Qt::endl;
            return CliExit::OutputNotWritten;
        }
        session.out() << "Restored snapshot " << *first << " to " << target << Qt::endl;
        // Written whole; what its boards do not use is said, not dropped.
        if (!unused.isEmpty())
            session.out() << SiteSnapshots::beyondBoardsMessage(boards, unused)
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          << Qt::endl;
        return CliExit::Ok;
    }

    // A file whose site is unknown lists as empty rather than as an error.
    const std::optional<QList<SiteHistory::Snapshot>> listed =
        site.isEmpty() ? QList<SiteHistory::Snapshot>() : history.list(site);
    if (!listed)
        return unreadable();
    const QList<SiteHistory::Snapshot> &snapshots = *listed;
    if (json) {
        QJsonArray list;
        for (const SiteHistory::Snapshot &s : snapshots)
            list.append(toJson(s));
        session.out() << QJsonDocument(QJsonObject{{QStringLiteral("site"), site}, {QStringLiteral("snapshots"), list}})
                             .toJson(QJsonDocument::Indented);
        return CliExit::Ok;
    }
    if (snapshots.isEmpty()) {
        session.out() << file << " has no snapshots yet: each completed Send, Receive and Verify leaves one."
                      << Qt::endl;
        return CliExit::Ok;
    }
    printSnapshotTable(session.out(), snapshots);
    return CliExit::Ok;
}
