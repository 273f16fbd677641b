/*
 * Registers the station window with the window registry: its menu entries, order on the
 * switchboard and in open-all, help page and a factory that builds a frmClid. It then maps help
 * pages for the dialogs the window opens and for the stations import preview.
 */
#include "editors/stations/StationWindows.h"

#include "core/AppState.h"
#include "editors/stations/frmClid.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerStationWindows(WindowRegistry &registry)
{
    // The factory ignores its int argument and builds a new frmClid over parent on each call.
    registry.addEditor({
        .window = u"frmClid"_s,
        .menu = {u"mnuArchNum"_s, u"&ArchNumber / CLID"_s, u"mnuStation"_s, {}},
        .submenuCaption = u"S&tation"_s,
        .menuOrder = 30,
        .switchBoardOrder = 60,
        .openAllOrder = 60,
        .switchBoardEntry = u"ArchNumber / CLID"_s,
        .helpPage = u"stations"_s,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * { return new frmClid(context, parent); },
    });
    // The dialogs the station window opens itself.
    registry.addHelpPage(u"frmStation"_s, u"station-dialog"_s);
    registry.addHelpPage(u"frmConflict"_s, u"arch-conflicts"_s);
    registry.addHelpPage(u"frmAuto"_s, u"auto-numbering"_s);
    // The preview of a stations import (Tools > Import Stations).
    registry.addHelpPage(u"frmImportPreview"_s, u"import-preview"_s);
}
