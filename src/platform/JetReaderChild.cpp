// The reading child of JetReader: libmdb and plain C++ only.
#include "platform/JetAnswer.h"

#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace JetReader {
namespace {
ColumnType columnType(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return ColumnType::YesNo;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return ColumnType::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return ColumnType::Real;
    case MDB_TEXT:
    case MDB_MEMO: return ColumnType::Text;
    default: return ColumnType::Other;
    }
}

void writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(1);
        done += std::size_t(n);
    }
}

[[noreturn]] void failInChild(int fd, Failure kind, const std::string &why)
{
    AnswerWriter w;
    w.raw(kAnswerMark);
    w.byte(kAnswerFailure);
    w.byte(uchar(kind));
    w.text(why);
    w.raw(kEndMark);
    writeAll(fd, w.bytes());
    _exit(0);
}

bool isWanted(const std::vector<std::string> &wanted, const char *name)
{
    if (wanted.empty())
        return true;
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const std::string &w) { return g_ascii_strcasecmp(w.c_str(), name) == 0; });
}

// Runs in the child process only: libmdb and plain C++, no Qt, and _exit at the
// end so that nothing of the parent (atexit handlers, buffered streams) runs twice.
} // namespace

[[noreturn]] void readInChild(const char *path, const Header &header, const std::vector<std::string> &wanted, int out,
                              int err)
{
    // libmdb writes its complaints on both streams; they are kept for the log,
    // and a command line's standard output stays its own.
    ::dup2(err, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(err);
    // The same reading whatever the user's environment says: texts as UTF-8,
    // numbers with a decimal point, no debugging options. A Jet 3 file in the
    // Western code page is read byte for byte and decoded by our own table,
    // which keeps the five bytes the code page leaves undefined.
    ::unsetenv("MDBICONV");
    ::unsetenv("MDBOPTS");
    if (header.format == Format::Jet3 && (header.codePage == kWesternCodePage || header.codePage == 0))
        ::setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    else
        ::unsetenv("MDB_JET3_CHARSET");
    std::setlocale(LC_ALL, "C");

    MdbHandle *mdb = mdb_open(path, MDB_NOFLAGS);
    if (!mdb)
        failInChild(out, Failure::Damaged, "libmdb cannot open it");
    mdb->boolean_false_value = "0";
    mdb->boolean_true_value = "1";
    // Every Jet file lists at least the engine's own tables: an empty
    // catalogue is one libmdb could not read.
    if (!mdb_read_catalog(mdb, MDB_TABLE) || mdb->num_catalog == 0)
        failInChild(out, Failure::Damaged, "its catalogue of tables cannot be read");

    AnswerWriter w;
    w.raw(kAnswerMark);
    w.byte(kAnswerTables);
    quint32 tables = 0;
    AnswerWriter t;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        const std::string name = entry->object_name;
        ++tables;
        t.text(name);
        // A table the caller does not use is not even opened: another
        // program's large or damaged table beside a configuration costs nothing.
        if (!isWanted(wanted, entry->object_name)) {
            t.byte(0);
            continue;
        }
        t.byte(1);
        MdbTableDef *table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table))
            failInChild(out, Failure::Damaged, "the table " + name + " cannot be read");
        const unsigned columns = table->num_cols;
        t.number(columns);
        std::vector<char *> values(columns);
        std::vector<int> lengths(columns);
        std::vector<uchar> types(columns);
        std::vector<MdbColumn *> cols(columns);
        for (unsigned c = 0; c < columns; ++c) {
            cols[c] = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            types[c] = uchar(columnType(cols[c]->col_type));
            t.text(cols[c]->name, std::strlen(cols[c]->name));
            // A text is taken as the file stores it (its place in the page
            // is known after each fetch); a memo, whose value may lie on
            // other pages, is left to libmdb's conversion.
            if (cols[c]->col_type == MDB_TEXT) {
                types[c] = kStoredText;
                t.byte(types[c]);
                continue;
            }
            t.byte(types[c]);
            values[c] = static_cast<char *>(g_malloc0(mdb->bind_size));
            mdb_bind_column(table, int(c + 1), values[c], &lengths[c]);
        }
        mdb_rewind_table(table);
        AnswerWriter rows;
        quint32 fetched = 0;
        quint32 kept = 0;
        while (mdb_fetch_row(table)) {
            ++fetched;
            if (kept == quint32(kKeptRows)) {
                // Beyond the rows kept the rest are only counted: no value
                // is converted any more.
                if (fetched == kept + 1)
                    for (MdbColumn *column : cols) {
                        column->bind_ptr = nullptr;
                        column->len_ptr = nullptr;
                    }
                continue;
            }
            ++kept;
            for (unsigned c = 0; c < columns; ++c) {
                if (types[c] == kStoredText) {
                    const int length = cols[c]->cur_value_len;
                    const int start = cols[c]->cur_value_start;
                    const bool inPage = length > 0 && start >= 0 && start + length <= int(sizeof mdb->pg_buf);
                    rows.byte(1);
                    rows.text(reinterpret_cast<const char *>(mdb->pg_buf) + (inPage ? start : 0),
                              inPage ? std::size_t(length) : 0);
                    continue;
                }
                // libmdb gives no value and an empty text alike; only a
                // number can be told to have none.
                const bool none = lengths[c] <= 0 && types[c] != uchar(ColumnType::Text);
                rows.byte(none ? 0 : 1);
                if (!none)
                    rows.text(values[c], std::size_t(std::max(lengths[c], 0)));
            }
            if (w.size() + t.size() + rows.size() > std::size_t(kLargestAnswer))
                failInChild(out, Failure::TooLarge,
                            "the table " + name + " holds more than any configuration (over " +
                                std::to_string(kLargestAnswer >> 20) + " MB)");
        }
        if (fetched < table->num_rows)
            failInChild(out, Failure::Damaged,
                        "the table " + name + " holds " + std::to_string(table->num_rows) +
                            (table->num_rows == 1 ? " row" : " rows") + ", of which only " + std::to_string(fetched) +
                            " can be read");
        t.number(kept);
        t.number(fetched);
        t.raw(rows.bytes());
        for (char *v : values)
            g_free(v);
        mdb_free_tabledef(table);
    }
    w.byte(header.format == Format::Jet3 ? 3 : 4);
    w.number(tables);
    w.raw(t.bytes());
    w.raw(kEndMark);
    mdb_close(mdb);
    writeAll(out, w.bytes());
    _exit(0);
}
} // namespace JetReader
