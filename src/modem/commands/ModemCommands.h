#pragma once

#include "link/LinkExecutor.h"

#include <QString>

#include <functional>

class MainWindowHost;
class ModemMenus;
class ModemScreen;
class ModModem;
struct AppContext;

// The modem connection commands of the user-interface thread (or the command
// line's): connect by dialling a number, manual connect, release, and the
// remote-modem connection test. What they show goes through the prompter and
// the ModemScreen; the link state through ModemMenus; every exchange with the
// modem runs on the link thread through the link executor.
class ModemCommands {
public:
    struct Hooks {
        MainWindowHost *host = nullptr; // none on the command line
        LinkExecutor link;              // runs the exchanges where the link lives; by default, right here
        // Shows the manual connection window (frmManConnect) modally.
        std::function<void()> showManualConnect;
    };

    static inline const QString kModemTitle = QStringLiteral("System Configuration");
    static inline const QString kTryAgain = QStringLiteral("Modem Release Unsuccessful. Do you want to try again?");
    static inline const QString kPortNotInitialized =
        QStringLiteral("Port not initialized properly. Do you want to try again?");

    ModemCommands(AppContext &context, ModModem &modem, ModemScreen &screen, ModemMenus &menus, Hooks hooks);

    // Initialises the modem, dials the number and waits for the connection;
    // true when linked.
    bool ConnectModem(const QString &number);
    // Wakes the modem and hangs up; the port stays open. False (after "Modem
    // does not respond.") when the modem did not answer.
    bool ReleaseModem();
    // The phone list's Dial button: the number box's text is dialled over the
    // port opened with RTS/CTS handshaking. True when linked.
    bool dialNumber(const QString &number);

    void mnuModemRelease_Click();
    void mnuManualConnect_Click();

    // The manual connection window's Connect: takes the line the user dialled
    // on the telephone. Returns the connection code (0 when linked).
    int manualConnect();
    // Its Cancel: hangs up, offering the release command again on failure.
    void manualCancel();

    // The remote-modem wizard's test of the modem on RemotePort.
    bool TestConnections();
    void setRemotePort(int port);
    bool sendModemCommand(const QString &command);

private:
    void link(const std::function<void()> &job);
    QString title() const;
    int port() const;
    bool progressOpen() const;
    void showConnectResult(int code, const QString &connectedText);
    // The connection wait ended in a way that may leave the modem off-hook.
    static bool callMayBeUp(int code);
    // Opens the link's port with hardware handshaking (an open port is used
    // unchanged). On failure, logs the cause the port gave under the window and
    // procedure that asked, and returns it.
    QString openPort(const QString &form, const QString &procedure);
    // After the command's own failure message: why the port could not be
    // opened (nothing when cause is empty).
    void showOpenFailure(const QString &cause);

    AppContext &m_context;
    ModModem &m_modem;
    ModemScreen &m_screen;
    ModemMenus &m_menus;
    Hooks m_hooks;
};
