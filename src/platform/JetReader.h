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
    // The header names the Jet engine, but its version byte is one Jet never
    // writes, or names Jet 3 in a file laid out as Jet 4: the header is damaged.
    BadVersion,
};

struct Header {
    Format format = Format::NotJet;
    int pageSize = 0; // 2048 or 4096 for a Jet file
    int codePage = 0; // of the texts of a Jet 3 file (1252: Western European)
    qint64 size = 0;  // of the whole file, in bytes
    bool passwordProtected = false;
    int version = -1; // the version byte of the header; -1 when the file has none
};

// The header of the file at path, from its first page alone; NotJet also when
// the file cannot be read.
Header readHeader(const QString &path);
// What is wrong with the version byte of a header whose format is BadVersion.
QString versionProblem(const Header &header);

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

// A table keeps at most this many rows: a configuration's largest table holds
// 256, and a table of millions is counted rather than held in memory.
constexpr int kKeptRows = 10000;

struct Table {
    QString name;
    // false for a table that was not asked for: only its name is known.
    bool read = true;
    QList<Column> columns;    // in the table's physical order
    QList<QVariantList> rows; // in the file's order, the first kKeptRows; a number without a value is a null QVariant
    qint64 rowCount = 0;      // every row the file holds, also those beyond rows
};

struct Contents {
    Format format = Format::NotJet;
    QList<Table> tables; // the user tables in catalogue order, without the engine's system tables
};

// What kept the file from being read.
enum class Failure {
    None,
    NotJet,   // the header is not that of a Jet 3 or Jet 4 file
    CutShort, // the file ends inside a page, and what it lacks is needed
    Damaged,  // its structure cannot be read (also a reader that crashed or never finished)
    TooLarge, // a table asked for holds more than any configuration could
    System,   // no pipe or process to read it with
};

struct Result {
    std::optional<Contents> contents;
    Failure kind = Failure::None;
    // Why the file could not be read, as the end of a sentence ("the table
    // Event cannot be read"); "" when contents holds the file's tables.
    QString failure;
    // What libmdb reported while reading, for the error log.
    QString detail;
};

constexpr std::chrono::milliseconds kReadLimit{15000};
// The largest answer the reading child may send: its tables are held in memory.
constexpr qint64 kLargestAnswer = 64 << 20;

// Reads the user tables of the Jet file at path: those named in tables
// (matched without regard to the case of ASCII letters), or every one when
// tables is empty. The others are listed by name only, so that a large table
// another program keeps beside a configuration is never read. A file whose
// header is not Jet 3 or Jet 4 is refused before libmdb sees it.
Result read(const QString &path, const QStringList &tables = {}, std::chrono::milliseconds limit = kReadLimit);

} // namespace JetReader
