#pragma once

#include "config/stations/StationsImportPlan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct AppContext;

// The 96 stations of the working database as a CSV file (RFC 4180, UTF-8
// without a byte-order mark, CR LF line ends), one line per station after the
// header line
//
//     Station,Board,ArchNumber,CallerID
//
// Station is 1-96; Board the station's board, 0 for the main board and 1-3 for
// the expansion boards (stations 1-24, 25-48, 49-72, 73-96); ArchNumber 0-4
// digits; CallerID up to 15 characters of the controller's code page. The
// export writes Station and Board as plain digits and always quotes ArchNumber
// and CallerID, so a spreadsheet keeps leading zeros as text.
//
// The import reads files separated by commas, semicolons (what a spreadsheet
// in a European locale writes) or tabs, the separator found from the header
// line. It works in two steps, so that the user sees what will change before
// anything does: planImport() checks every line and compares the file with the
// table, apply() writes the plan. A file may list only some stations; the
// others stay as they are. The checks: each station once, the board that
// station is on, no values on a board the configuration lacks, the arch
// number's digits and length, a caller-ID text the controller can show, and no
// two numbers the file changes of which one is a leading part of the other
// (the stations editor's conflict rule). A changed number that conflicts with
// a number the import leaves as it is refuses the file only until the user
// chooses, as in the editor, to delete the conflicting numbers; conflicts
// among numbers the import leaves as they are (a file received from a
// controller may hold them) are only noted. Leading and trailing blanks of a
// value are dropped, as the editor drops them.
//
// A round trip through a spreadsheet changes values silently (a text of digits
// loses its leading zeros, a number, date, time, percentage or amount is
// written in the spreadsheet's own form, a formula is replaced by its result,
// UTF-8 is read as another encoding); such changes are flagged in the plan
// (spreadsheetRetyping). The file is read as UTF-8, UTF-16 with its
// byte-order mark, or, when it is not UTF-8, as Windows-1252, said in a note
// and with its changed texts beyond ASCII flagged (CsvText). A file beyond
// 1 MB is refused unread.
//
// Works on the working database (context.paths.TempDbPath()), which is the
// open configuration in the tool and the opened file in the command line. No
// widgets; failures of files and database are logged.
class StationsCsv {
public:
    static constexpr int kStationsPerBoard = 24;

    struct Result {
        bool applied = false; // the file was written (export) or the stations were (import)
        QStringList problems; // "line N: what is wrong", in line order
    };

    explicit StationsCsv(AppContext &context) : m_context(context) {}

    Result exportTo(const QString &path);

    // What importing the file at path would change; nothing is written.
    StationsImportPlan planImport(const QString &path);
    // Writes the plan's stations in one transaction and marks the
    // configuration changed; a refused plan, one with flagged changes when
    // acceptFlagged is false, or one with conflicts when clearConflicts is
    // false, writes nothing. applied is false when nothing was written (also
    // for a plan without changes).
    Result apply(const StationsImportPlan &plan, bool acceptFlagged, bool clearConflicts = false);

    static QString header();
    // The header's column names, in their order.
    static const std::array<QString, 4> &columns();

private:
    // The working copy's stations; nothing (logged, and a problem added) when
    // they cannot be read.
    std::optional<QList<StationEntry>> currentStations(const QString &procedure, QStringList &problems);
    void log(int number, const QString &description, const QString &procedure);

    AppContext &m_context;
};
