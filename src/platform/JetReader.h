#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

// Jet (Access) database files (.mdb) read through mdbtools' libmdb: what the
// first page says (format, code page, password), and every user table with its
// rows. Nothing here writes the file.
//
// libmdb trusts the file it reads: a damaged one can make it crash or read for
// ever. So the tables are read in a child process, which sends them back
// through a pipe; a child that dies, outlives the time limit or reports a
// failure leaves this process unharmed and the file reported as damaged.
namespace JetReader {

enum class Format {
    NotJet, // no Jet header
    Jet3,   // Access 97 (pages of 2048 bytes, texts in the file's code page)
    Jet4,   // Access 2000 to 2003 (pages of 4096 bytes, texts in UCS-2)
    Ace,    // Access 2007 and later (.accdb), which the Jet readers here do not take
};

struct Header {
    Format format = Format::NotJet;
    int pageSize = 0; // 2048 or 4096 for a Jet file
    int codePage = 0; // of the texts of a Jet 3 file (1252: Western European)
    qint64 size = 0;  // of the whole file, in bytes
    bool passwordProtected = false;
};

// The header of the file at path, from its first page alone; NotJet also when
// the file cannot be read.
Header readHeader(const QString &path);

enum class ColumnType {
    YesNo,   // a Jet Boolean: the value is a bool
    Integer, // byte, integer, long integer: a qint64
    Real,    // single, double, currency, decimal: a double
    Text,    // text and memo: a QString
    Other,   // date/time, binary, OLE, replication id: libmdb's text for it
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Other;
};

struct Table {
    QString name;
    QList<Column> columns;    // in the table's physical order
    QList<QVariantList> rows; // in the file's order; a number without a value is a null QVariant
};

struct Contents {
    Format format = Format::NotJet;
    QList<Table> tables; // the user tables in catalogue order, without the engine's system tables
};

struct Result {
    std::optional<Contents> contents;
    // Why the file could not be read, as the end of a sentence ("the table
    // Event cannot be read"); "" when contents holds the file's tables.
    QString failure;
    // What libmdb reported while reading, for the error log.
    QString detail;
};

constexpr std::chrono::milliseconds kReadLimit{15000};

// Reads every user table of the Jet file at path with all its rows. A file
// whose header is not Jet 3 or Jet 4, or whose size is not a whole number of
// pages, is refused before libmdb sees it.
Result read(const QString &path, std::chrono::milliseconds limit = kReadLimit);

} // namespace JetReader
