// The port search against linnet-sim over a real pseudo-terminal, driven
// through the port window and its wizard, with the link on its own thread.
#include "Programs.h"
#include "TempAppFolder.h"
#include "WindowControls.h"
#include "WizardDriver.h"

#include "link/LinkThread.h"
#include "link/ModComm.h"
#include "modemui/ports/PortWindows.h"
#include "modemui/ports/frmComPort.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/QtSerialPort.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

TEST(PtyPortSearch, SimulatorOnPortThreeIsFoundAndTakenOnlyOnOk)
{
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    TempAppFolder app;
    AppContext &ctx = app.context();
    ctx.state.variant.ModelName = QStringLiteral("LN-96");
    // CommPort starts at 11 so the later checks can tell whether the search changed the setting
    // before OK (it must not) and after OK (it must become 3).
    ctx.state.settings.CommPort = 11;

    PortMap ports;
    // Every port maps to a file that does not exist, so only port 3, mapped next to the
    // simulator's pseudo-terminal, can answer the search.
    for (int p = PortMap::kFirstPort; p <= PortMap::kLastPort; ++p)
        ports.setDevice(p, app.file(QStringLiteral("no-such-tty") + QString::number(p)));
    ports.setDevice(3, sim.path());
    QtSerialPort port;
    ModComm comm(port, ports, LinkSettings::of(ctx.state), ctx.log, ctx.paths, ctx.clock);
    LinkThread link;

    WindowRegistry registry;
    PortLink portLink;
    portLink.comm = &comm;
    // Jobs that the window hands over run on the link thread, not on the test's thread.
    portLink.link = LinkExecutor([&link](const std::function<void()> &job) { link.call(job); });
    registerPortWindows(registry, portLink);
    std::unique_ptr<frmComPort> window(
        qobject_cast<frmComPort *>(registry.create(QStringLiteral("frmComPort"), ctx, nullptr)));
    ASSERT_NE(window, nullptr);
    window->show();

    QList<int> bar;
    QString result;
    // The driver polls every 10 ms while the click on cmdAuto sits in the wizard's modal loops,
    // pressing Next twice and then Finish.
    WizardDriver driver({{"frmCommType", "cmdNext"}, {"frmCommWarning", "cmdNext"}, {"frmCommResults", "cmdFinish"}});
    // Listeners are attached as each page first appears, because the progress bar and the result
    // box exist only on their own pages.
    driver.onShown = [&](QWidget *page) {
        if (auto *progress = page->findChild<QProgressBar *>(QStringLiteral("ProgressBar1")))
            QObject::connect(progress, &QProgressBar::valueChanged, [&bar](int v) { bar.append(v); });
        if (auto *text = page->findChild<QLineEdit *>(QStringLiteral("txtComport")))
            QObject::connect(text, &QLineEdit::textChanged, [&result](const QString &t) { result = t; });
    };
    WindowControls::click(window.get(), QStringLiteral("cmdAuto"));
    // The click returns only after the wizard has closed, so by then every step should have been
    // taken.
    ASSERT_TRUE(driver.finished()) << driver.windowsSeen.join(QLatin1Char(' ')).toStdString();

    EXPECT_EQ(bar, (QList<int>{6, 12, 18, 100}));
    EXPECT_EQ(result, QStringLiteral("LN-96 System found on Com3:"));
    auto *list = window->findChild<QComboBox *>(QStringLiteral("cboPort"));
    EXPECT_EQ(list->currentText(), QStringLiteral("3"));
    // Until OK, the search leaves the setting at 11 and the port closed.
    EXPECT_EQ(ctx.state.settings.CommPort, 11);
    EXPECT_FALSE(link.call([&port] { return port.isOpen(); }));

    WindowControls::click(window.get(), QStringLiteral("cmdOK"));
    EXPECT_EQ(ctx.state.settings.CommPort, 3);
    EXPECT_TRUE(window->closedWithOK());
    // The chosen port is the one the next exchange opens.
    // (A job gets the settings as they are when it is handed to the link.)
    EXPECT_TRUE(link.call([&comm, settings = LinkSettings::of(ctx.state)] {
        comm.useSettings(settings);
        return comm.Init_Comm(0);
    }));
    EXPECT_EQ(link.call([&port] { return port.device(); }), sim.path());
    // The port is closed on the link thread, where it was opened.
    link.call([&comm] { comm.Exit_Comm(); });
}
