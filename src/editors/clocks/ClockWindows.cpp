/*
 * Registers the clock editor with the window registry. It is offered only when the state reports a
 * clock board and may open while the program is busy. Its factory builds an frmClock and ignores
 * the int argument.
 */
#include "editors/clocks/ClockWindows.h"

#include "core/AppState.h"
#include "editors/clocks/frmClock.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerClockWindows(WindowRegistry &registry)
{
    registry.addEditor({
        .window = u"frmClock"_s,
        .menu = {u"mnuClocks"_s, u"&Clocks"_s, u"mnuSchedules"_s, u"mnudash11"_s},
        .menuOrder = 20,
        .switchBoardOrder = 20,
        .openAllOrder = 20,
        .switchBoardEntry = u"Clock"_s,
        .helpPage = u"clocks"_s,
        .available = [](const AppState &state) { return state.ClockBoard; },
        .opensWhileBusy = true,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * { return new frmClock(context, parent); },
    });
}
