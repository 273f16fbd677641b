#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One finding of the connection check: what was checked, how it stands, in
// plain words, and what the user can do about it.
struct ConnectionFinding {
    enum class Result { Ok, Warning, Problem };

    QString
        key; // stable name for scripts: "device", "access", "busy", "latency", "brltty", "modemmanager", "controller"
    QString checked; // what was checked, as shown ("Device", "Permission", ...)
    Result result = Result::Ok;
    QString text;   // the finding in plain words
    QString action; // what to do about it; "" when nothing needs doing

    bool operator==(const ConnectionFinding &) const = default;

    // "ok", "warning" or "problem".
    static QString resultName(Result result);
    // The findings as plain text, one block each ("[problem] Device: ...",
    // then "  What to do: ..."), for the Copy button and the command line.
    static QString asText(const QList<ConnectionFinding> &findings);
    // {"key", "check", "result", "text", "action"}.
    QJsonObject toJson() const;
};
