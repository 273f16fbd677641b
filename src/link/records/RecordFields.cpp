/*
 * Converts between stored column values and the characters of record bodies: flags as "1" or "0",
 * positions counted from 1, and numbers read either leniently (Val) or strictly (toNumber). The
 * numeric readers return a Parsed value carrying an error number instead of raising it, so the
 * message decoders can stop at the first bad field.
 */
#include "link/records/RecordFields.h"

#include "core/ErrorLog.h"

namespace RecordMessages {

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

} // namespace

// Characters of a body by 1-based position, as the message tables count them.
QString at(const QString &body, int position, int width)
{
    // A position past the end gives "", so flagsAt reads missing characters as false flags.
    if (position < 1 || position > body.size())
        return {};
    return body.mid(position - 1, width);
}

bool isTrue(const QVariant &value)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A number is true when non-zero ("0" is false, "2" true); a value that is not numeric falls
    // back to QVariant::toBool.
    return ok ? number != 0 : value.toBool();
}

// Flags from consecutive positions of a body: "1" is true, anything else false.
QVariantList flagsAt(const QString &body, int firstPosition, int count)
{
    QVariantList flags;
    for (int k = 0; k < count; ++k)
        flags << int(at(body, firstPosition + k) == kOne);
    return flags;
}

QVariantList invertedFlagsAt(const QString &body, int firstPosition, int count)
{
    QVariantList flags;
    for (int k = 0; k < count; ++k)
        flags << int(at(body, firstPosition + k) != kOne);
    return flags;
}

// A one-byte numeric field: Val of the text, refused outside 0-255.
Parsed<int> byteVal(const QString &text)
{
    // Blanks and letters read as 0 and are accepted; "300" or "-1" fail with the overflow number.
    const int value = Val(text);
    if (value < 0 || value > 255)
        return Parsed<int>::fail(ErrNo::Overflow);
    return Parsed<int>::ok(value);
}

QString flag(const QVariant &value)
{
    return isTrue(value) ? kOne : kZero;
}

QString invertedFlag(const QVariant &value)
{
    return isTrue(value) ? kZero : kOne;
}

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

int Val(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    // Only ASCII digits count, since isDigit also accepts other scripts' digits; reading stops at
    // the first other character, so " 12ab" gives 12 and "-" alone gives 0.
    for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 1'000'000'000)
            break;
    }
    return int(negative ? -value : value);
}

Parsed<int> toNumber(const QString &text)
{
    bool ok = false;
    // Stricter than Val: " 7 " and "+7" read as 7, but "7a" and "" fail with type mismatch.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return Parsed<int>::fail(ErrNo::TypeMismatch);
    return Parsed<int>::ok(value);
}

} // namespace RecordMessages
