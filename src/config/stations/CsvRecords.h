#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The records of a CSV text (RFC 4180) read through libcsv, each with the line
// of the file it starts on, and a field written as RFC 4180 asks. The stations'
// export and import use them.
namespace CsvRecords {

// One CSV record and the line of the file it starts on.
struct Record {
    int line = 0;
    QList<QByteArray> fields;
};

// The records of a whole text, or where it stops being well-formed.
struct Parsed {
    QList<Record> records;
    QString problem; // the first place the text is not well-formed CSV
};

// The records of bytes whose fields are separated by separator (a comma, a
// semicolon or a tab; blanks around a value are dropped, tabs only when they
// do not separate).
Parsed parse(QByteArrayView bytes, char separator);

// field quoted as RFC 4180 asks: in quotation marks, each one inside doubled.
QByteArray quoted(const QByteArray &field);
} // namespace CsvRecords
