#pragma once

#include <QString>
#include <QStringList>

struct AppContext;
class QWidget;

// The Tools menu's "E&xport Stations…" and "&Import Stations…": ask for the
// file (through the main window's file dialogs, or a dialog over parent when
// there is no main window), run StationsCsv on the open configuration and
// report the outcome through the prompter. Nothing happens without an open
// configuration or when the dialog is cancelled.
namespace StationsCsvCommands {
// At most this many problems of a refused import are listed, then how many more.
constexpr int kShownProblems = 20;

void exportStations(AppContext &context, QWidget *parent);
// Refused while the station window is open: it holds a copy of the stations
// that its Cancel would write back over the imported ones, and its lists would
// show the old values.
void importStations(AppContext &context, QWidget *parent);

// The message of a refused import: the first kShownProblems problems, one a
// line, then "and N more".
QString refusal(const QString &file, const QStringList &problems);
} // namespace StationsCsvCommands
