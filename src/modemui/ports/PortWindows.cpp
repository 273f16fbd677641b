#include "modemui/ports/PortWindows.h"

#include "modemui/ports/frmComPort.h"
#include "ui/WindowRegistry.h"

#include <memory>

void registerPortWindows(WindowRegistry &registry, PortLink link)
{
    // The connection type chosen in the wizard, remembered between openings.
    auto modemMode = std::make_shared<int>(0);
    registry.add(
        QStringLiteral("frmComPort"),
        [link, modemMode](AppContext &context, QWidget *parent, int) {
            return new frmComPort(context, link, modemMode, parent);
        },
        QStringLiteral("port-selection"));
    // The manual connection is opened by the modem commands themselves.
    registry.addHelpPage(QStringLiteral("frmManConnect"), QStringLiteral("modems"));
}
