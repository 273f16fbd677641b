#pragma once

#include "config/stations/ClidTable.h"
#include "config/stations/CsvRecords.h"
#include "config/stations/StationConflicts.h"

#include <QList>
#include <QString>
#include <QStringList>

// One value an import would change, in the words of the programming windows.
struct StationChange {
    int station = 0;
    int line = 0;  // the line of the file that gives the new value
    QString field; // "arch number" or "caller ID"
    QString from;  // the value now held, without its padding
    QString to;    // the value of the file
    // Empty, or why the new value looks like a spreadsheet's doing rather than
    // the user's: such a change is applied only when the user accepts it.
    QString flag;
    // Empty, or why the import deletes this arch number: it conflicts with a
    // number the file gives another station (see StationConflict).
    QString cleared;

    // Station 5: arch number "0035" → "35"
    QString text() const;
};

// A number the file gives a station that conflicts, by the stations editor's
// rule, with numbers the configuration holds and the file leaves as they are.
// As in the editor, the user chooses: save the file's number and delete the
// conflicting ones, or import nothing.
struct StationConflict {
    int station = 0;
    int line = 0;           // the line of the file that gives the number
    QString archnum;        // the file's number
    ConflictList conflicts; // the stations whose numbers it conflicts with (numbers without padding)

    // Station 8: arch number "100" conflicts with existing Arch Numbers: station 1 "1001", station 2 "1002"
    QString text() const;
};

// Everything an import would do, computed before anything is written.
// Everything of the file is in it, also when the file is refused: every bad
// line, and the changes, spreadsheet flags and conflicts of the lines that
// passed, so that the user can correct the file in one go.
struct StationsImportPlan {
    QStringList problems;             // "line N: what is wrong", in line order; any one refuses the file
    QList<StationEntry> rows;         // the stations whose values change, with their new values
    QList<StationChange> changes;     // one per changed value, by station, the deletions of conflicts included
    QList<StationConflict> conflicts; // the file's numbers that conflict with existing ones, by station
    // Conflicts the configuration holds already among numbers the import
    // leaves as they are: not the import's doing, so they do not stop it.
    QStringList notes;

    bool refused() const { return !problems.isEmpty(); }
    qsizetype flaggedCount() const;
    QStringList lines() const;         // every change's text
    QStringList flaggedLines() const;  // "<text>: <flag>" of the flagged changes
    QStringList conflictLines() const; // every conflict's text
};

// How the file's bytes became text: UTF-8, or, for a file that is not UTF-8,
// the Western code page Windows-1252 (then its changed texts beyond ASCII are
// flagged, since another code page would read them differently).
enum class CsvTextEncoding { Utf8, Windows1252 };

// What the data lines of a stations CSV file (the header line left out) would
// change in the stations held now, with expansionBoards boards: every line
// checked, the changes compared with what is held, spreadsheet-looking changes
// flagged, and the conflicts sorted into the import's own (the user's choice),
// the file's own (a problem) and those already held (a note). The records'
// fields are UTF-8.
StationsImportPlan planStationsImport(const QList<CsvRecords::Record> &records, const QList<StationEntry> &current,
                                      int expansionBoards, CsvTextEncoding encoding = CsvTextEncoding::Utf8);
