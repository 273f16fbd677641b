#include "KeyboardFixture.h"

#include "config/stations/StationsCsv.h"
#include "editors/options/frmDipSw.h"
#include "editors/schedules/ScheduleEvents.h"
#include "editors/schedules/frmEvent.h"
#include "editors/stations/frmAuto.h"
#include "editors/stations/frmClid.h"
#include "editors/stations/frmConflict.h"
#include "editors/stations/frmImportPreview.h"
#include "editors/stations/frmStation.h"
#include "modemui/connect/frmManConnect.h"
#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "shell/frmAbout.h"
#include "shell/frmConnectionCheck.h"
#include "shell/frmDebug.h"
#include "shell/frmDifferences.h"
#include "shell/frmMsgWait.h"
#include "shell/frmMyMsgBox.h"
#include "shell/frmSiteHistory.h"
#include "ui/AccessibleNames.h"

#include <QAccessible>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// A name says what the control is in words: " 7" or "<<" on a button says
// nothing to someone who cannot see the row it stands in.
bool saysWhatItIs(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
}

// "window/control: name" for each interactive control of the window, shown
// with it, that a screen reader would announce without a name in words.
QStringList unnamed(QWidget *window, const QString &scope)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!AccessibleNames::isInteractive(w) || !w->isVisibleTo(window) || w->window() != window->window())
            continue;
        if (const QString name = AccessibleNames::announced(w); !saysWhatItIs(name))
            out << scope + u"/"_s +
                       (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName()) +
                       u": \""_s + name + u"\""_s;
    }
    return out;
}
} // namespace

class AccessibleNames_ : public KeyboardFixture {
protected:
    QStringList unnamedOnEveryPage(QWidget *window, const QString &scope)
    {
        QStringList out;
        forEachPage(window, [&](const QString &) { out << unnamed(window, scope); });
        out.removeDuplicates();
        return out;
    }
    // A window made here, shown top-level.
    QStringList check(QWidget *window)
    {
        keep(window)->show();
        return unnamedOnEveryPage(window, window->objectName());
    }

    std::unique_ptr<ScheduleEvents> events;
};

TEST_F(AccessibleNames_, EveryControlOfEveryWindowHasAName)
{
    QStringList found = unnamed(menu.get(), u"frmMenu"_s);
    for (const EditorEntry *entry : catalogue()) {
        QWidget *child = openChild(*entry);
        ASSERT_TRUE(child) << entry->window.toStdString();
        found << unnamedOnEveryPage(child, entry->window);
    }
    menu->unloadAllChildren();
    settle();

    // The windows opened by name: dialogs, the modem and port windows.
    for (QWidget *w : namedWindows()) {
        if (auto *entry = qobject_cast<frmPhoneUpdate *>(w)) // as the phone list opens it
            entry->Initialize(u"Edit Phone Number"_s, u"&Description: "_s, u"&Phone Number: "_s);
        w->show();
        found << unnamedOnEveryPage(w, w->objectName());
    }

    // The windows other windows open.
    menu->showSwitchBoard();
    ASSERT_TRUE(menu->switchBoard());
    found << unnamed(menu->switchBoard(), u"frmSwitchBoard"_s);
    events = std::make_unique<ScheduleEvents>(*db, 1);
    found << check(new frmEvent(ctx(), *events, -1, nullptr));
    auto *stations = new frmClid(ctx(), nullptr);
    keep(stations);
    found << check(new frmStation(ctx(), *stations, 7, u"1007"_s, u"Lobby"_s));
    found << check(new frmAuto(ctx(), 1, u"1001"_s, nullptr));
    found << check(new frmConflict(7, u"1007"_s, {}, nullptr));
    found << check(new frmDipSw(DipOptions{}, nullptr));
    found << check(new frmManConnect({}, nullptr));
    found << check(new frmConnectionCheck([] { return QList<ConnectionFinding>{}; }, nullptr));
    found << check(new frmDifferences(u"Compare with File"_s, u"1 difference(s)"_s, {u"Station 7"_s}, nullptr));
    found << check(new frmAbout(ctx(), nullptr));
    found << check(new frmDebug(ctx(), nullptr));
    found << check(new frmMyMsgBox(ctx(), {}, nullptr));
    found << check(new frmMsgWait(u"Linnet"_s, nullptr));
    found << check(new frmSiteHistory(ctx(), nullptr));
    StationsImportPlan plan;
    plan.changes = {{7, 2, u"caller ID"_s, u"Gym"_s, u"1e5"_s, u"an exponent form"_s, {}}};
    found << check(new frmImportPreview(u"st.csv"_s, plan));

    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// The switchboard is a window of its own beside the main window: it is
// announced as one, with its caption.
TEST_F(AccessibleNames_, TheSwitchBoardIsAnnouncedAsAWindow)
{
    menu->showSwitchBoard();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu->switchBoard());
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), u"Programming Windows"_s);
}
