/*
 * Names the three results and renders findings as indented text for the Copy button and the
 * command line, and each finding as a JSON object under fixed keys.
 */
#include "link/check/ConnectionFinding.h"

QString ConnectionFinding::resultName(Result result)
{
    switch (result) {
    case Result::Ok: return QStringLiteral("ok");
    case Result::Warning: return QStringLiteral("warning");
    case Result::Problem: return QStringLiteral("problem");
    }
    // Reached only for a value outside the three enumerators, which gets an empty name.
    return {};
}

QString ConnectionFinding::asText(const QList<ConnectionFinding> &findings)
{
    QString text;
    for (const ConnectionFinding &f : findings) {
        text += QStringLiteral("[%1] %2: %3\n").arg(resultName(f.result), f.checked, f.text);
        // Every further line of a multi-line action is indented by four spaces, so it stays under
        // its "What to do:" line.
        if (!f.action.isEmpty())
            text += QStringLiteral("  What to do: ") +
                    QString(f.action).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) + QLatin1Char('\n');
    }
    return text;
}

QJsonObject ConnectionFinding::toJson() const
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("check"), checked},
            {QStringLiteral("result"), resultName(result)},
            {QStringLiteral("text"), text},
            {QStringLiteral("action"), action}};
}
