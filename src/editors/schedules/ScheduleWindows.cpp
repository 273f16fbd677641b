#include "editors/schedules/ScheduleWindows.h"

#include "core/AppState.h"
#include "core/Capacities.h"
#include "editors/schedules/frmSched.h"
#include "ui/WindowRegistry.h"

using namespace Qt::StringLiterals;

void registerScheduleWindows(WindowRegistry &registry)
{
    registry.addEditor({
        .window = u"frmSched"_s,
        .numbered = Capacities::kSchedules,
        .menu = {u"mnuSched%1"_s, u"Schedule &%1"_s, u"mnuSchedules"_s, {}},
        .submenuCaption = u"&Schedules"_s,
        .menuOrder = 10,
        .switchBoardOrder = 10,
        .openAllOrder = 10,
        .openAllItem = {u"mnuAllSched"_s, u"&All Schedules"_s, u"mnuSchedules"_s, u"mnuSchedDiv"_s},
        .switchBoardEntry = u"Schedule %1"_s,
        .helpPage = u"schedules"_s,
        // The schedule asked for last is the current one, for the windows
        // that open without a number of their own.
        .opening = [](AppState &state, int schedule) { state.CurrentSchedule = schedule; },
        .factory = [](AppContext &context, QWidget *parent, int schedule) -> QWidget * {
            return new frmSched(context, schedule, parent);
        },
    });
    // The event editor, which a schedule view opens itself.
    registry.addHelpPage(u"frmEvent"_s, u"event-editor"_s);
}
