// Writes pictures of the port window and the three wizard pages, for looking
// at the layouts without a display: port_screens OUTPUT_DIR (run with
// QT_QPA_PLATFORM=offscreen; QT_SCALE_FACTOR works as usual).
#include "Screenshots.h"

#include "modem/ports/CommWizard.h"
#include "modemui/ports/frmComPort.h"
#include "modemui/ports/frmCommResults.h"
#include "modemui/ports/frmCommType.h"
#include "modemui/ports/frmCommWarning.h"
#include "modemui/ports/frmNetworkPort.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryFile>

int main(int argc, char **argv)
{
    // The QApplication must exist before any widget is made below.
    QApplication app(argc, argv);
    Screenshots run(argc, argv, "port_screens OUTPUT_DIR");
    // A nonzero status from the argument check ends the program before any window is built.
    if (run.status() != 0)
        return run.status();
    AppContext &ctx = run.ctx;
    ctx.state.variant.BrandName = QStringLiteral("Linnet");
    ctx.state.variant.ModelName = QStringLiteral("LN-96");
    // COM3 is selected, so the port window pictures show that port.
    ctx.state.settings.CommPort = 3;

    {
        // An empty PortLink is enough for a picture, since no button is clicked.
        frmComPort window(ctx, PortLink{}, nullptr);
        window.show();
        run.save(window, QStringLiteral("frmComPort.png"));
    }
    {
        // Set only inside this block and cleared at its end, so the wizard pages that follow see
        // no network port.
        ctx.state.settings.NetworkPort = QStringLiteral("rfc2217://serial-server-7.site.example.lan:4001");
        frmComPort window(ctx, PortLink{}, nullptr);
        window.show();
        run.save(window, QStringLiteral("frmComPort-network.png"));
        frmNetworkPort network(ctx.prompter, ctx.state.settings.NetworkPort);
        network.show();
        run.save(network, QStringLiteral("frmNetworkPort.png"));
        ctx.state.settings.NetworkPort.clear();
    }
    CommWizard wizard(ctx.log);
    {
        frmCommType page(wizard);
        page.show();
        run.save(page, QStringLiteral("frmCommType.png"));
    }
    // One picture for each mode, because the warning text depends on WizardModemMode; the files
    // are suffixed -0 and -1.
    for (const int modem : {0, 1}) {
        wizard.WizardModemMode = modem;
        frmCommWarning page(wizard, ctx.state.variant);
        page.show();
        run.save(page, QStringLiteral("frmCommWarning-%1.png").arg(modem));
    }
    // Back to mode 0 so the results page searches for the system and not a modem.
    wizard.WizardModemMode = 0;
    {
        // The search is replaced by one that reports a single step, at port 3 and 18 %, and
        // returns port 3 with the found text.
        frmCommResults page(wizard, [](bool, const PortSearch::Progress &progress, const std::atomic_bool *) {
            progress(3, 18, QStringLiteral("18 %"));
            return PortSearch::Result{3, QStringLiteral("LN-96 System found on Com3:")};
        });
        page.show();
        // Runs the timer's handler directly, so the search is done and the results show before the
        // picture is taken.
        page.Timer1_Timer();
        run.save(page, QStringLiteral("frmCommResults.png"));
    }
    return 0;
}
