/*
 * Registers the custom page group editor with the window registry: its menu entry and place, its
 * order on the switchboard and in open-all, its help page, and a factory that builds a frmPage and
 * ignores the integer argument.
 */
#include "editors/pagegroups/PageGroupWindows.h"

#include "core/AppState.h"
#include "editors/pagegroups/frmPage.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerPageGroupWindows(WindowRegistry &registry)
{
    registry.addEditor({
        .window = u"frmPage"_s,
        .menu = {u"mnuPageGroup"_s, u"Custom &Page Groups"_s, {}, {}},
        .menuOrder = 50,
        .switchBoardOrder = 30,
        .openAllOrder = 40,
        .switchBoardEntry = u"Custom Page Groups"_s,
        .helpPage = u"custom-page-groups"_s,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * { return new frmPage(context, parent); },
    });
}
