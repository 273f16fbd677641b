// A long Send or Receive that ends while the technician works in another
// program is told on the desktop in the words of its outcome message; a short
// one, or one that ends with the tool in front, is not. The notifications go
// over a private session bus to a stand-in notification service.
#include "PrivateBus.h"
#include "ToolFixture.h"

#include <QScopeGuard>

namespace {
const QString kSessionBus = QStringLiteral("DBUS_SESSION_BUS_ADDRESS");
} // namespace

TEST_F(ToolTransfer, ALongTransferEndingInTheBackgroundIsToldOnTheDesktop)
{
    if (!PrivateBus::installed())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    BusStandIn desktop(bus.address(), {QStringLiteral("--no-login1")});
    ASSERT_TRUE(desktop.ready());
    const bool hadBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const auto restoreBus = qScopeGuard([&] {
        if (hadBus)
            qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    });
    const QString notify = QStringLiteral("NOTIFY ");
    // The technician turns to another program, or stays with the tool, while
    // the transfer runs.
    const auto receive = [&](bool toolActive) {
        QApplication::setActiveWindow(toolActive ? menu.get() : nullptr);
        watcher.onValue = [&](int) { QApplication::setActiveWindow(toolActive ? menu.get() : nullptr); };
        app.prompter().clear();
        link->mnuRx_Click();
        watcher.onValue = nullptr;
    };

    connectTo(startSim());
    struct Case {
        const char *what;
        qint64 afterMs;
        bool toolActive;
        bool told;
    };
    const Case cases[] = {
        {"long, the tool in the background", 0, false, true},
        {"long, the tool in front", 0, true, false},
        {"short, the tool in the background", 60000, false, false},
    };
    for (const Case &c : cases) {
        link->notice().setAfter(c.afterMs);
        const qsizetype before = desktop.lines(notify).size();
        receive(c.toolActive);
        ASSERT_EQ(prompts().value(0), QStringLiteral("Receive Data completed successfully.")) << c.what;
        desktop.waitFor([&] { return desktop.lines(notify).size() > before; }, c.told ? 5000 : 500);
        const QStringList told = desktop.lines(notify).mid(before);
        if (c.told)
            EXPECT_EQ(told, QStringList{notify + kTitle + QStringLiteral("|Receive Data completed successfully.")})
                << c.what;
        else
            EXPECT_TRUE(told.isEmpty()) << c.what << ": " << told.join(u'\n').toStdString();
    }

    // A failure is told in its message's words, its lines one by one.
    connectTo(app.file(QStringLiteral("ttyGone0")));
    link->notice().setAfter(0);
    const qsizetype before = desktop.lines(notify).size();
    receive(false);
    const QString failure = prompts().value(0);
    ASSERT_TRUE(failure.startsWith(QStringLiteral("Error receiving data"))) << failure.toStdString();
    ASSERT_TRUE(desktop.waitFor([&] { return desktop.lines(notify).size() > before; }, 5000));
    EXPECT_EQ(desktop.lines(notify).value(before),
              notify + kTitle + u'|' + QString(failure).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")));
}
