#include "modemui/remote/RemoteModemWindows.h"

#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "modemui/ports/frmComPort.h"
#include "modemui/remote/frmRemoteModem.h"
#include "ui/WindowRegistry.h"

#include <QEventLoop>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
// The port window as the registry makes it (with the application's link), shown
// modally; true when it was closed with OK.
bool choosePort(const WindowRegistry &registry, AppContext &context, QWidget *parent)
{
    QWidget *window = registry.create(u"frmComPort"_s, context, parent);
    auto *ports = qobject_cast<frmComPort *>(window);
    if (!ports) {
        delete window;
        return false;
    }
    ports->exec();
    const bool ok = ports->closedWithOK();
    delete ports;
    return ok;
}

// The modem-command list, kept in front of the setup until it closes.
void showCommands(AppContext &context, frmRemoteModem *parent, const RemoteModemLink &link)
{
    frmPhoneList::Hooks hooks;
    hooks.sendCommand = [link, parent](const QString &command) {
        const bool answered = link.sendCommand && link.sendCommand(command);
        parent->noteCommand(command, answered);
        return answered;
    };
    QPointer<frmPhoneList> list = frmPhoneList::open(context, PhoneListMode::RemoteCommands, parent, hooks);
    if (!list)
        return;
    list->setWindowModality(Qt::ApplicationModal);
    // Modality takes effect when a window is shown: show it again as modal.
    list->hide();
    list->show();
    QEventLoop loop;
    QObject::connect(list, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (list && list->isVisible())
        loop.exec();
}
} // namespace

void registerRemoteModemWindows(WindowRegistry &registry, RemoteModemLink link)
{
    registry.add(
        u"frmRemoteModem"_s,
        [&registry, link](AppContext &context, QWidget *parent, int) -> QWidget * {
            auto *window = new frmRemoteModem(context, {}, parent);
            RemoteModemSetup::Hooks hooks;
            hooks.choosePort = [&registry, &context, window] { return choosePort(registry, context, window); };
            hooks.test = [link](int port) { return link.test && link.test(port); };
            hooks.sendCommands = [&context, window, link] { showCommands(context, window, link); };
            hooks.releasePort = link.releasePort;
            window->setHooks(std::move(hooks));
            return window;
        },
        u"remote-modem"_s);
}
