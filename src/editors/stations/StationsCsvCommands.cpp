/*
 * Carries out the stations export and import commands, each holding its help page for its duration
 * and returning at once without an open configuration. Export asks the host to save open forms and
 * proposes a name beside the current file. It then checks the chosen path, asks before replacing a
 * file and calls StationsCsv::exportTo. Import refuses while a loaded window is named frmClid,
 * builds one plan with planImport, has it confirmed and applies that same plan. Files are chosen
 * through the host when there is one, otherwise through a QFileDialog over parent.
 */
#include "editors/stations/StationsCsvCommands.h"

#include "config/stations/StationsCsv.h"
#include "core/AppContext.h"
#include "core/MainWindowHost.h"
#include "core/OwnFiles.h"
#include "editors/stations/frmImportPreview.h"
#include "ui/HelpScope.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace StationsCsvCommands {
namespace {
// kFilter is what the host's file dialogs receive; kQtFilter is the same filter in the form
// QFileDialog takes.
const QString kFilter = u"CSV Files (*.csv)|*.csv"_s;
const QString kQtFilter = u"CSV Files (*.csv)"_s;
const QString kCrLf = u"\r\n"_s;
const QString kStationWindow = u"frmClid"_s;
const QString kExportTitle = u"Export Stations"_s;
const QString kImportTitle = u"Import Stations"_s;
const QString kHelpPage = u"stations-csv"_s;

std::optional<QString> chooseSaveFile(AppContext &context, QWidget *parent, const QString &proposed)
{
    if (context.host)
        return context.host->chooseSaveFile(kFilter, proposed, kExportTitle);
    // Overwrite is not confirmed here because exportStations asks after adding the .csv suffix, so
    // the question is about the file actually written.
    const QString file = QFileDialog::getSaveFileName(parent, kExportTitle, proposed, kQtFilter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog returns an empty name, which becomes no choice.
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

std::optional<QString> chooseOpenFile(AppContext &context, QWidget *parent)
{
    if (context.host)
        return context.host->chooseOpenFile(kFilter, kImportTitle);
    const QString file = QFileDialog::getOpenFileName(parent, kImportTitle, QString(), kQtFilter);
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

// True only when there is a host and one of its loaded windows is named frmClid; without a host
// this is always false.
bool stationWindowOpen(const AppContext &context)
{
    if (!context.host)
        return false;
    for (int i = 0; i < context.host->loadedWindowCount(); ++i)
        if (context.host->loadedWindowName(i) == kStationWindow)
            return true;
    return false;
}
} // namespace

namespace {
// The first kShownProblems lines, each after a line break, then "and N more".
QString shownLines(const QStringList &lines)
{
    QString text;
    for (qsizetype i = 0; i < lines.size() && i < kShownProblems; ++i)
        text += kCrLf + lines.at(i);
    if (lines.size() > kShownProblems)
        text += kCrLf + u"and %1 more"_s.arg(lines.size() - kShownProblems);
    return text;
}
} // namespace

// Because shownLines begins with its own CRLF, a blank line separates the heading from the first
// problem.
QString refusal(const QString &file, const QStringList &problems)
{
    return u"The stations of "_s + file + u" were not imported:"_s + kCrLf + shownLines(problems);
}

void exportStations(AppContext &context, QWidget *parent)
{
    const HelpScope help(kHelpPage);
    AppState &state = context.state;
    if (!state.configurationOpen())
        return;
    // The file holds what the user sees: edits still open in the station
    // window are committed or discarded first, as Print asks.
    if (context.host && !context.host->SaveOpenForms(kExportTitle))
        return;
    const QString title = state.variant.ProductTitle;
    const QString suffix = u" stations.csv"_s;
    const QFileInfo current(state.CurrentFileName);
    // An untitled configuration proposes the untitled name plus " stations.csv"; otherwise the
    // file sits beside the current one, e.g. dir/Site.cfg gives dir/Site stations.csv.
    const QString proposed = state.CurrentFileName == state.untitled()
                                 ? state.untitled() + suffix
                                 : current.dir().filePath(current.completeBaseName() + suffix);
    const std::optional<QString> chosen = chooseSaveFile(context, parent, proposed);
    if (!chosen || chosen->isEmpty())
        return;
    QString file = *chosen;
    // A name without an extension, e.g. "backup", becomes "backup.csv"; "backup.txt" keeps its own
    // suffix.
    if (QFileInfo(file).suffix().isEmpty())
        file += u".csv"_s;
    // A non-empty text from OwnFiles::refusal means the path is refused: it is shown and nothing
    // is written.
    if (const QString refused = OwnFiles::refusal(context.paths, file, u"the output of an export"_s);
        !refused.isEmpty()) {
        context.prompter.message(refused, title, Prompter::Exclamation);
        return;
    }
    // The file dialog does not ask; an existing file is replaced only when the user agrees.
    if (QFileInfo::exists(file) &&
        context.prompter.ask(file + u" already exists."_s + kCrLf + u"Do you want to replace it?"_s, title,
                             Prompter::YesNo, Prompter::Exclamation) != Prompter::AnswerYes)
        return;
    // A failed export lists every problem, one per line, not cut to kShownProblems as an import
    // refusal is.
    const StationsCsv::Result result = StationsCsv(context).exportTo(file);
    if (result.applied)
        context.prompter.message(u"The stations were exported to "_s + file + u'.', title, Prompter::Information);
    else
        context.prompter.message(result.problems.join(kCrLf), title, Prompter::Exclamation);
}

// Only the preview's Import button (accept) gives true; Cancel, Escape or closing its frame give
// false.
bool showPreview(const QString &file, const StationsImportPlan &plan, QWidget *parent)
{
    frmImportPreview preview(file, plan, parent);
    return preview.exec() == QDialog::Accepted;
}

void importStations(AppContext &context, QWidget *parent, const Confirm &confirm)
{
    const HelpScope help(kHelpPage);
    AppState &state = context.state;
    if (!state.configurationOpen())
        return;
    const QString title = state.variant.ProductTitle;
    // Checked before the file dialog, so no file is asked for while the import cannot go ahead.
    if (stationWindowOpen(context)) {
        context.prompter.message(u"Close the Architectural Number and CLID Programming window before importing "
                                 u"stations."_s,
                                 title, Prompter::Exclamation);
        return;
    }
    const std::optional<QString> chosen = chooseOpenFile(context, parent);
    if (!chosen || chosen->isEmpty())
        return;
    const QString file = *chosen;
    // The same plan linnet-cli prints: the change is computed once, shown,
    // and applied only as shown.
    StationsCsv stations(context);
    // The plan is computed once here; the same object is shown to the user and then passed to
    // apply.
    const StationsImportPlan plan = stations.planImport(file);
    // A file that is not refused and changes nothing ends here, listing its notes cut to
    // kShownProblems.
    if (!plan.refused() && plan.changes.isEmpty()) {
        QString text = u"The stations of "_s + file + u" are those of the configuration; nothing was changed."_s;
        if (!plan.notes.isEmpty())
            text += kCrLf + shownLines(plan.notes);
        context.prompter.message(text, title, Prompter::Information);
        return;
    }
    // Refused or not, the preview lists everything the file holds; it lets
    // the user import only a plan that can be applied, once the flagged
    // values and the deletion of conflicting numbers are accepted.
    if (!(confirm ? confirm(file, plan) : showPreview(file, plan, parent)) || plan.refused())
        return;
    // Reached only for a plan that is not refused and that the user, or a non-empty confirm asked
    // instead of the preview, accepted. apply can still fail; its problems are then reported
    // through refusal.
    const StationsCsv::Result result = stations.apply(plan, true, true);
    if (!result.applied) {
        context.prompter.message(refusal(file, result.problems), title, Prompter::Exclamation);
        return;
    }
    if (context.host)
        context.host->UpdateFileSaveOpt();
    // The count is the plan's changes, e.g. three changed values give "3 change(s) to the stations
    // were imported from …".
    context.prompter.message(
        u"%1 change(s) to the stations were imported from %2."_s.arg(plan.changes.size()).arg(file), title,
        Prompter::Information);
}
} // namespace StationsCsvCommands
