// Writes pictures of the whole screen with the main window and each window of
// the tool on it, for checking by eye that every window is within reach:
// screenfit_screens OUTPUT_DIR, on a display (the offscreen platform cannot
// picture a whole screen), for example under Xvfb:
//   Xvfb :99 -screen 0 1366x768x24 &
//   DISPLAY=:99 QT_SCALE_FACTOR=2 screenfit_screens OUTPUT_DIR
#include "Screenshots.h"

#include "config/stations/StationsImportPlan.h"
#include "editors/EditorsRegistration.h"
#include "editors/options/frmDipSw.h"
#include "editors/schedules/ScheduleEvents.h"
#include "editors/schedules/frmEvent.h"
#include "editors/stations/frmImportPreview.h"
#include "modemui/ModemWindowsRegistration.h"
#include "platform/Database.h"
#include "shell/frmConnectionCheck.h"
#include "shell/frmDebug.h"
#include "shell/frmMenu.h"
#include "ui/WindowRegistry.h"

#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// Drains pending events five times with a 20 ms wait after each, about 100 ms in all, so that a
// window just shown or closed is laid out, placed and painted before the screen is pictured.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

void saveScreen(const Screenshots &run, const QString &name)
{
    settle();
    // grabWindow(0) pictures the whole primary screen, not one window, and the result is saved as
    // name.png in run.out.
    QGuiApplication::primaryScreen()->grabWindow(0).save(run.out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Shows a window of its own over the main window, pictures the screen, and closes it.
void picture(const Screenshots &run, QWidget *w, const QString &name)
{
    // Owning the window deletes it when picture returns, after close, so each window is gone
    // before the next is shown.
    std::unique_ptr<QWidget> owned(w);
    // A widget that is not a dialog would otherwise sit inside its parent, the main window; the
    // flag makes it a top-level window like a dialog.
    if (!qobject_cast<QDialog *>(w))
        w->setWindowFlag(Qt::Window);
    w->show();
    saveScreen(run, name);
    w->close();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Screenshots run(argc, argv, "screenfit_screens OUTPUT_DIR");
    // A nonzero status from Screenshots ends the program with that status before any window is
    // made.
    if (run.status() != 0)
        return run.status();
    AppState &state = run.ctx.state;
    state.variant.ProductTitle = QStringLiteral("Linnet");
    state.CurrentFileName = QStringLiteral("Untitled");
    // Three expansion boards and the clock board, so that each window shows every part it can.
    state.ExpansionBoards = 3;
    state.ClockBoard = true;

    WindowRegistry registry;
    registerEditorWindows(registry);
    registerModemWindows(registry);
    frmMenu menu(run.ctx, registry);
    run.ctx.host = &menu;
    menu.File_Menu_Options();
    menu.show();
    saveScreen(run, QStringLiteral("frmMenu"));

    for (const EditorEntry &entry : registry.editors()) {
        // An editor with numbered entries opens as number 1, any other as 0; unloadAllChildren
        // closes it before the next one opens.
        menu.commands().openEditor(entry.window, entry.numbered > 0 ? 1 : 0);
        saveScreen(run, entry.window);
        menu.unloadAllChildren();
    }
    // Every programming window at once, the page groups last in front.
    menu.commands().QuickMenu(QStringLiteral("All"));
    // Opening frmPage again after all are open brings it to the front for the picture.
    menu.commands().openEditor(QStringLiteral("frmPage"), 0);
    saveScreen(run, QStringLiteral("all-windows"));
    menu.unloadAllChildren();
    menu.showSwitchBoard();
    saveScreen(run, QStringLiteral("frmSwitchBoard"));

    // Only windows the registry makes by name that are not editors, each pictured under its
    // registry name.
    for (const QString &name : registry.names())
        if (!registry.editor(name))
            picture(run, registry.create(name, run.ctx, &menu), name);

    StationsImportPlan plan;
    // Twelve stations, each given the next number, where stations 3, 6, 9 and 12 (station % 3 is
    // zero) carry the note and the rest an empty one.
    for (int station = 1; station <= 12; ++station)
        plan.changes.append({station,
                             station + 1,
                             QStringLiteral("caller ID"),
                             QStringLiteral("Desk"),
                             QStringLiteral("Reception %1").arg(station),
                             station % 3 ? QString() : QStringLiteral("the leading zeros are gone"),
                             {}});
    picture(run, new frmImportPreview(QStringLiteral("/tmp/stations.csv"), plan, &menu),
            QStringLiteral("frmImportPreview"));
    picture(run, new frmDebug(run.ctx, &menu), QStringLiteral("frmDebug"));
    picture(run, new frmDipSw(DipOptions(), &menu), QStringLiteral("frmDipSw"));
    Database db(run.paths.TempDbPath());
    ScheduleEvents events(db, 1);
    picture(run, new frmEvent(run.ctx, events, -1, &menu), QStringLiteral("frmEvent"));
    picture(run,
            new frmConnectionCheck(
                [] {
                    // The check function returns one fixed Ok finding for the device, so the
                    // picture shows the same result on every run.
                    return QList<ConnectionFinding>{
                        {"device", "Device", ConnectionFinding::Result::Ok, "/dev/ttyUSB0 exists.", ""}};
                },
                &menu),
            QStringLiteral("frmConnectionCheck"));
    // A QDialog, so picture leaves its flags as they are and deletes it after the picture.
    auto *exportDialog = new QFileDialog(&menu, QStringLiteral("Export Stations"));
    exportDialog->setAcceptMode(QFileDialog::AcceptSave);
    picture(run, exportDialog, QStringLiteral("export-dialog"));
    return 0;
}
