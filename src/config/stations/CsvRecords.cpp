#include "config/stations/CsvRecords.h"

#include <csv.h>

using namespace Qt::StringLiterals;

namespace CsvRecords {
namespace {
// What libcsv's callbacks fill while the file is fed to it byte by byte, so
// that every record knows the line it starts on even when a quoted text
// before it spans several lines.
struct ParseState {
    QList<Record> records;
    QList<QByteArray> fields;
    int line = 1;  // line of the byte being fed
    int start = 0; // line where the current record began; 0 between records
};

void onField(void *bytes, size_t length, void *data)
{
    auto &state = *static_cast<ParseState *>(data);
    state.fields.append(QByteArray(static_cast<const char *>(bytes), static_cast<qsizetype>(length)));
}

void onRecord(int, void *data)
{
    auto &state = *static_cast<ParseState *>(data);
    state.records.append({state.start ? state.start : state.line, std::move(state.fields)});
    state.fields.clear();
    state.start = 0;
}

// With tabs as separators a tab is no blank around a value.
int isBlank(unsigned char c)
{
    return c == ' ';
}
} // namespace

Parsed parse(QByteArrayView bytes, char separator)
{
    Parsed result;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        result.problem = u"the file cannot be read: out of memory"_s;
        return result;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    if (separator == '\t')
        csv_set_space_func(&parser, isBlank);
    ParseState state;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes.at(i);
        // libcsv skips blank lines and blanks before a record without a callback.
        if (!state.start && byte != '\r' && byte != '\n' && byte != ' ' && byte != '\t')
            state.start = state.line;
        if (csv_parse(&parser, &byte, 1, onField, onRecord, &state) != 1) {
            result.problem = u"line %1: a quotation mark is out of place"_s.arg(state.line);
            csv_free(&parser);
            return result;
        }
        if (byte == '\n' || (byte == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n')))
            ++state.line;
    }
    if (csv_fini(&parser, onField, onRecord, &state) != 0)
        result.problem = u"line %1: a quoted text is not closed"_s.arg(state.start ? state.start : state.line);
    csv_free(&parser);
    result.records = std::move(state.records);
    return result;
}

QByteArray quoted(const QByteArray &field)
{
    const size_t size = csv_write(nullptr, 0, field.constData(), static_cast<size_t>(field.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    csv_write(out.data(), size, field.constData(), static_cast<size_t>(field.size()));
    return out;
}
} // namespace CsvRecords
