/*
 * Moves the working database's stations to and from a CSV file. exportTo() and planImport() read
 * the current table through currentStations(). planImport() reads the file up to a size limit,
 * decodes it with CsvText, picks the separator from the header line, parses every record and hands
 * them with the table to planStationsImport(), writing nothing. apply() writes a plan only when
 * the caller accepted its flagged changes and conflicts, then marks the configuration unsaved.
 */
#include "config/stations/StationsCsv.h"

#include "config/Schema.h"
#include "config/stations/ClidTable.h"
#include "config/stations/CsvRecords.h"
#include "config/stations/CsvText.h"
#include "core/AppContext.h"
#include "platform/Database.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
const QString kModule = u"StationsCsv"_s;
// A stations file is a few kilobytes (96 short lines); anything near this
// size is some other file, refused before it is parsed.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
} // namespace

const std::array<QString, 4> &StationsCsv::columns()
{
    static const std::array<QString, 4> names = {u"Station"_s, u"Board"_s, u"ArchNumber"_s, u"CallerID"_s};
    return names;
}

// Joins the column names with commas, "Station,Board,ArchNumber,CallerID": the first line of an
// export, and the text an import's header must match, ignoring case.
QString StationsCsv::header()
{
    QStringList names;
    for (const QString &name : columns())
        names << name;
    return names.join(u',');
}

void StationsCsv::log(int number, const QString &description, const QString &procedure)
{
    m_context.log.LogError(number, description, kModule, kModule, procedure);
}

// Each call opens the working database read-only. A database that does not open and a failed load
// both give nothing, logged and added once to problems, so callers only test the optional.
std::optional<QList<StationEntry>> StationsCsv::currentStations(const QString &procedure, QStringList &problems)
{
    Database db(m_context.paths.TempDbPath(), Database::Mode::ReadOnly);
    auto rows = db.isOpen() ? ClidTable(db).load() : std::nullopt;
    if (!rows) {
        log(ErrNo::CannotOpenDatabase, db.lastError(), procedure);
        problems << u"The stations cannot be read from the configuration."_s;
    }
    return rows;
}

StationsCsv::Result StationsCsv::exportTo(const QString &path)
{
    const QString procedure = u"exportTo"_s;
    Result result;
    const auto rows = currentStations(procedure, result.problems);
    if (!rows)
        return result;
    QList<StationEntry> stations = *rows;
    // Sorted on a copy, so the file lists stations in station order.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const StationEntry &a, const StationEntry &b) { return a.station < b.station; });

    QByteArray text = header().toUtf8() + "\r\n";
    for (const StationEntry &row : std::as_const(stations)) {
        // Rows outside 1..kStations are left out, so Board names a real board: (station - 1) / 24
        // gives board 0 for station 24 and board 1 for station 25.
        if (row.station < 1 || row.station > Schema::kStations)
            continue;
        // Values go out without their padding blanks and always quoted, so a spreadsheet keeps
        // "0035" as text rather than the number 35.
        text += QByteArray::number(row.station) + ',' + QByteArray::number((row.station - 1) / kStationsPerBoard) +
                ',' + CsvRecords::quoted(ClidTable::trimBlanks(row.archnum).toUtf8()) + ',' +
                CsvRecords::quoted(ClidTable::trimBlanks(row.clid).toUtf8()) + "\r\n";
    }
    // Written beside the target and renamed over it: a failed export leaves
    // an earlier file as it was.
    QSaveFile file(path);
    // A short write counts as a failure; when open or write fails, commit() is never called and
    // QSaveFile discards its temporary file, leaving the target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        log(ErrNo::PathFileAccessError, path + u": "_s + file.errorString(), procedure);
        result.problems << u"%1 cannot be written: %2"_s.arg(path, file.errorString());
        return result;
    }
    result.applied = true;
    return result;
}

StationsImportPlan StationsCsv::planImport(const QString &path)
{
    const QString procedure = u"planImport"_s;
    StationsImportPlan plan;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(ErrNo::FileNotFound, path + u": "_s + file.errorString(), procedure);
        plan.problems << u"%1 cannot be read: %2"_s.arg(path, file.errorString());
        return plan;
    }
    // Read up to one byte beyond the limit, so that a device or a pipe that
    // never ends is refused as surely as a huge file.
    const QByteArray raw = file.read(kMaxFileBytes + 1);
    file.close();
    // More bytes than kMaxFileBytes means the file held at least one byte beyond the limit.
    if (raw.size() > kMaxFileBytes) {
        plan.problems << u"%1 is too large for a stations file: more than %2 bytes (1 MB)"_s.arg(path).arg(
            kMaxFileBytes);
        return plan;
    }
    CsvText::Decoded decoded = CsvText::toUtf8(raw);
    if (!decoded.problem.isEmpty()) {
        plan.problems << decoded.problem;
        return plan;
    }
    const QByteArray bytes = std::move(decoded.utf8);
    // trimmed() makes a file of only blanks and line ends count as empty.
    if (bytes.trimmed().isEmpty()) {
        plan.problems << u"line 1: the file is empty; it must begin with the line %1"_s.arg(header());
        return plan;
    }

    // The separator is the one that splits the header line into the column names.
    const char separator = [&] {
        // The header is everything before the first '\n', or the whole file when it has none.
        const QByteArrayView firstLine =
            QByteArrayView(bytes).first(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
        // The first candidate whose trimmed fields, joined with commas, equal the header ignoring
        // case wins: "station;board;archnumber;callerid" stays one field with ',' and fails, then
        // splits into the four names with ';'.
        for (const char candidate : {',', ';', '\t'}) {
            const CsvRecords::Parsed head = CsvRecords::parse(firstLine, candidate);
            if (!head.problem.isEmpty() || head.records.isEmpty())
                continue;
            QStringList names;
            for (const QByteArray &field : head.records.first().fields)
                names << ClidTable::trimBlanks(QString::fromUtf8(field));
            if (names.join(u',').compare(header(), Qt::CaseInsensitive) == 0)
                return candidate;
        }
        return '\0';
    }();
    if (!separator) {
        plan.problems << u"line 1: the first line must be the header %1 (separated by commas, semicolons or tabs)"_s
                             .arg(header());
        return plan;
    }
    // The whole file is parsed again with that separator, header included, which is why the first
    // record is removed below; any parse problem refuses the file.
    CsvRecords::Parsed parsed = CsvRecords::parse(bytes, separator);
    if (!parsed.problem.isEmpty()) {
        plan.problems << parsed.problem;
        return plan;
    }

    // The table is read only after the file parsed, so a malformed file never opens the database.
    const auto current = currentStations(procedure, plan.problems);
    if (!current)
        return plan;

    parsed.records.removeFirst(); // the header line
    return planStationsImport(parsed.records, *current, m_context.state.ExpansionBoards,
                              decoded.windows1252 ? CsvTextEncoding::Windows1252 : CsvTextEncoding::Utf8);
}

StationsCsv::Result StationsCsv::apply(const StationsImportPlan &plan, bool acceptFlagged, bool clearConflicts)
{
    Result result;
    // Flagged changes and conflicts the caller did not accept become problems, and any problem
    // stops the import before the database is opened.
    if (plan.refused()) {
        result.problems = plan.problems;
        return result;
    }
    if (!acceptFlagged)
        result.problems << plan.flaggedLines();
    if (!clearConflicts)
        result.problems << plan.conflictLines();
    if (!result.problems.isEmpty())
        return result;
    // A plan without changes returns no problems and leaves applied false.
    if (plan.rows.isEmpty())
        return result;
    Database db(m_context.paths.TempDbPath());
    if (!db.isOpen() || !ClidTable(db).writeStations(plan.rows)) {
        log(ErrNo::DatabaseError, db.lastError(), u"apply"_s);
        result.problems << u"The stations cannot be written to the configuration; nothing was imported."_s;
        return result;
    }
    // Marked unsaved only after the write succeeded, so a failed import leaves the flag as it was.
    m_context.state.markUnsaved();
    result.applied = true;
    return result;
}
