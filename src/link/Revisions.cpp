/*
 * Turns the controller's revision reply into display lines, with fixed texts for a controller that
 * does not answer or does not answer the request. ControllerRevision takes its revision from the
 * second CPU line, so it relies on revisionText's format. SendWarningText builds the warning shown
 * before a send.
 */
#include "link/Revisions.h"

#include "link/LinkResults.h"

#include <QStringList>

namespace {
const QChar kTab(9);

// Characters pos..pos+len-1 (1-based) of the body, as far as it has them.
QString mid(const char *body, std::size_t size, std::size_t pos, std::size_t len)
{
    // Positions are 1-based and clipped: for a 13-character body, pos 12 len 2 gives 2 characters,
    // pos 13 len 2 gives 1, pos 14 gives "".
    if (pos > size)
        return {};
    const std::size_t available = std::min(len, size - pos + 1);
    return QString::fromLatin1(body + pos - 1, qsizetype(available));
}
} // namespace

QString Revisions::revisionText(const QString &major, const QString &minor)
{
    // "02" and "05" give "Rev 2.05"; "12" and "05" give "Rev 12.05".
    const QString shownMajor = major.startsWith(QLatin1Char('0')) ? major.mid(1, 1) : major;
    return QStringLiteral("Rev ") + shownMajor + QLatin1Char('.') + minor;
}

Revisions Revisions::fromReply(const char *body, std::size_t size)
{
    Revisions r;
    // Body characters 2–5 hold the second CPU, 6–9 the main CPU, 10–13 the third (left out when
    // "0000"), 14 the first card's type and 15 the clock card.
    r.SecondCpuText =
        QStringLiteral("Second CPU: ") + kTab + revisionText(mid(body, size, 2, 2), mid(body, size, 4, 2));
    r.MainCpuText = QStringLiteral("Main CPU: ") + kTab + revisionText(mid(body, size, 6, 2), mid(body, size, 8, 2));
    if (mid(body, size, 10, 4) != QLatin1String("0000"))
        r.ThirdCpuText =
            QStringLiteral("Third CPU: ") + kTab + revisionText(mid(body, size, 10, 2), mid(body, size, 12, 2));
    const QString card = mid(body, size, 14, 1);
    if (card == QLatin1String("1") || card == QLatin1String("2"))
        r.FirstOptionText = QStringLiteral("First Option Card: ") + kTab + QStringLiteral("Type ") + card;
    if (mid(body, size, 15, 1) == QLatin1String("1"))
        r.SecondOptionText = QStringLiteral("Second Option Card: ") + kTab + QStringLiteral("Type CLOCK");
    return r;
}

Revisions Revisions::notCommunicating()
{
    Revisions r;
    r.MainCpuText = QStringLiteral("Main CPU: ") + kTab + QStringLiteral("Unknown");
    r.SecondCpuText = QStringLiteral("Second CPU: ") + kTab + QStringLiteral("Unknown");
    r.ThirdCpuText = QStringLiteral("Third CPU: ") + kTab + QStringLiteral("Unknown");
    r.LinkStatusText = QStringLiteral("** Not Communicating **");
    return r;
}

Revisions Revisions::preRelease()
{
    Revisions r;
    r.MainCpuText = QStringLiteral("Main CPU: ") + kTab + QStringLiteral("Pre 2.00");
    r.SecondCpuText = QStringLiteral("Second CPU: ") + kTab + QStringLiteral("Pre 2.00");
    return r;
}

QStringList Revisions::lines() const
{
    QStringList out;
    for (const QString *line :
         {&MainCpuText, &SecondCpuText, &ThirdCpuText, &LinkStatusText, &FirstOptionText, &SecondOptionText})
        if (!line->isEmpty())
            out << *line;
    return out;
}

std::optional<QString> ControllerRevision(const SendResult &request, const Revisions &revs)
{
    // The last five characters of "Rev 2.05" are " 2.05", trimmed to "2.05". After five NAKs,
    // "00.00" becomes "0.00".
    if (request.noResponse)
        return std::nullopt;
    QString rev = request.nakLimit ? QStringLiteral("00.00") : revs.SecondCpuText.right(5).trimmed();
    if (rev.startsWith(QLatin1Char('0')))
        rev.remove(0, 1);
    return rev;
}

QString SendWarningText(const QString &modelName)
{
    // The empty strings become blank lines once the parts are joined with CR LF.
    return QStringList{modelName + QStringLiteral(" System may not support all programmed features."),
                       QString(),
                       QStringLiteral("Upgrade the ") + modelName +
                           QStringLiteral(" System Software to prevent receiving"),
                       QStringLiteral("this message in the future."),
                       QString(),
                       QStringLiteral("Continue? "),
                       QString()}
        .join(QStringLiteral("\r\n"));
}
