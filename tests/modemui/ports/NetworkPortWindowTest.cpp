// The network port of the port window: the small window that takes host, port
// and protocol, and what the port window keeps of it on OK.
#include "PortFixture.h"
#include "WindowControls.h"
#include "WizardDriver.h"

#include "modemui/ports/PortWindows.h"
#include "modemui/ports/frmComPort.h"
#include "modemui/ports/frmNetworkPort.h"
#include "ui/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
struct Entry {
    const char *host;
    const char *port;
    bool raw;             // Raw TCP chosen instead of RFC 2217
    const char *expected; // the device taken, or "" when refused
    const char *message;  // the refusal
};

const Entry kEntries[] = {
    {"192.168.1.20", "4001", false, "rfc2217://192.168.1.20:4001", ""},
    {" serial-7.site.lan ", " 23 ", true, "tcp://serial-7.site.lan:23", ""},
    {"fe80::1", "65535", true, "tcp://[fe80::1]:65535", ""},
    {"[::1]", "1", false, "rfc2217://[::1]:1", ""},
    {"", "4001", false, "", "Enter the host name or address of the serial server."},
    {"   ", "4001", false, "", "Enter the host name or address of the serial server."},
    {"192.168.1.20", "0", false, "", "The port must be a number from 1 to 65535."},
    {"192.168.1.20", "70000", false, "", "The port must be a number from 1 to 65535."},
    {"192.168.1.20", "", false, "", "The port must be a number from 1 to 65535."},
    {"192.168.1.20", "-4001", false, "", "The port must be a number from 1 to 65535."},
    {"192.168.1.20", "40 01", false, "", "The port must be a number from 1 to 65535."},
    {"serial 7", "4001", false, "", "\"serial 7\" is not a host name or address."},
    {"host:4001", "4001", false, "", "\"host:4001\" is not a host name or address."},
    {"host/x", "4001", false, "", "\"host/x\" is not a host name or address."},
};

class NetworkPortWindowTest : public PortFixture, public WindowControls {
protected:
    NetworkPortWindowTest()
    {
        PortLink link;
        link.comm = &comm;
        link.deviceExists = [this](const QString &path) { return exists(path); };
        registerPortWindows(registry, link);
    }

    frmComPort *openPortWindow()
    {
        window.reset(qobject_cast<frmComPort *>(registry.create(u"frmComPort"_s, app.context(), nullptr)));
        EXPECT_NE(window, nullptr);
        window->show();
        return window.get();
    }
    // Clicks "Network port..." while the driver works the network window.
    void throughNetworkWindow(WizardDriver &driver)
    {
        click(window.get(), u"cmdNetwork"_s);
        EXPECT_TRUE(driver.finished()) << driver.windowsSeen.join(u' ').toStdString();
    }
    QString shownDevice() { return control<QLabel>(window.get(), u"lblDevice"_s)->text(); }
    SettingsValues &settings() { return app.context().state.settings; }

    WindowRegistry registry;
    std::unique_ptr<frmComPort> window;
};
} // namespace

// Each entry is taken as the device the link reads back, or refused with a
// message that leaves the window open and what was typed in place.
TEST_F(NetworkPortWindowTest, TakesValidEntriesAndRefusesOthersKeepingTheText)
{
    for (const Entry &e : kEntries) {
        app.prompter().clear();
        frmNetworkPort dialog(app.prompter(), u"tcp://old-server:4001"_s);
        dialog.show();
        // The window starts with the port in use.
        EXPECT_EQ(control<QLineEdit>(&dialog, u"txtHost"_s)->text(), u"old-server"_s);
        EXPECT_TRUE(control<QRadioButton>(&dialog, u"optRawTcp"_s)->isChecked());
        replaceText(control<QLineEdit>(&dialog, u"txtHost"_s), QString::fromLatin1(e.host));
        replaceText(control<QLineEdit>(&dialog, u"txtPort"_s), QString::fromLatin1(e.port));
        control<QRadioButton>(&dialog, e.raw ? u"optRawTcp"_s : u"optRfc2217"_s)->setChecked(true);
        click(&dialog, u"cmdOK"_s);
        const QString expected = QString::fromLatin1(e.expected);
        if (!expected.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << e.host;
            EXPECT_EQ(dialog.device(), expected);
            EXPECT_TRUE(app.prompter().texts().isEmpty()) << e.host;
            continue;
        }
        EXPECT_EQ(app.prompter().texts(), QStringList{QString::fromLatin1(e.message)}) << e.host << " " << e.port;
        EXPECT_EQ(app.prompter().asked().value(0).title, u"Network port"_s);
        EXPECT_TRUE(dialog.isVisible()) << e.host;
        EXPECT_EQ(dialog.device(), u"tcp://old-server:4001"_s);
        EXPECT_EQ(control<QLineEdit>(&dialog, u"txtHost"_s)->text(), QString::fromLatin1(e.host));
        EXPECT_EQ(control<QLineEdit>(&dialog, u"txtPort"_s)->text(), QString::fromLatin1(e.port));
    }
}

TEST_F(NetworkPortWindowTest, NewEntryDefaultsToRfc2217AndUseComPortNeedsANetworkPort)
{
    frmNetworkPort dialog(app.prompter(), QString());
    EXPECT_TRUE(control<QRadioButton>(&dialog, u"optRfc2217"_s)->isChecked());
    EXPECT_TRUE(control<QLineEdit>(&dialog, u"txtHost"_s)->text().isEmpty());
    EXPECT_FALSE(enabled(&dialog, u"cmdUseComPort"_s));
    frmNetworkPort inUse(app.prompter(), u"rfc2217://10.0.0.9:7001"_s);
    EXPECT_TRUE(enabled(&inUse, u"cmdUseComPort"_s));
    EXPECT_EQ(control<QLineEdit>(&inUse, u"txtPort"_s)->text(), u"7001"_s);
    // A hand-written setting that names no server is shown, not dropped.
    frmNetworkPort unreadable(app.prompter(), u"serial-7:4001"_s);
    EXPECT_EQ(control<QLineEdit>(&unreadable, u"txtHost"_s)->text(), u"serial-7:4001"_s);
    EXPECT_TRUE(enabled(&unreadable, u"cmdUseComPort"_s));
}

// Through the port window: the entry is kept in the settings only on the port
// window's OK, and the label says which device the link will use.
TEST_F(NetworkPortWindowTest, PortWindowKeepsTheNetworkPortOnlyOnOk)
{
    settings().CommPort = 3;
    ASSERT_TRUE(comm.Init_Comm(0));
    openPortWindow();
    WizardDriver driver({{u"frmNetworkPort"_s, u"cmdOK"_s}});
    driver.onShown = [](QWidget *w) {
        replaceText(control<QLineEdit>(w, u"txtHost"_s), u"10.0.0.9"_s);
        replaceText(control<QLineEdit>(w, u"txtPort"_s), u"4001"_s);
    };
    throughNetworkWindow(driver);
    EXPECT_TRUE(settings().NetworkPort.isEmpty()); // not before OK
    EXPECT_EQ(shownDevice(), u"The link uses the network port\nrfc2217://10.0.0.9:4001\ninstead of COM3's device:\n"_s +
                                 device(3) + u" (not present)"_s);
    click(window.get(), u"cmdOK"_s);
    EXPECT_EQ(settings().NetworkPort, u"rfc2217://10.0.0.9:4001"_s);
    EXPECT_EQ(settings().CommPort, 3);
    EXPECT_FALSE(port.isOpen()); // the next exchange opens the network port
    EXPECT_EQ(LinkSettings::of(app.context().state).device(ports), u"rfc2217://10.0.0.9:4001"_s);

    // Cancel in the network window, or "Use COM port" there and Cancel in the
    // port window, changes nothing.
    const std::pair<QString, QString> cancels[] = {{u"cmdCancel"_s, u"cmdOK"_s}, {u"cmdUseComPort"_s, u"cmdCancel"_s}};
    for (const auto &[inNetworkWindow, inPortWindow] : cancels) {
        openPortWindow();
        WizardDriver cancel({{u"frmNetworkPort"_s, inNetworkWindow}});
        throughNetworkWindow(cancel);
        click(window.get(), inPortWindow);
        EXPECT_EQ(settings().NetworkPort, u"rfc2217://10.0.0.9:4001"_s) << inNetworkWindow.toStdString();
    }

    // "Use COM port" and OK go back to the COM port's device.
    openPortWindow();
    WizardDriver back({{u"frmNetworkPort"_s, u"cmdUseComPort"_s}});
    throughNetworkWindow(back);
    EXPECT_EQ(shownDevice(), device(3) + u" (not present)"_s);
    click(window.get(), u"cmdOK"_s);
    EXPECT_TRUE(settings().NetworkPort.isEmpty());
    EXPECT_EQ(LinkSettings::of(app.context().state).device(ports), device(3));
}

// A device given on the command line wins over the network port, and the
// search for a controller goes over the COM ports, not the network port.
TEST_F(NetworkPortWindowTest, CommandLineDeviceAndTheSearchLeaveTheNetworkPortAside)
{
    settings().NetworkPort = u"tcp://10.0.0.9:4001"_s;
    LinkSettings link = LinkSettings::of(app.context().state);
    EXPECT_EQ(link.device(ports), u"tcp://10.0.0.9:4001"_s);
    ports.setOverride(u"/dev/pts/9"_s);
    EXPECT_EQ(link.device(ports), u"/dev/pts/9"_s);
    openPortWindow();
    EXPECT_FALSE(shownDevice().contains(u"network port"_s));
    EXPECT_TRUE(shownDevice().contains(u"This run uses /dev/pts/9"_s));
    ports.setOverride(QString());

    existing = {5};
    controllerOn(5);
    comm.useSettings(link);
    openPortWindow();
    WizardDriver driver(
        {{u"frmCommType"_s, u"cmdNext"_s}, {u"frmCommWarning"_s, u"cmdNext"_s}, {u"frmCommResults"_s, u"cmdFinish"_s}});
    click(window.get(), u"cmdAuto"_s);
    EXPECT_TRUE(driver.finished()) << driver.windowsSeen.join(u' ').toStdString();
    EXPECT_EQ(dateRequests, 1);
    EXPECT_FALSE(shownDevice().contains(u"network port"_s));
    click(window.get(), u"cmdOK"_s);
    EXPECT_EQ(settings().CommPort, 5);
    EXPECT_TRUE(settings().NetworkPort.isEmpty()); // the controller found is the one to use
}
