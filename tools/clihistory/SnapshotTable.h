#pragma once

#include "CliCommand.h"
#include "compare/ProgrammingDiff.h"
#include "compare/history/SiteSnapshots.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTextStream>

// What linnet-cli prints of snapshots, of the local history and of the team
// store alike.

// The table of snapshots linnet-cli prints for the local history and for the
// team store: one line each, in columns. The store numbers its snapshots
// higher and names who as user@host, so its columns are set wider.
struct SnapshotColumns {
    int number = 5;
    int who = 10;
};

template <typename Snapshots>
void printSnapshotTable(QTextStream &out, const Snapshots &snapshots, SnapshotColumns widths = {})
{
    const auto line = [&](const QString &number, const QString &taken, const QString &direction,
                          const QString &revision, const QString &link, const QString &who, const QString &file) {
        out << QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                   .arg(number, -widths.number)
                   .arg(taken, -20)
                   .arg(direction, -9)
                   .arg(revision, -8)
                   .arg(link, -14)
                   .arg(who, -widths.who)
                   .arg(file)
            << Qt::endl;
    };
    line(QStringLiteral("#"), QStringLiteral("Date (UTC)"), QStringLiteral("Direction"), QStringLiteral("Revision"),
         QStringLiteral("Link"), QStringLiteral("Who"), QStringLiteral("File"));
    for (const auto &s : snapshots)
        line(QString::number(s.number), s.taken.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), s.direction,
             s.revision.isEmpty() ? QStringLiteral("-") : s.revision, s.link, s.who, s.file);
}

// The changes from programming first to second, as lines or as JSON; the exit
// status says whether there were any.
inline int printComparison(QTextStream &out, const QStringList &first, const QStringList &second, bool json)
{
    const QList<ProgrammingDiff::Difference> differences = SiteSnapshots::compare(first, second);
    if (json)
        out << QJsonDocument(ProgrammingDiff::toJson(differences)).toJson(QJsonDocument::Indented);
    else
        for (const QString &line : ProgrammingDiff::lines(differences))
            out << line << Qt::endl;
    return differences.isEmpty() ? CliExit::Ok : CliExit::Different;
}
