/*
 * Registers the System Options window as an editor, with its menu entry, its place in the menu,
 * switchboard and open-all lists, and its help page. The switch picture gets only a help page.
 */
#include "editors/options/OptionWindows.h"

#include "core/AppState.h"
#include "editors/options/frmDip.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerOptionWindows(WindowRegistry &registry)
{
    registry.addEditor({
        .window = u"frmDip"_s,
        .menu = {u"mnuSysOpt"_s, u"S&ystem"_s, {}, {}},
        .menuOrder = 60,
        .switchBoardOrder = 50,
        .openAllOrder = 30,
        .switchBoardEntry = u"System"_s,
        .helpPage = u"system-options"_s,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * { return new frmDip(context, parent); },
    });
    // The switch picture, which the System Options window opens itself.
    registry.addHelpPage(u"frmDipSw"_s, u"dip-switches"_s);
}
