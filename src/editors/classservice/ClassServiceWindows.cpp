/*
 * Registers the class of service editor with the window registry. The entry gives its menu item,
 * its menu, switchboard and open-all positions, and its help page. Its factory builds an
 * frmClassService and ignores the int argument.
 */
#include "editors/classservice/ClassServiceWindows.h"

#include "core/AppState.h"
#include "editors/classservice/frmClassService.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerClassServiceWindows(WindowRegistry &registry)
{
    registry.addEditor({
        .window = u"frmClassService"_s,
        .menu = {u"mnuClassService"_s, u"&Class Of Service"_s, u"mnuStation"_s, {}},
        .menuOrder = 40,
        .switchBoardOrder = 70,
        .openAllOrder = 70,
        .switchBoardEntry = u"Class Of Service"_s,
        .helpPage = u"class-of-service"_s,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * {
            return new frmClassService(context, parent);
        },
    });
}
