#pragma once

#include <QString>
#include <QStringList>

class Database;
class ErrorLog;
struct AppState;

// The configuration rules shared by the configuration editor and the receive:
// clearing the programming of the boards a configuration does not have, giving
// added boards their page-group defaults, and counting the events.
namespace modProject {
// Clears, in the configuration database at path, the stations, class-of-service
// groups and page groups beyond ExpansionBoards, then deletes every event left
// without a page group. A failing statement is logged and the next one runs.
void Validate_Config(const QString &databasePath, const AppState &state, ErrorLog &log);
void Validate_Config(Database &db, const AppState &state, ErrorLog &log);
void Validate_Config(Database &db, int expansionBoards, ErrorLog &log);
// What Validate_Config would clear in db with expansionBoards kept, one line
// each in the editors' words, without changing anything: named stations and
// class-of-service groups of absent boards, their page groups in the custom
// page groups, events, background music and emergency and time tones, and the
// events that would be left without a page group ("the whole event"). Empty
// when the configuration holds nothing its boards do not use, or cannot be read.
QStringList beyondBoards(Database &db, int expansionBoards);
// The heading of such a list: "0 expansion boards", "1 expansion board".
QString boardsText(int expansionBoards);
// A class-of-service choice as the editor names it ("Normal Only").
QString serviceText(int service);
// Sets, in the configuration database at path, the emergency- and time-tone
// page groups of the expansion boards firstBoard to lastBoard (1-3), then
// deletes every event left without a page group. Used by the configuration
// editor when boards were added; a failing statement is logged and the next
// one runs.
void UpdateDefaults(const QString &databasePath, int firstBoard, int lastBoard, ErrorLog &log);
// Sets TotalEvents to the number of Event rows (0 when they cannot be counted).
void GetTotalEvents(const QString &databasePath, AppState &state, ErrorLog &log);
void GetTotalEvents(Database &db, AppState &state, ErrorLog &log);
} // namespace modProject
