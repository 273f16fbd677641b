/*
 * Shared fixture for in-process transfer tests. A TransferCommands runs on a TransferEngine and
 * ModComm over a FakeSerialPort, whose responder passes every write to a SimCore and returns what
 * the simulator has due at the manual clock's current time. RecordingScreen and TestHost stand in
 * for the windows and keep what they are told. The helpers read back the frames written, the
 * working database and the communications log. The constructor's initialiser list uses clock,
 * port, ports, comm and engine in declaration order, and commands is declared last because it
 * takes app, engine, screen and host.
 */
#pragma once

#include "FakeSerialPort.h"
#include "SimCore.h"
#include "SimProgramming.h"
#include "TempAppFolder.h"
#include "core/ProgressSink.h"
#include "core/WindowlessHost.h"
#include "link/ModComm.h"
#include "link/transfer/TransferCommands.h"
#include "link/transfer/TransferEngine.h"
#include "link/transfer/TransferScreen.h"
#include "platform/Database.h"
#include "platform/Windows1252.h"
#include "platform/serial/PortMap.h"

#include <QFile>

#include <gtest/gtest.h>

// Records what the progress window and the main window are asked to show.
class RecordingScreen : public TransferScreen, public ProgressSink {
public:
    void showProgress() override { events << QStringLiteral("show"); }
    void closeProgress() override { events << QStringLiteral("close"); }
    // Both sinks are the screen itself, so link progress and transfer progress land in the same
    // shown and percents lists.
    ProgressSink &sink() override { return *this; }
    ProgressSink &linkSink() override { return *this; }
    void setMainWindowEnabled(bool enabled) override
    {
        events << (enabled ? QStringLiteral("enable") : QStringLiteral("disable"));
    }
    void showExceptions(const QString &text, const QString &logFileName) override
    {
        exceptions << text + QStringLiteral(" [") + logFileName + QStringLiteral("]");
    }

    // Each call is stored as label|text|percent. An empty text gives "Finished||100".
    void WhatToDisplay(const QString &label, const QString &text, int percent) override
    {
        shown << label + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(percent);
        percents << percent;
    }
    void SetModemComm() override {}
    void SetModemRelease() override {}
    void ChangeCaption(const QString &) override {}

    // Percentages shown, a value repeated at once counted once.
    QList<int> distinctPercents() const
    {
        // Only neighbouring repeats collapse: 10, 10, 20, 10 gives 10, 20, 10, so a value that
        // falls back still shows.
        QList<int> values;
        for (int p : percents)
            if (values.isEmpty() || values.last() != p)
                values << p;
        return values;
    }

    // events holds show, close, enable and disable in call order; exceptions holds each text with
    // its log file name in brackets.
    QStringList events, shown, exceptions;
    QList<int> percents;
};

class TestHost : public WindowlessHost {
public:
    // This title is what the tests expect in captions and in the title of prompts.
    TestHost() : WindowlessHost(QStringLiteral("Linnet Programming Tool")) {}
    void File_Menu_Options() override { ++fileMenuOptions; }
    void DisableAllRootMenus() override { menus << QStringLiteral("disable"); }
    void InableAllRootMenus() override { menus << QStringLiteral("enable"); }
    // Records the title and always returns true, so a command never stops at the step that saves
    // open editors.
    bool SaveOpenForms(const QString &title, OpenFormChanges = OpenFormChanges::Ask) override
    {
        saveOpenForms << title;
        return true;
    }
    void showSwitchBoard() override { ++switchBoard; }

    QStringList menus, saveOpenForms;
    int fileMenuOptions = 0;
    int switchBoard = 0;
};

// The Send and Receive commands against a simulated controller on the
// in-memory port; the manual clock makes every time-out instant.
class TransferFixture : public ::testing::Test {
protected:
    // The port takes the manual clock, so waits on the port resolve against that clock rather than
    // real time.
    TransferFixture()
        : port(clock), comm(port, ports, LinkSettings::of(state), app.context().log, app.context().paths, clock),
          engine(comm, app.context().log, app.context().paths), programming(app.context().paths.DefaultDbPath()),
          commands(app.context(), engine, screen, {&host, nullptr, [this] { ++updateData; }, {}, [](int) {}, {}})
    {
        state.variant.ModelName = QStringLiteral("Linnet");
        state.variant.ProductTitle = QStringLiteral("Linnet Programming Tool");
        programming.attach(sim);
        // Every write reaches the simulator stamped with the clock's now, and the port returns
        // only what the simulator has due by then.
        port.setResponder([this](const QByteArray &written) {
            sim.receive(written.constData(), std::size_t(written.size()), clock.now());
            return sim.takeDue(clock.now());
        });
        const AppPaths &paths = app.context().paths;
        // The working database is rebuilt from the default for every test. Owner write permission
        // is added so that work() and the commands can change the copy.
        QFile::remove(paths.TempDbPath());
        EXPECT_TRUE(QFile::copy(paths.DefaultDbPath(), paths.TempDbPath()));
        QFile::setPermissions(paths.TempDbPath(), QFile::permissions(paths.TempDbPath()) | QFile::WriteOwner);
        // A current file name is set. Tests that clear it exercise the path with nothing open.
        state.CurrentFileName = app.file(QStringLiteral("site.mdb"));
    }

    // Runs SQL on the working copy the commands transfer. A failure stops the test with the
    // statement and the SQLite error.
    void work(const QString &sql)
    {
        Database db(app.context().paths.TempDbPath());
        ASSERT_TRUE(db.exec(sql)) << sql.toStdString() << db.lastError().toStdString();
    }
    QList<QVariantList> rows(const QString &path, const QString &sql)
    {
        Database db(path);
        return db.rows(sql).value_or(QList<QVariantList>{});
    }
    // Bodies the tool sent (frames without checksum and terminator).
    QStringList framesSent() const
    {
        // Writes of five bytes or fewer, such as a lone ACK, are skipped. A frame ends in CR and
        // NUL, and the last five bytes are cut off before decoding.
        QStringList bodies;
        for (const QByteArray &w : port.writes())
            if (w.size() > 5 && w.endsWith(QByteArray("\r\0", 2)))
                bodies << Windows1252::decode(w.left(w.size() - 5));
        return bodies;
    }
    QStringList commLog()
    {
        QFile f(app.context().paths.CommLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Lines are split on CRLF with empty ones dropped, and the first line is skipped by
        // mid(1).
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
    }
    QStringList messages() { return app.prompter().texts(); }

    // app comes first: state and the paths that the later members use come from its context.
    TempAppFolder app;
    AppState &state = app.context().state;
    ManualClock clock;
    FakeSerialPort port;
    PortMap ports;
    ModComm comm;
    TransferEngine engine;
    SimCore sim;
    SimProgramming programming;
    RecordingScreen screen;
    TestHost host;
    // Counted by the hook handed to commands, so tests can see whether the post-receive update
    // ran.
    int updateData = 0;
    TransferCommands commands;
};
