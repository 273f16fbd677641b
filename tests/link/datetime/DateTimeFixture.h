/*
 * Builds the Date/Time command against a simulated controller on an in-memory port. Each write to
 * the port goes into SimCore at the manual clock's current time, and the replies due at that time
 * become the port's answer. PcClock pins the PC's wall time, BusyHost counts menu disabling and
 * enabling and lists loaded windows, and RecordingScreen keeps each progress caption. run() builds
 * a fresh command each call, with hooks that count dialogs and hand them the session, then
 * triggers it; received() lists what the simulator took in.
 */
#pragma once

#include "FakeSerialPort.h"
#include "LinkFixture.h"
#include "SimCore.h"
#include "SimDateTime.h"
#include "TempAppFolder.h"
#include "core/WindowlessHost.h"
#include "link/ModComm.h"
#include "link/datetime/DateTimeCommand.h"
#include "link/datetime/DateTimeEngine.h"
#include "link/datetime/DateTimeScreen.h"
#include "platform/serial/PortMap.h"

#include <gtest/gtest.h>

// The PC's wall clock stopped at 5 March 2007 09:04:07.
class PcClock : public Clock {
public:
    // The steady time follows the fixture's manual clock, while the wall time stays fixed.
    explicit PcClock(const ManualClock &steady) : m_steady(steady) {}
    TimePoint now() const override { return m_steady.now(); }
    // This fixed moment is why the corrected controller clock is always sent as "T090407030507".
    QDateTime wallNow() const override { return QDateTime(QDate(2007, 3, 5), QTime(9, 4, 7)); }

private:
    const ManualClock &m_steady;
};

// A main window whose loaded windows a test sets.
class BusyHost : public WindowlessHost {
public:
    struct Loaded {
        QString name, caption;
    };
    // By default only the main menu is loaded, which the command must not treat as busy.
    QList<Loaded> windows{{QStringLiteral("frmMenu"), QStringLiteral("Linnet Programming Tool")}};
    int disabled = 0, enabled = 0;

    void DisableAllRootMenus() override { ++disabled; }
    void InableAllRootMenus() override { ++enabled; }
    int loadedWindowCount() const override { return int(windows.size()); }
    // QList::value returns a default Loaded for an index out of range, so the caption and name are
    // then empty.
    QString loadedWindowCaption(int i) const override { return windows.value(i).caption; }
    QString loadedWindowName(int i) const override { return windows.value(i).name; }
};

class RecordingScreen : public DateTimeScreen {
public:
    // Each call is kept as "caption | line". `open` stays true until closeProgress, so a test can
    // check that the screen was closed.
    void showProgress(const QString &caption, const QString &line) override
    {
        shown << caption + QStringLiteral(" | ") + line;
        open = true;
    }
    void closeProgress() override { open = false; }
    QStringList shown;
    bool open = false;
};

// The Date/Time command against the simulated controller on the in-memory
// port; the controller's clock stands at 1 January 2006 12:00:00 until set.
class DateTimeFixture : public LinkFixture {
protected:
    // pcClock is declared before engine, and engine is handed pcClock in this list, so the
    // members' declaration order matters. The simulated clock starts at 12:00:00 on 01/01/06,
    // which the controller reports as "T120000010106".
    DateTimeFixture()
        : pcClock(clock), controllerClock([] { return QDateTime(QDate(2006, 1, 1), QTime(12, 0, 0)); }),
          engine(comm, pcClock)
    {
        AppState &state = app.context().state;
        state.variant.ModelName = QStringLiteral("Linnet");
        state.variant.ProductTitle = QStringLiteral("Linnet Programming Tool");
        controllerClock.attach(sim);
        // The manual clock is not advanced here, so a write gets back only the replies the
        // simulator has due at that same instant.
        port.setResponder([this](const QByteArray &written) {
            sim.receive(written.constData(), std::size_t(written.size()), clock.now());
            return sim.takeDue(clock.now());
        });
    }

    // Runs the command; the dialog hook records the session it was given.
    void run(std::function<void(DateTimeSession &)> dialog = {})
    {
        // A new command per run, so lastResult and lastSession describe only this run.
        DateTimeCommand::Hooks hooks;
        hooks.host = &host;
        // The hook records whether the in-progress flag is set while the dialog would be open,
        // then hands the session to the test's callback, if one was given.
        hooks.showDialog = [this, dialog](DateTimeSession &session) {
            ++dialogs;
            inProgressDuringDialog = app.context().state.DateTimeInProgress();
            if (dialog)
                dialog(session);
        };
        command = std::make_unique<DateTimeCommand>(app.context(), engine, screen, std::move(hooks));
        command->mnuDate_Click();
    }

    // Bodies of the valid frames the controller received.
    QStringList received() const
    {
        QStringList out;
        for (const QByteArray &f : sim.framesReceived())
            out << QString::fromLatin1(f);
        return out;
    }

    PcClock pcClock;
    SimCore sim;
    SimDateTime controllerClock;
    DateTimeEngine engine;
    RecordingScreen screen;
    BusyHost host;
    std::unique_ptr<DateTimeCommand> command;
    int dialogs = 0;
    bool inProgressDuringDialog = false;
};
