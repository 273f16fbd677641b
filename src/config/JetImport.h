#pragma once

#include "config/ValueCheck.h"
#include "platform/JetReader.h"

#include <QList>
#include <QString>

class Database;

// Brings a configuration kept as a Jet (Access) database, the format of the
// site files technicians have from years of work, into a database of our
// format: a copy of the template, whose tables take the Jet file's rows.
//
// Tables are matched by name without regard to letter case. Tables the
// controller's programming comes from must all be there; the clock catalogue
// and the revision are kept from the template when the file lacks them. Each
// table must have as many columns as ours. Tables that the tool reads by
// position are copied by position (as the import of our older formats does),
// but a column named as another of ours stands where that one should: the
// table is refused rather than copied out of order. The other tables are
// copied by column name. Jet Booleans become our yes/no values (1 and 0),
// numbers stay numbers and texts are taken as the reader decoded them.
//
// Only the configuration's tables are read. An empty cell where our column
// requires a value is kept empty (an empty text), so that the value check
// lists it and a send refuses it until it is corrected; only the board count,
// without which the configuration cannot open, takes our default in its place,
// and the result lists that. A table longer than the reader keeps is imported
// up to what it kept, and the result lists that too.
//
// Asks nothing and logs nothing: the result says what happened.
class JetImport {
public:
    enum class Outcome {
        Imported,
        NotJet,            // not a Jet 3 or Jet 4 file (also an Access 2007 one)
        PasswordProtected, // the file has a database password
        CutShort,          // the file ends inside a page, and what it lacks is needed
        Damaged,           // the reader could not read it whole
        NotAConfiguration, // a Jet file of another program, or tables of another shape
        Locked,            // another program holds the target locked
        Failed,            // the target could not be written
    };

    struct Result {
        Outcome outcome = Outcome::Failed;
        // What is missing or wrong, as the end of a sentence ("it lacks the
        // tables Clid and Event"); "" when imported.
        QString reason;
        // More for the error log: what the reader or the database said.
        QString detail;
        JetReader::Format format = JetReader::Format::NotJet;
        // When imported: what was not taken as the file holds it (a board
        // count without a value, rows beyond those the reader keeps), listed
        // with the values the controller cannot take.
        QList<ValueCheck::Problem> notes;
    };

    // Reads the Jet file and imports its tables into target, which holds the
    // template's tables. All or nothing: on any failure target is left as it was.
    static Result importFile(const QString &file, Database &target);
    // The same from tables already read.
    static Result importContents(const JetReader::Contents &contents, Database &target);

    // Whether a database's error says another connection holds it locked.
    static bool isLocked(const QString &error);
    // The message that refuses file: its name, then what is wrong.
    static QString refusal(const QString &file, const Result &result);
};
