/*
 * Carries out the modem menu and dialog commands. Each one shows progress and the hourglass
 * through ModemScreen, runs its exchanges on ModModem inside link() jobs, then reports through the
 * prompter and keeps the link state in ModemMenus and the dialled number in AppState. Results come
 * back from the jobs through local variables the lambdas capture by reference. ConnectModem
 * (initialise, dial, wait for the connection) is the core that dialNumber uses. ReleaseModem hangs
 * up and is reused by the connect paths, the release menu and the manual window's Cancel.
 */
#include "modem/commands/ModemCommands.h"

#include "core/AppContext.h"
#include "core/ErrorLog.h"
#include "core/MainWindowHost.h"
#include "link/ModComm.h"
#include "modem/commands/ModModem.h"
#include "modem/commands/ModemScreen.h"
#include "platform/serial/SerialPort.h"

#include <optional>

namespace {
const QString kInitializing = QStringLiteral("Status: Initializing...");
const QString kDialing = QStringLiteral("Status: Dialing...");
const QString kReleasing = QStringLiteral("Status: Releasing Modem Connection ...");
const QString kManualCaption = QStringLiteral("Manual Modem Connect");
const QString kManualInitializing = QStringLiteral("Status: Initializing ...");
const QString kTestCaption = QStringLiteral("Test Connection");
const QString kTestInitializing = QStringLiteral("Status: Initializing Port...");
const QString kTesting = QStringLiteral("Status: Testing Connection...");
} // namespace

ModemCommands::ModemCommands(AppContext &context, ModModem &modem, ModemScreen &screen, ModemMenus &menus, Hooks hooks)
    : m_context(context), m_modem(modem), m_screen(screen), m_menus(menus), m_hooks(std::move(hooks))
{
}

// Every call on ModModem in this file is made inside such a job, passing the modem's ModComm and
// the application state.
void ModemCommands::link(const std::function<void()> &job)
{
    m_hooks.link.run(m_modem.comm(), m_context.state, job);
}

QString ModemCommands::title() const
{
    return m_context.state.variant.ProductTitle;
}

int ModemCommands::port() const
{
    return m_context.state.settings.CommPort;
}

bool ModemCommands::progressOpen() const
{
    return m_context.state.busyWith(BusyWith::ProgressWindow);
}

void ModemCommands::showConnectResult(int code, const QString &connectedText)
{
    Prompter &prompter = m_context.prompter;
    switch (code) {
    case ModModem::Connected:
        prompter.message(connectedText, title(), Prompter::Information);
        m_menus.setLinked(true);
        break;
    case ModModem::WrongSpeed:
        prompter.message(QStringLiteral("Modem connect error."), title(), Prompter::Exclamation);
        break;
    case ModModem::Busy: prompter.message(QStringLiteral("Number dialed busy."), title(), Prompter::Exclamation); break;
    case ModModem::NoDialTone: prompter.message(QStringLiteral("No dial tone."), title(), Prompter::Exclamation); break;
    case ModModem::NoAnswer:
    case ModModem::NoCarrier:
        prompter.message(QStringLiteral("Modem connection failed."), title(), Prompter::Exclamation);
        break;
    default:
        prompter.message(QStringLiteral("response = ") + QString::number(code), title(), Prompter::Exclamation);
        break;
    }
}

bool ModemCommands::ConnectModem(const QString &number)
{
    const int comPort = port();
    m_screen.setBusyCursor(true);
    m_screen.setMainWindowEnabled(false);
    m_screen.showProgress(title(), kInitializing);

    // Starts as a failure value; only a 0 from ModemInit lets dialling go on.
    int init = 1;
    link([&] { init = m_modem.ModemInit(comPort); });
    if (init != 0) {
        // On each failure the main window is enabled again and the progress closed before the
        // message box, and the busy cursor is cleared after it.
        m_screen.setMainWindowEnabled(true);
        m_screen.closeProgress();
        m_context.prompter.message(QStringLiteral("Modem could not be initialized."), title(), Prompter::Exclamation);
        m_screen.setBusyCursor(false);
        return false;
    }

    m_screen.showProgress(title(), kDialing);
    int dial = ModModem::NoAnswer;
    link([&] { dial = m_modem.Dial(comPort, number); });
    // Only NoAnswer stops here, since Dial otherwise returns 0. The outcome of the call itself is
    // waited for next.
    if (dial == ModModem::NoAnswer) {
        m_screen.setMainWindowEnabled(true);
        m_screen.closeProgress();
        m_context.prompter.message(QStringLiteral("Modem not responding"), title(), Prompter::Exclamation);
        m_screen.setBusyCursor(false);
        return false;
    }

    int code = ModModem::NoAnswer;
    link([&] { code = m_modem.ModemConnect(comPort); });
    m_screen.setMainWindowEnabled(true);
    m_screen.closeProgress();
    showConnectResult(code, QStringLiteral("Modem connected successfully."));
    // The result message comes first, and then a call that may still be up is hung up. For
    // example, WrongSpeed shows "Modem connect error." and ReleaseModem then sends ATH.
    if (callMayBeUp(code))
        ReleaseModem();
    m_screen.setBusyCursor(false);
    // The number is kept only on a full connection; ReleaseModem clears it again.
    if (code == ModModem::Connected)
        m_context.state.DialledNumber = number;
    return code == ModModem::Connected;
}

bool ModemCommands::callMayBeUp(int code)
{
    // A modem still waiting for its call, one that reported NO CARRIER (it may
    // still be off-hook), and a call at a speed the link cannot use are all
    // hung up; BUSY and NO DIAL TONE leave the modem on-hook already.
    return code == ModModem::NoAnswer || code == ModModem::NoCarrier || code == ModModem::WrongSpeed;
}

bool ModemCommands::ReleaseModem()
{
    const int comPort = port();
    bool released = false;
    // hangUp is false only when the modem did not answer the wake-up, and then the menus and the
    // dialled number stay as they were.
    link([&] { released = m_modem.hangUp(comPort); });
    if (!released) {
        m_context.prompter.message(QStringLiteral("Modem does not respond."), title(), Prompter::Exclamation);
        return false;
    }
    m_menus.setLinked(false);
    m_context.state.DialledNumber.clear();
    return true;
}

QString ModemCommands::openPort(const QString &form, const QString &procedure)
{
    QString cause;
    link([&] {
        // The failure text is taken from the ModComm inside the same job, right after the failed
        // open.
        if (!m_modem.comm().Init_Comm(SerialPort::HandshakeRtsCts))
            cause = m_modem.comm().openFailure();
    });
    // An empty cause means the port is open; showOpenFailure shows nothing for it.
    if (!cause.isEmpty())
        m_context.log.LogError(ErrNo::DeviceNotAvailable, cause, form, form, procedure);
    return cause;
}

void ModemCommands::showOpenFailure(const QString &cause)
{
    if (!cause.isEmpty())
        m_context.prompter.message(cause, title(), Prompter::Exclamation);
}

bool ModemCommands::dialNumber(const QString &number)
{
    if (number.isEmpty()) {
        m_context.prompter.message(QStringLiteral("Please enter the number to dial."), title(), Prompter::Exclamation);
        return false;
    }
    // An open port (a link already up, or a direct cable) is used unchanged.
    const QString cause = openPort(QStringLiteral("frmPhoneList"), QStringLiteral("cmdDial"));
    // The settle pause runs as a link job, so it falls between opening the port and initialising
    // the modem where those exchanges run. ConnectModem is tried even when opening failed.
    link([&] { m_modem.clock().sleepFor(ModModem::kSettle); });
    const bool connected = ConnectModem(number);
    // The open failure comes after ConnectModem's own message, and only when no link came up.
    if (!connected)
        showOpenFailure(cause);
    return connected;
}

void ModemCommands::mnuModemRelease_Click()
{
    AppState &state = m_context.state;
    // The main window's closing reads this mark while the release runs.
    std::optional<BusyScope> releasing(std::in_place, state, BusyWith::ModemRelease);
    // Each round shows the release layout and tries the hang-up. On failure the screen is restored
    // and the user is asked; any answer other than Yes ends the loop without a release.
    for (;;) {
        m_screen.setBusyCursor(true);
        m_screen.setMainWindowEnabled(false);
        m_screen.showRelease(kReleasing);
        if (ReleaseModem())
            break;
        m_screen.setBusyCursor(false);
        m_screen.closeProgress();
        if (m_context.prompter.ask(kTryAgain, kModemTitle, Prompter::YesNo, Prompter::Exclamation) !=
            Prompter::AnswerYes)
            break;
    }
    m_screen.setMainWindowEnabled(true);
    m_screen.setBusyCursor(false);
    m_screen.closeProgress();
    releasing.reset();
}

void ModemCommands::mnuManualConnect_Click()
{
    for (;;) {
        // An open progress window means another command is running, so this returns at once, on a
        // retry as well.
        if (progressOpen())
            return;
        m_screen.setBusyCursor(true);
        m_screen.showProgress(kManualCaption, kManualInitializing);
        const int comPort = port();
        const QString cause = openPort(QStringLiteral("frmMenu"), QStringLiteral("mnuManualConnect"));
        bool ready = false;
        // The modem is initialised only when the port opened; otherwise ready stays false and the
        // retry question follows.
        if (cause.isEmpty())
            link([&] { ready = m_modem.ModemInit(comPort) == 0; });
        m_screen.setBusyCursor(false);
        m_screen.closeProgress();
        if (ready)
            break;
        // Why the port could not be opened comes before the question, so the
        // user can put it right before trying again.
        showOpenFailure(cause);
        if (m_context.prompter.ask(kPortNotInitialized, kModemTitle, Prompter::YesNo, Prompter::Exclamation) !=
            Prompter::AnswerYes)
            return;
    }
    // The manual connection window opens only after a successful initialisation, and only when a
    // hook was given.
    if (m_hooks.showManualConnect)
        m_hooks.showManualConnect();
}

int ModemCommands::manualConnect()
{
    const int comPort = port();
    m_screen.setBusyCursor(true);
    int code = ModModem::NoAnswer;
    // Unlike ConnectModem, this neither disables the main window nor shows progress; only the busy
    // cursor marks the wait.
    link([&] { code = m_modem.manualDial(comPort); });
    // Spelled as the tool has always shown it.
    showConnectResult(code, QStringLiteral("Modem connected succesfully"));
    if (callMayBeUp(code))
        ReleaseModem();
    m_screen.setBusyCursor(false);
    // The raw code is returned so the manual window can tell a link (0) from each kind of failure.
    return code;
}

void ModemCommands::manualCancel()
{
    m_screen.setBusyCursor(true);
    m_screen.setMainWindowEnabled(false);
    const bool released = ReleaseModem();
    m_screen.setBusyCursor(false);
    // The main window is enabled again whatever the answer: the release
    // command disables it for its own run only.
    m_screen.setMainWindowEnabled(true);
    // On failure the user may run the full release command, which has its own retry loop.
    if (released)
        return;
    if (m_context.prompter.ask(kTryAgain, kModemTitle, Prompter::YesNo, Prompter::Exclamation) == Prompter::AnswerYes)
        mnuModemRelease_Click();
}

bool ModemCommands::TestConnections()
{
    bool result = false;
    m_screen.setBusyCursor(true);
    m_screen.showProgress(kTestCaption, kTestInitializing);
    bool opened = false;
    QString cause;
    // InitComm_Remote closes the link's port and opens RemotePort; its failure text is read inside
    // the same job.
    link([&] {
        opened = m_modem.InitComm_Remote();
        if (!opened)
            cause = m_modem.comm().openFailure();
    });
    if (opened) {
        m_screen.showProgress(kTestCaption, kTesting);
        link([&] { result = m_modem.testRemote(); });
    }
    m_screen.setBusyCursor(false);
    m_screen.closeProgress();
    // cause is empty when the port opened, so a test that simply got no OK returns false with no
    // message.
    showOpenFailure(cause); // InitComm_Remote logged it
    return result;
}

void ModemCommands::setRemotePort(int remotePort)
{
    // RemotePort is written inside a link job, like every other access to the modem here.
    link([&] { m_modem.RemotePort = qint16(remotePort); });
}

bool ModemCommands::sendModemCommand(const QString &command)
{
    bool ok = false;
    // SendModemCommand does not use the port argument; the command goes to whichever port is open.
    link([&] { ok = m_modem.SendModemCommand(command, m_modem.RemotePort); });
    return ok;
}
