/*
 * Runs the port check for check-port and prints its findings, either as text or, when --json is
 * the only argument, as one indented JSON object. A ConnectionCheck built over the session's link
 * does the probing. Whether the controller answered is taken from whether a revision came back,
 * and that alone sets the exit status.
 */
#include "CheckPortCommand.h"

#include "CliSession.h"
#include "link/check/ConnectionCheck.h"

#include <QJsonArray>
#include <QJsonDocument>

int CheckPortCommand::run(CliSession &session, const QStringList &args)
{
    const bool json = args == QStringList{QStringLiteral("--json")};
    if (!args.isEmpty() && !json) {
        session.err() << "usage: check-port [--json]" << Qt::endl;
        return CliExit::Usage;
    }
    if (json)
        session.setPromptsToStandardError(true);
    ConnectionCheck check(session.comm(), LinkSettings::of(session.context().state));
    const QList<ConnectionFinding> findings = check.run();
    const bool answered = check.controllerRevision().has_value();

    if (json) {
        QJsonArray list;
        for (const ConnectionFinding &f : findings)
            list.append(f.toJson());
        QJsonArray revisions;
        // Revision lines are listed only when the controller answered. Tabs become spaces and runs
        // of whitespace collapse, so "A\tB  C" becomes "A B C".
        if (answered) {
            for (QString line : check.revisions().lines())
                revisions.append(line.replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified());
        }
        const QJsonObject root{
            {QStringLiteral("device"), check.device()},
            {QStringLiteral("controllerAnswered"), answered},
            {QStringLiteral("revision"), answered ? QJsonValue(*check.controllerRevision()) : QJsonValue()},
            {QStringLiteral("revisions"), revisions},
            {QStringLiteral("findings"), list}};
        session.out() << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
        session.out().flush();
    } else {
        session.out() << ConnectionFinding::asText(findings);
        session.out().flush();
    }
    return answered ? CliExit::Ok : CliExit::NoController;
}
