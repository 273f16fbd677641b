// Writes pictures of the Manual Connect, remote modem setup, network port and differences
// windows, for looking at the layouts without a display:
// modemwindow_screens OUTPUT_DIR (run with QT_QPA_PLATFORM=offscreen;
// QT_SCALE_FACTOR works as usual).
#include "Screenshots.h"

#include "modemui/connect/frmManConnect.h"
#include "modemui/ports/frmNetworkPort.h"
#include "modemui/remote/frmRemoteModem.h"
#include "shell/frmDifferences.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Screenshots run(argc, argv, "modemwindow_screens OUTPUT_DIR");
    if (run.status() != 0)
        return run.status();
    {
        frmManConnect window({});
        window.show();
        run.save(window, QStringLiteral("frmManConnect.png"));
    }
    {
        frmRemoteModem window(run.ctx, {});
        window.show();
        run.save(window, QStringLiteral("frmRemoteModem.png"));
    }
    {
        // After a passed test and a command the modem answered: the longest texts.
        RemoteModemSetup::Hooks hooks;
        hooks.test = [](int) { return true; };
        frmRemoteModem window(run.ctx, hooks);
        window.show();
        window.noteCommand(QStringLiteral("AT&FE0Q0V1S0=1&W"), true);
        window.cmdTest_Click();
        run.save(window, QStringLiteral("frmRemoteModem-tested.png"));
    }
    {
        frmNetworkPort window(run.ctx.prompter, QStringLiteral("rfc2217://serial-server.site.example:4001"));
        window.show();
        run.save(window, QStringLiteral("frmNetworkPort.png"));
    }
    {
        frmDifferences window(QStringLiteral("Compare with File"),
                              QStringLiteral("2 difference(s): the open configuration → SITE.MDB."),
                              {QStringLiteral("Station 12: caller ID \"Room 12\" → \"Rm 12\""),
                               QStringLiteral("Schedule 3, event 07:30: relay 2 → 3")});
        window.show();
        run.save(window, QStringLiteral("frmDifferences.png"));
    }
    return 0;
}
