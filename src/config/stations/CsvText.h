#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a stations CSV file as UTF-8 text, read as what they are. A
// spreadsheet saves the file in the encoding its user picked: UTF-8 (with or
// without a byte-order mark), UTF-16 (always with one), or the Western code
// page Windows-1252, which holds every character the controller can show (its
// Latin-1 subset included). A file that is not valid UTF-8 is that code page,
// unless some of its lines are valid UTF-8 beyond ASCII: then it mixes two
// encodings, and guessing either would change the other's letters, so it is
// refused.
namespace CsvText {
struct Decoded {
    QByteArray utf8;
    bool windows1252 = false; // the file was not UTF-8 and was read as Windows-1252
    QString problem;          // why the file cannot be read; utf8 is then empty
};

Decoded toUtf8(QByteArray bytes);
} // namespace CsvText
