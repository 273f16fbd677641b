#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The fields every record body is made of: yes/no flags, numbers and texts as
// the controller writes them, and a decoded value that carries the error
// number a bad field raises. The bodies of each record type
// (RecordMessages.h) are built from these.
namespace RecordMessages {

// A decoded value, or the run-time error number that converting the message
// into the columns would raise (13 type mismatch, 6 overflow...).
template <typename T> struct Parsed {
    std::optional<T> value;
    int error = 0;

    static Parsed ok(T v) { return {std::move(v), 0}; }
    static Parsed fail(int number) { return {std::nullopt, number}; }
    explicit operator bool() const { return value.has_value(); }
    const T &operator*() const { return *value; }
    const T *operator->() const { return &*value; }
};

// "1" for a true yes/no value, "0" otherwise; the inverted form the reverse.
QString flag(const QVariant &value);
QString invertedFlag(const QVariant &value);
// A stored value as it is concatenated into a body (Null is "").
QString text(const QVariant &value);
// The numeric value of the leading digits of a text (blanks and a sign
// allowed before them; 0 when there are none).
int Val(const QString &text);
// A text assigned to a numeric column: digits with optional blanks and sign,
// else error 13 (type mismatch).
Parsed<int> toNumber(const QString &text);

// Characters of a body by 1-based position, as the message tables count them.
QString at(const QString &body, int position, int width = 1);
// A stored yes/no value: true when non-zero (Null is false).
bool isTrue(const QVariant &value);
// Flags from consecutive positions of a body: "1" is true, anything else
// false; inverted, the reverse.
QVariantList flagsAt(const QString &body, int firstPosition, int count);
QVariantList invertedFlagsAt(const QString &body, int firstPosition, int count);
// A one-byte numeric field: Val of the text, refused outside 0-255 (error 6).
Parsed<int> byteVal(const QString &text);

} // namespace RecordMessages
