#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
struct StationsImportPlan;
class QWidget;

// The Tools menu's "E&xport Stations…" and "&Import Stations…": ask for the
// file (through the main window's file dialogs, or a dialog over parent when
// there is no main window), run StationsCsv on the open configuration and
// report the outcome through the prompter. Nothing happens without an open
// configuration or when the dialog is cancelled.
namespace StationsCsvCommands {
// At most this many lines of a message are listed, then how many more (the
// preview lists them all).
constexpr int kShownProblems = 20;

// Edits open in the station window are committed or discarded first
// (SaveOpenForms), so the file holds what the user sees.
void exportStations(AppContext &context, QWidget *parent);

// Whether the user chose to apply the plan of importing file.
using Confirm = std::function<bool(const QString &file, const StationsImportPlan &plan)>;
// The import's changes and every problem of the file shown first
// (frmImportPreview when confirm is empty) and applied only when the file has
// no refused line and the user agrees, also to the flagged values and to
// deleting the arch numbers the file's numbers conflict with. A file that
// changes nothing is said so, with the conflicts the configuration already
// holds. Refused while the station window is open: it holds a copy of the
// stations that its Cancel would write back over the imported ones, and its
// lists would show the old values.
void importStations(AppContext &context, QWidget *parent, const Confirm &confirm = {});

// The message of a refused import: the first kShownProblems problems, one a
// line, then "and N more".
QString refusal(const QString &file, const QStringList &problems);
} // namespace StationsCsvCommands
