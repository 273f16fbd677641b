#pragma once

#include <QString>
#include <QStringList>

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
// The import checks every line before it writes anything: each station once,
// the board that station is on, no values on a board the configuration lacks,
// the arch number's digits and length, no two arch numbers of which one is a
// leading part of the other (the stations editor's conflict rule), and a
// caller-ID text the controller can show. Either all 96 stations are written in
// one transaction and the configuration is marked changed, or nothing is.
// Leading and trailing blanks of a value are dropped, as the editor drops them.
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
    Result importFrom(const QString &path);

    static QString header();

private:
    void log(int number, const QString &description, const QString &procedure);

    AppContext &m_context;
};
