// Writes pictures of the station window and its dialogs, for looking at the
// layouts: station_screens OUTPUT_DIR (with QT_QPA_PLATFORM=offscreen, or on
// a display; QT_SCALE_FACTOR applies).
#include "DarkPalette.h"
#include "Screenshots.h"

#include "config/stations/StationsCsv.h"
#include "editors/stations/frmAuto.h"
#include "editors/stations/frmClid.h"
#include "editors/stations/frmConflict.h"
#include "editors/stations/frmImportPreview.h"
#include "editors/stations/frmStation.h"
#include "platform/Database.h"

#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A nonzero status from the run's setup ends the program with that status before any window is
    // built.
    Screenshots run(argc, argv, "station_screens OUTPUT_DIR");
    if (run.status() != 0)
        return run.status();
    AppContext &ctx = run.ctx;
    // With one expansion board, tabs 0 and 1 are enabled and tabs 2 and 3 are drawn disabled, so
    // the pictures show both states.
    ctx.state.ExpansionBoards = 1;
    {
        // The connection lives only in this block, so it is closed before the windows read the
        // same file.
        Database db(run.paths.TempDbPath());
        // Quotes, an apostrophe, a non-ASCII letter and a percent sign test how each dialog draws
        // awkward texts.
        const char *texts[] = {"Front desk", "Room 101", "Nurse \"A\"", "Kitchen", "Zoë's office", "100% ready"};
        // Station s gets arch number 100 + s and text texts[s % 6], both padded as stored: station
        // 1 gets "101 " and "Room 101", and station 6 gets "106 " and "Front desk".
        for (int s = 1; s <= 30; ++s)
            db.exec(u"UPDATE Clid SET archnum = ?, clid_string = ? WHERE clid_station = ?"_s,
                    {QString::number(100 + s).leftJustified(4), QString::fromUtf8(texts[s % 6]).leftJustified(15), s});
    }

    frmClid clid(ctx);
    clid.show();
    run.save(clid, u"clid.png"_s);
    // Tab 2 belongs to a board that is not fitted, so this picture shows the disabled list and
    // buttons.
    clid.setActiveTab(2);
    run.save(clid, u"clid_tab2.png"_s);
    // The window returns to its first tab so that the dialogs below open over the usual view.
    clid.setActiveTab(0);

    frmStation station(ctx, 0, {}, 1, u"101"_s, u"Front desk"_s, &clid);
    station.show();
    run.save(station, u"station.png"_s);
    station.hide();

    // Station 9 given "10" is shown against three other stations, so the list has several lines to
    // lay out.
    frmConflict conflict(9, u"10"_s, {{1, u"101 "_s}, {2, u"102 "_s}, {40, u"1   "_s}}, &clid);
    conflict.show();
    run.save(conflict, u"conflict.png"_s);
    conflict.hide();

    frmAuto autoNumbering(ctx, 1, u"101"_s, &clid);
    autoNumbering.show();
    run.save(autoNumbering, u"auto.png"_s);
    autoNumbering.hide();

    // An import that brings a conflict, with a spreadsheet's change and a
    // conflict the configuration already held.
    StationsImportPlan plan;
    // The first change is a spreadsheet's loss of leading zeros, and the second is a deletion with
    // its reason; together they fill each column of the preview.
    plan.changes = {
        {1,
         2,
         u"arch number"_s,
         u"0012"_s,
         u"12"_s,
         u"the leading zeros are gone, as when a spreadsheet reads the text as a number"_s,
         {}},
        {35, 51, u"arch number"_s, u"035"_s, u""_s, {}, u"deleted: it conflicts with \"0351\" of station 50"_s},
        {50, 51, u"arch number"_s, u"0350"_s, u"0351"_s, {}, {}}};
    // This conflict matches the third change: station 50's new "0351" against station 35.
    plan.conflicts = {{50, 51, u"0351"_s, {{35, u"035 "_s}}}};
    plan.notes = {u"Station 7: arch number \"7\" already conflicts with existing Arch Numbers: station 9 \"70\"; "
                  u"the import leaves them as they are"_s};
    frmImportPreview preview(u"site stations.csv"_s, plan, &clid);
    preview.show();
    run.save(preview, u"import_preview.png"_s);
    preview.hide();

    // The same on a dark desktop.
    const QPalette dark = darkPalette();
    // The palette is set before the second preview is built, so that preview is created and drawn
    // with dark colours.
    QApplication::setPalette(dark);
    frmImportPreview darkPreview(u"site stations.csv"_s, plan, &clid);
    darkPreview.show();
    run.save(darkPreview, u"import_preview_dark.png"_s);
    return 0;
}
