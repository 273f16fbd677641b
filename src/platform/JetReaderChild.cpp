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

[[noreturn]] void failInChild(int fd, const std::string &why)
{
    AnswerWriter w;
    w.raw(kAnswerMark);
    w.byte(kAnswerFailure);
    w.text(why);
    w.raw(kEndMark);
    writeAll(fd, w.bytes());
    _exit(0);
}

// Runs in the child process only: libmdb and plain C++, no Qt, and _exit at the
// end so that nothing of the parent (atexit handlers, buffered streams) runs twice.
} // namespace

[[noreturn]] void readInChild(const char *path, const Header &header, int out, int err)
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
        failInChild(out, "libmdb cannot open it");
    mdb->boolean_false_value = "0";
    mdb->boolean_true_value = "1";
    // Every Jet file lists at least the engine's own tables: an empty
    // catalogue is one libmdb could not read.
    if (!mdb_read_catalog(mdb, MDB_TABLE) || mdb->num_catalog == 0)
        failInChild(out, "its catalogue of tables cannot be read");

    AnswerWriter w;
    w.raw(kAnswerMark);
    w.byte(kAnswerTables);
    std::string body;
    quint32 tables = 0;
    AnswerWriter t;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        const std::string name = entry->object_name;
        MdbTableDef *table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table))
            failInChild(out, "the table " + name + " cannot be read");
        ++tables;
        t.text(name);
        const unsigned columns = table->num_cols;
        t.number(columns);
        std::vector<char *> values(columns);
        std::vector<int> lengths(columns);
        std::vector<ColumnType> types(columns);
        for (unsigned c = 0; c < columns; ++c) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            types[c] = columnType(column->col_type);
            t.text(column->name, std::strlen(column->name));
            t.byte(uchar(types[c]));
            values[c] = static_cast<char *>(g_malloc0(mdb->bind_size));
            mdb_bind_column(table, int(c + 1), values[c], &lengths[c]);
        }
        mdb_rewind_table(table);
        AnswerWriter rows;
        quint32 fetched = 0;
        while (mdb_fetch_row(table)) {
            ++fetched;
            for (unsigned c = 0; c < columns; ++c) {
                // libmdb gives no value and an empty text alike; only a
                // number can be told to have none.
                const bool none = lengths[c] <= 0 && types[c] != ColumnType::Text;
                rows.byte(none ? 0 : 1);
                if (!none)
                    rows.text(values[c], std::size_t(std::max(lengths[c], 0)));
            }
            if (w.size() + t.size() + rows.size() > kLargestAnswer)
                failInChild(out, "the table " + name + " is larger than any configuration");
        }
        if (fetched < table->num_rows)
            failInChild(out, "the table " + name + " holds " + std::to_string(table->num_rows) +
                                 (table->num_rows == 1 ? " row" : " rows") + ", of which only " +
                                 std::to_string(fetched) + " can be read");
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
