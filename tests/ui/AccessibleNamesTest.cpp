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
#include "shell/AboutWithRevisions.h"
#include "shell/frmAbout.h"
#include "shell/frmConnectionCheck.h"
#include "shell/frmDebug.h"
#include "shell/frmDifferences.h"
#include "shell/frmHelp.h"
#include "shell/frmMsgWait.h"
#include "shell/frmMyMsgBox.h"
#include "shell/frmSiteHistory.h"
#include "shell/frmStoreOpen.h"
#include "shell/frmTeamStore.h"
#include "ui/AccessibleNames.h"
#include "ui/PrintChoice.h"

#include <QAccessible>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// A name says what the control is in words: " 7" or "<<" on a button says
// nothing to someone who cannot see the row it stands in.
bool saysWhatItIs(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The interactive controls of the window that are shown with it.
QList<QWidget *> shownControls(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (AccessibleNames::isInteractive(w) && w->isVisibleTo(window) && w->window() == window->window())
            out << w;
    return out;
}

// "window/control: name" for each interactive control of the window, shown
// with it, that a screen reader would announce without a name in words, and
// "window: name (control, control)" for a name that two controls shown
// together share (one name for a row of boxes says which row, not which box).
QStringList unnamed(QWidget *window, const QString &scope)
{
    QStringList out;
    QMap<QString, QStringList> byName;
    for (QWidget *w : shownControls(window)) {
        const QString name = AccessibleNames::announced(w);
        if (!saysWhatItIs(name))
            out << scope + u"/"_s + nameOf(w) + u": \""_s + name + u"\""_s;
        else
            byName[name] << nameOf(w);
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            out << scope + u": \""_s + it.key() + u"\" ("_s + it.value().join(u", "_s) + u")"_s;
    return out;
}

// A window of its own is announced as a window or dialog, with its caption,
// not as a bare panel.
QString notAnnouncedAsWindow(QWidget *window)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    if (!iface)
        return nameOf(window) + u": no accessible interface"_s;
    const QAccessible::Role role = iface->role();
    if (role != QAccessible::Window && role != QAccessible::Dialog)
        return nameOf(window) + u": role "_s + QString::number(int(role));
    if (iface->text(QAccessible::Name) != window->windowTitle() || window->windowTitle().isEmpty())
        return nameOf(window) + u": named \""_s + iface->text(QAccessible::Name) + u"\""_s;
    return {};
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
    // A window shown top-level: announced as a window, every control named.
    QStringList checkShown(QWidget *window)
    {
        QStringList out = unnamedOnEveryPage(window, window->objectName());
        if (const QString why = notAnnouncedAsWindow(window); !why.isEmpty())
            out << why;
        return out;
    }
    // A window made here, shown top-level.
    QStringList check(QWidget *window)
    {
        keep(window)->show();
        return checkShown(window);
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
        found << checkShown(w);
    }

    // The windows other windows open.
    menu->showSwitchBoard();
    ASSERT_TRUE(menu->switchBoard());
    found << unnamed(menu->switchBoard(), u"frmSwitchBoard"_s);
    events = std::make_unique<ScheduleEvents>(*db, 1);
    found << check(new frmEvent(ctx(), *events, -1, nullptr));
    auto *stations = new frmClid(ctx(), nullptr);
    keep(stations);
    found << check(new frmStation(ctx(), 0, {}, 7, u"1007"_s, u"Lobby"_s, stations));
    found << check(new frmAuto(ctx(), 1, u"1001"_s, nullptr));
    found << check(new frmConflict(7, u"1007"_s, {}, nullptr));
    found << check(new frmDipSw(DipOptions{}, nullptr));
    found << check(new frmManConnect({}, nullptr));
    found << check(new frmConnectionCheck([] { return QList<ConnectionFinding>{}; }, nullptr));
    found << check(new frmDifferences(u"Compare with File"_s, u"1 difference(s)"_s, {u"Station 7"_s}, nullptr));
    found << check(new frmAbout(ctx(), nullptr));
    found << check(new AboutWithRevisions(ctx(), {u"Main Board\t2.00"_s, u"Expansion 1\t2.00"_s}, nullptr));
    auto *help = new frmHelp(nullptr);
    help->setWindowTitle(u"Linnet - Help"_s);
    found << check(help);
    // The print preview, while it is open.
    QTimer::singleShot(0, menu.get(), [&found, this] {
        QWidget *preview = QApplication::activeModalWidget();
        ASSERT_TRUE(preview && preview->objectName() == QLatin1String(PrintChoice::kPreviewName));
        found << checkShown(preview);
        preview->close();
    });
    PrintChoice::preview(nullptr, u"Print Preview"_s, u"Linnet report"_s, [](QPrinter &printer) {
        QPainter painter(&printer);
        painter.drawText(100, 100, u"Stations"_s);
        return 1;
    });
    found << check(new frmDebug(ctx(), nullptr));
    found << check(new frmMyMsgBox(ctx(), {}, nullptr));
    found << check(new frmMsgWait(u"Linnet"_s, nullptr));
    found << check(new frmSiteHistory(ctx(), nullptr));
    found << check(new frmTeamStore(u"service=linnet"_s, {}, nullptr));
    found << check(new frmStoreOpen([](const SiteStore::SiteFilter &, QString *) {
        return QList<SiteStore::Site>{{u"id"_s,
                                       u"North School"_s,
                                       u"north.mdb"_s,
                                       QDateTime::currentDateTimeUtc(),
                                       u"ann@office"_s,
                                       QString(),
                                       {},
                                       true}};
    }));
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
