#include "config/stations/SpreadsheetRetyping.h"

#include "platform/Windows1252.h"

#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
bool isNumber(const QString &text)
{
    static const QRegularExpression number(u"^[+-]?[0-9]+([.,][0-9]+)?$"_s);
    return number.match(text).hasMatch();
}

bool isExponentForm(const QString &text)
{
    static const QRegularExpression exponent(u"^[+-]?[0-9]+([.,][0-9]+)?[eE][+-]?[0-9]+$"_s);
    return exponent.match(text).hasMatch();
}

// The error values spreadsheets write for a formula they cannot compute.
bool isFormulaError(const QString &text)
{
    static const QRegularExpression error(u"^(#[A-Z0-9/]+[!?]|#N/A|Err:[0-9]+)$"_s);
    return error.match(text).hasMatch();
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A text a spreadsheet reads as a number, and the values it may read it as:
// with a point or a comma as the decimal mark (the locale decides), each as a
// plain decimal ("-1234.5"), so that two forms of one value compare equal.
struct Amount {
    QStringList values;
    bool percent = false;
    bool money = false;
    bool parentheses = false; // "(5)": an accountant's negative amount
};

// The value of digits with the decimal point shift places further left, as
// a plain decimal without leading or trailing zeros.
QString plainDecimal(bool negative, const QString &integer, const QString &fraction, int shift)
{
    QString digits = integer + fraction;
    qsizetype point = integer.size() - shift;
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    QString whole = digits.left(point);
    QString part = digits.mid(point);
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (part.endsWith(u'0'))
        part.chop(1);
    QString value = whole.isEmpty() ? u"0"_s : whole;
    if (!part.isEmpty())
        value += u'.' + part;
    return negative && value != u"0"_s ? u'-' + value : value;
}

// body read with mark as the decimal mark: digits, at most one mark, and in
// the whole part groups of three digits after the first, separated by one of
// the grouping characters of the locales that use that mark.
std::optional<QString> readWith(QStringView body, QChar mark, bool negative, int shift)
{
    const qsizetype markAt = body.indexOf(mark);
    if (markAt >= 0 && body.indexOf(mark, markAt + 1) >= 0)
        return std::nullopt;
    const QStringView whole = markAt < 0 ? body : body.left(markAt);
    const QStringView fraction = markAt < 0 ? QStringView() : body.mid(markAt + 1);
    if (!allDigits(fraction) || (markAt >= 0 && fraction.isEmpty()) || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    const QString groupMarks = mark == u'.' ? u",'\u00A0\u202F "_s : u".'\u00A0\u202F "_s;
    QString digits;
    QChar groupMark;
    qsizetype run = 0; // digits since the start or the last grouping mark
    for (const QChar c : whole) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
            ++run;
            continue;
        }
        // The first group holds one to three digits, every later one three.
        if (!groupMarks.contains(c) || (!groupMark.isNull() && c != groupMark) ||
            (groupMark.isNull() ? run < 1 || run > 3 : run != 3))
            return std::nullopt;
        groupMark = c;
        run = 0;
    }
    if (!groupMark.isNull() && run != 3)
        return std::nullopt;
    return plainDecimal(negative, digits, fraction.toString(), shift);
}

std::optional<Amount> amountOf(const QString &text)
{
    static const std::array<QString, 7> kCurrencies = {u"$"_s,   u"\u20AC"_s, u"\u00A3"_s, u"\u00A5"_s,
                                                       u"EUR"_s, u"USD"_s,    u"GBP"_s};
    Amount amount;
    QString t = text.trimmed();
    bool negative = false;
    if (t.size() > 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        amount.parentheses = negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    bool signs = true; // no sign twice
    const auto takeSign = [&] {
        if (t.startsWith(u'-') || t.startsWith(u'\u2212') || t.startsWith(u'+')) {
            signs = signs && !negative;
            negative = negative || t.at(0) != u'+';
            t = t.mid(1).trimmed();
        }
    };
    const auto takeCurrency = [&] {
        for (const QString &currency : kCurrencies) {
            if (t.startsWith(currency))
                t = t.mid(currency.size()).trimmed();
            else if (t.endsWith(currency))
                t = t.chopped(currency.size()).trimmed();
            else
                continue;
            amount.money = true;
            return;
        }
    };
    takeSign();
    takeCurrency();
    takeSign();
    if (t.endsWith(u'%')) {
        amount.percent = true;
        t = t.chopped(1).trimmed();
    }
    if (!signs || t.isEmpty())
        return std::nullopt;
    for (const QChar mark : {u'.', u','})
        if (const auto value = readWith(t, mark, negative, amount.percent ? 2 : 0);
            value && !amount.values.contains(*value))
            amount.values << *value;
    if (amount.values.isEmpty())
        return std::nullopt;
    return amount;
}

QString sameAmount(const QString &from, const QString &to)
{
    const auto a = amountOf(from);
    const auto b = amountOf(to);
    if (!a || !b ||
        std::none_of(a->values.begin(), a->values.end(), [&](const QString &v) { return b->values.contains(v); }))
        return {};
    if (a->percent || b->percent)
        return u"the same percentage written differently, as when a spreadsheet reads the text as a percentage"_s;
    if (a->money || b->money)
        return u"the same amount written differently, as when a spreadsheet reads the text as money"_s;
    if (a->parentheses && !b->parentheses)
        return u"the number in parentheses became negative, as when a spreadsheet reads the text as an amount"_s;
    return u"the same number written differently, as when a spreadsheet reads the text as a number"_s;
}

// The day, month and year of a text a spreadsheet reads as a date: two or
// three numbers or an English month name, separated by "/", "-", "." or
// blanks; nothing for any other text. A plain number is no date.
std::optional<QList<int>> dateParts(const QString &text)
{
    static const QRegularExpression separators(u"[/.\\-,\\s]+"_s);
    static const QStringList kMonths = {u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s,
                                        u"jul"_s, u"aug"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    QList<int> numbers;
    for (const QString &part : parts) {
        if (allDigits(part) && part.size() <= 4) {
            numbers << part.toInt();
            continue;
        }
        const qsizetype month = kMonths.indexOf(part.left(3).toLower());
        if (month < 0 || part.size() < 3 ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isLetter(); }))
            return std::nullopt;
        numbers << static_cast<int>(month) + 1;
    }
    return numbers;
}

// The day and month of a date's parts (their order is the locale's), and
// its year: the part beyond 31 or written with four digits, else the third.
struct DayMonth {
    std::array<int, 2> pair{};
    std::optional<int> year;
};

std::optional<DayMonth> dayMonth(const QList<int> &parts, const QString &text)
{
    QList<int> rest = parts;
    DayMonth result;
    if (parts.size() == 3) {
        static const QRegularExpression yearFirst(u"^\\s*[0-9]{4}\\b"_s);
        qsizetype at = yearFirst.match(text).hasMatch() ? 0 : 2;
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (parts.at(i) > 31)
                at = i;
        result.year = rest.takeAt(at) % 100;
    }
    if (rest.at(0) < 1 || rest.at(1) < 1 || rest.at(0) > 31 || rest.at(1) > 31 || (rest.at(0) > 12 && rest.at(1) > 12))
        return std::nullopt;
    result.pair = {std::min(rest.at(0), rest.at(1)), std::max(rest.at(0), rest.at(1))};
    return result;
}

bool sameDate(const QString &from, const QString &to)
{
    // A date is written with a separator of its own or a month's name; "1 2" stays text.
    static const QRegularExpression dateLike(u"[/.\\-]|[A-Za-z]{3}"_s);
    if (!from.contains(dateLike) || isNumber(to))
        return false;
    const auto f = dateParts(from);
    const auto t = dateParts(to);
    if (!f || !t)
        return false;
    const auto a = dayMonth(*f, from);
    const auto b = dayMonth(*t, to);
    return a && b && a->pair == b->pair && (!a->year || a->year == b->year);
}

// Seconds since midnight of a time of day written "12:30", "12:30:00" or
// "12:30:00 PM".
std::optional<int> secondsOf(const QString &text)
{
    static const QRegularExpression time(
        u"^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?(?:\\s*([AaPp])\\.?\\s*[Mm]\\.?)?$"_s);
    const QRegularExpressionMatch m = time.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (minutes > 59 || seconds > 59 || hours > (half.isEmpty() ? 23 : 12))
        return std::nullopt;
    if (!half.isEmpty())
        hours = hours % 12 + (half == u"P"_s ? 12 : 0);
    return (hours * 60 + minutes) * 60 + seconds;
}

bool sameTime(const QString &from, const QString &to)
{
    const auto a = secondsOf(from);
    return a && a == secondsOf(to);
}
} // namespace

QString misreadUtf8(const QString &text)
{
    QByteArray bytes;
    bool beyondAscii = false;
    for (const QChar c : text) {
        // Read as Latin-1, the bytes 0x80-0x9F become the control characters of their value.
        const std::optional<char> byte = c.unicode() >= 0x80 && c.unicode() <= 0x9F
                                             ? std::optional<char>(static_cast<char>(c.unicode()))
                                             : Windows1252::byteOf(c);
        if (!byte)
            return {};
        beyondAscii = beyondAscii || static_cast<unsigned char>(*byte) >= 0x80;
        bytes += *byte;
    }
    if (!beyondAscii)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString meant = utf8.decode(bytes);
    return utf8.hasError() ? QString() : meant;
}

QString spreadsheetRetyping(const QString &from, const QString &to)
{
    if (from.startsWith(u'0') && isNumber(to)) {
        qsizetype zeros = 0;
        while (zeros < from.size() && from.at(zeros) == u'0')
            ++zeros;
        const QString rest = zeros == from.size() ? u"0"_s : from.mid(zeros);
        if (rest == to)
            return u"the leading zeros are gone, as when a spreadsheet reads the text as a number"_s;
    }
    if (from.startsWith(u'=') || isFormulaError(to))
        return u"this looks like the result of a formula a spreadsheet computed"_s;
    if (isExponentForm(to) || (isExponentForm(from) && isNumber(to)))
        return u"this looks like a number a spreadsheet rewrote in or from exponent form"_s;
    if (const QString amount = sameAmount(from, to); !amount.isEmpty())
        return amount;
    if (sameTime(from, to))
        return u"the same time written differently, as when a spreadsheet reads the text as a time"_s;
    if (sameDate(from, to))
        return u"the same date written differently, as when a spreadsheet reads the text as a date"_s;
    if (const QString meant = misreadUtf8(to); !meant.isEmpty())
        return u"\"%1\" is \"%2\" read in the wrong encoding, as when a spreadsheet opens a UTF-8 file as "
               u"Windows-1252 or Latin-1"_s.arg(to, meant);
    return {};
}
