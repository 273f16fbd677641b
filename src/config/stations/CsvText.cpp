/*
 * Turns the bytes of a CSV file into UTF-8 before parsing. A UTF-16 byte-order mark decides the
 * encoding outright. Otherwise the bytes, without any UTF-8 mark, are kept when they are valid
 * UTF-8. Text that is invalid as UTF-8 is read as Windows-1252, unless some line holds valid UTF-8
 * beyond ASCII; the file then mixes two encodings and is refused.
 */
#include "config/stations/CsvText.h"

#include "platform/Windows1252.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";
constexpr QByteArrayView kUtf16LeMark = "\xFF\xFE";
constexpr QByteArrayView kUtf16BeMark = "\xFE\xFF";

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString.
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    // Only the error flag matters; the decoded text is thrown away.
    return !utf8.hasError();
}

bool beyondAscii(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

std::optional<QString> fromUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder utf16(encoding, QStringDecoder::Flag::Stateless);
    const QString text = utf16.decode(bytes);
    return utf16.hasError() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

namespace CsvText {
Decoded toUtf8(QByteArray bytes)
{
    Decoded result;
    for (const auto &[mark, encoding] :
         {std::pair{kUtf16LeMark, QStringDecoder::Utf16LE}, std::pair{kUtf16BeMark, QStringDecoder::Utf16BE}}) {
        if (!bytes.startsWith(mark))
            continue;
        if (const auto text = fromUtf16(QByteArrayView(bytes).sliced(mark.size()), encoding))
            result.utf8 = text->toUtf8();
        else
            result.problem = u"the file begins as UTF-16 text but is not UTF-16 throughout; save it again as UTF-8"_s;
        // A file with a UTF-16 mark is never tried as UTF-8 or Windows-1252.
        return result;
    }
    if (bytes.startsWith(kUtf8Mark))
        bytes.remove(0, kUtf8Mark.size());
    if (isUtf8(bytes)) {
        result.utf8 = std::move(bytes);
        return result;
    }
    // Line by line, so that the message can name a line of each encoding.
    int line = 0;
    int firstOther = 0;
    int firstUtf8 = 0;
    // '\n' cannot occur inside a UTF-8 sequence, so each line can be judged alone; pure ASCII
    // lines count for neither encoding.
    for (const QByteArray &text : bytes.split('\n')) {
        ++line;
        if (!isUtf8(text))
            firstOther = firstOther ? firstOther : line;
        else if (beyondAscii(text))
            firstUtf8 = firstUtf8 ? firstUtf8 : line;
    }
    if (firstUtf8) {
        result.problem = u"line %1: the text is not UTF-8, but line %2 is: the file mixes two encodings; save it "
                         u"again as UTF-8"_s.arg(firstOther)
                             .arg(firstUtf8);
        return result;
    }
    // No line holds UTF-8 beyond ASCII, so the whole text is read as Windows-1252; the windows1252
    // flag tells the caller so.
    result.utf8 = Windows1252::decode(bytes).toUtf8();
    result.windows1252 = true;
    return result;
}
} // namespace CsvText
