/*
 * Runs the Communications Setup dialog. It lists the ports with the device each maps to, and lets
 * the user pick one by hand, find one with the detection wizard, or set a network port. Load fills
 * the list from the link's port map, or from an own map built from the ini file path when there is
 * no link, and selects the current CommPort. showDevice rewrites the device text on each change.
 * showPage creates the wizard's pages one at a time, and the results page calls runSearch, which
 * runs the port search on the link thread through the executor. OK closes the open port there,
 * then writes CommPort and NetworkPort.
 */
#include "modemui/ports/frmComPort.h"

#include "core/AppContext.h"
#include "link/ModComm.h"
#include "modemui/ports/frmCommResults.h"
#include "modemui/ports/frmCommType.h"
#include "modemui/ports/frmCommWarning.h"
#include "modemui/ports/frmNetworkPort.h"
#include "ui/WindowUtil.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

const QString frmComPort::kTitle = QStringLiteral("Communications Setup:");

namespace {
const QString kForm = QStringLiteral("frmComport");
// Room for a long device line (a by-id name is long) before it wraps.
constexpr int kDeviceTextWidth = 380;

// The open list shows each number with its device (and the adapter's name
// where one is known), so the technician finds the adapter without trying
// each number; the closed box keeps the bare number.
class PortListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Changes only the text drawn in the open list; the closed box shows the item text itself, the
    // bare number. Example: item "3" becomes a figure space, "3", four spaces and its summary,
    // while "12" is already two wide and gets no padding. An item with an empty summary stays just
    // its number.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(Qt::ToolTipRole).toString();
        if (device.isEmpty())
            return;
        // Figure spaces are as wide as a digit: the devices line up after 9.
        constexpr QChar kFigureSpace(0x2007);
        option->text = option->text.rightJustified(2, kFigureSpace) + QStringLiteral("    ") + device;
    }
};
} // namespace

// m_modemMode is shared with the factory in registerPortWindows, so the wizard's connection type
// outlives this window. A null pointer is replaced by a fresh one that lasts only as long as this
// window.
frmComPort::frmComPort(AppContext &context, PortLink link, std::shared_ptr<int> modemMode, QWidget *parent)
    : QDialog(parent), m_context(context), m_link(std::move(link)), m_modemMode(std::move(modemMode)),
      m_ownPorts(context.paths.IniFilePath())
{
    setObjectName(QStringLiteral("frmComPort"));
    setWindowTitle(kTitle);
    setModal(true);
    if (!m_modemMode)
        m_modemMode = std::make_shared<int>(0);

    m_label1 = new QLabel(QStringLiteral("COM"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_cboPort = new QComboBox(this);
    m_cboPort->setObjectName(QStringLiteral("cboPort"));
    m_cboPort->setAccessibleName(QStringLiteral("COM port"));
    m_cboPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cboPort->setItemDelegate(new PortListDelegate(m_cboPort));
    m_label1->setBuddy(m_cboPort);
    m_cmdAuto = commandButton(QStringLiteral("Auto Find"), QStringLiteral("cmdAuto"), this);
    m_cmdNetwork = commandButton(QStringLiteral("&Network port..."), QStringLiteral("cmdNetwork"), this);
    m_lblDevice = new QLabel(this);
    m_lblDevice->setObjectName(QStringLiteral("lblDevice"));
    m_lblDevice->setWordWrap(true);
    m_lblDevice->setMinimumWidth(kDeviceTextWidth);
    m_lblDevice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cmdOK = commandButton(QStringLiteral("OK"), QStringLiteral("cmdOK"), this);
    m_cmdCancel = commandButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(m_label1);
    row->addWidget(m_cboPort);
    row->addStretch();
    row->addWidget(m_cmdAuto);
    row->addWidget(m_cmdNetwork);
    layout->addLayout(row);
    layout->addWidget(m_lblDevice);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_cboPort, m_cmdAuto);
    setTabOrder(m_cmdAuto, m_cmdNetwork);
    setTabOrder(m_cmdNetwork, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmComPort::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmComPort::cmdCancel_Click);
    connect(m_cmdAuto, &QPushButton::clicked, this, &frmComPort::cmdAuto_Click);
    connect(m_cmdNetwork, &QPushButton::clicked, this, &frmComPort::cmdNetwork_Click);
    // A change to no selection (index -1) also reaches showDevice, which then clears the text.
    connect(m_cboPort, &QComboBox::currentIndexChanged, this, &frmComPort::showDevice);

    // Searching needs the link; without it the port is still picked by hand.
    m_cmdAuto->setEnabled(m_link.usable());
    // Load adds items without clearing the list, so it must run only once per window.
    Load();
}

frmComPort::~frmComPort() = default;

void frmComPort::Load()
{
    m_okPressed = false;
    // The reference writes straight into the shared settings, so a CommPort below kFirstPort is
    // raised to it in the settings themselves.
    qint16 &commPort = m_context.state.settings.CommPort;
    if (commPort < PortMap::kFirstPort)
        commPort = PortMap::kFirstPort;

    // The link's own map comes first, so the list shows what the running link would open;
    // m_ownPorts serves only when there is no link.
    const PortMap &ports = m_link.comm ? m_link.comm->ports() : m_ownPorts;
    m_devices = PortNames(ports).all();
    m_override = ports.overrideDevice();
    m_networkPort = m_context.state.settings.NetworkPort;
    const QColor missing = palette().color(QPalette::Disabled, QPalette::Text);
    // Items and m_devices are addressed as port minus 1 throughout this file. For example, port 3
    // is item 2, and OK stores index 2 plus 1, which is 3.
    for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port) {
        m_cboPort->addItem(QString::number(port));
        const PortDevice &d = m_devices[port - 1];
        // The device summary goes into the tooltip role, which also feeds the delegate's wider
        // list text. A port whose device is absent is grayed with the disabled text colour but
        // stays selectable.
        m_cboPort->setItemData(port - 1, d.summary(), Qt::ToolTipRole);
        if (!d.exists)
            m_cboPort->setItemData(port - 1, missing, Qt::ForegroundRole);
    }
    QAbstractItemView *list = m_cboPort->view();
    // The open list is made at least as wide as its widest entry plus a scroll bar, so the device
    // text beside each number is not cut off by the narrow closed box.
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (commPort > PortMap::kLastPort) {
        // Nothing is selected, and OK asks for a port.
        m_context.log.LogError(ErrNo::InvalidProcedureCall, QStringLiteral("Com Port ") + QString::number(commPort),
                               kForm, kForm, QStringLiteral("Load"));
        m_cboPort->setCurrentIndex(-1);
    } else {
        m_cboPort->setCurrentIndex(commPort - 1);
    }
    // Called directly because the first addItem already made item 0 current. Choosing port 1
    // therefore emits no change signal, and without this call the text would stay empty.
    showDevice(m_cboPort->currentIndex());
    // Keeps the value after raising, so a stored value below kFirstPort is reported as kFirstPort.
    m_oldPort = commPort;
}

void frmComPort::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterScreen(this);
    m_cboPort->setFocus(Qt::OtherFocusReason);
}

void frmComPort::showDevice(int index)
{
    // An out-of-range index, including -1 for no selection, clears the text.
    if (index < 0 || index >= m_devices.size()) {
        m_lblDevice->clear();
        return;
    }
    const PortDevice &d = m_devices[index];
    QStringList lines;
    // A device given on the command line wins over the network port too (said below).
    if (!m_networkPort.isEmpty() && m_override.isEmpty())
        lines << QStringLiteral("The link uses the network port") << m_networkPort
              << QStringLiteral("instead of COM%1's device:").arg(index + 1);
    lines << (d.exists ? d.device : d.device + QStringLiteral(" (not present)"));
    if (!d.byIdName.isEmpty())
        lines << d.byIdName;
    QString about = d.description;
    // Example: description "D" with manufacturer "M" gives "D, M", and an empty description gives
    // "M". A manufacturer already contained in the description is not repeated.
    if (!d.manufacturer.isEmpty() && !about.contains(d.manufacturer))
        about += (about.isEmpty() ? QString() : QStringLiteral(", ")) + d.manufacturer;
    if (!about.isEmpty())
        lines << about;
    if (!m_override.isEmpty())
        lines << QStringLiteral("This run uses %1, given on the command line, whatever number is chosen here.")
                     .arg(m_override);
    m_lblDevice->setText(lines.join(QLatin1Char('\n')));
    // The text is grayed when the port's device is missing, unless a network port is set to be
    // used instead.
    m_lblDevice->setEnabled(d.exists || !m_networkPort.isEmpty());
}

void frmComPort::cmdOK_Click()
{
    // currentText is empty only when no item is selected, as after a CommPort past kLastPort.
    if (m_cboPort->currentText().isEmpty()) {
        m_context.prompter.message(QStringLiteral("Must select a COM Port."), QStringLiteral("Communications Setup"),
                                   Prompter::Exclamation);
        m_cboPort->setFocus();
        return;
    }
    // The open port is the old one: close it, so the next exchange opens the new.
    if (m_link.usable()) {
        ModComm *comm = m_link.comm;
        // The executor runs Exit_Comm on the link thread and returns once it has finished, so the
        // port is closed before the new settings are written.
        m_link.link.run(*comm, m_context.state, [comm] { comm->Exit_Comm(); });
    } else {
        // Without a link nothing is closed. The error is logged, and the chosen port is still
        // saved.
        m_context.log.LogError(ErrNo::ObjectRequired, QStringLiteral("no serial link to close"), kForm, kForm,
                               QStringLiteral("cmdOk"));
    }
    // Example: item 2 gives CommPort 3.
    m_context.state.settings.CommPort = qint16(m_cboPort->currentIndex() + 1);
    m_context.state.settings.NetworkPort = m_networkPort;
    // Load reset this flag to false, so it is true only when this OK path runs; Cancel and Escape
    // leave it false.
    m_okPressed = true;
    accept();
}

void frmComPort::cmdAuto_Click()
{
    CommWizard wizard(m_context.log);
    // The shared mode goes into the wizard and is copied back afterwards, so the type chosen on
    // the type page is offered again the next time Auto Find runs, even from a new window.
    wizard.WizardModemMode = *m_modemMode;
    wizard.RunCommWizard(m_context.state.settings.CommPort,
                         [this, &wizard](CommWizard::Page page) { return showPage(wizard, page); });
    *m_modemMode = wizard.WizardModemMode;
    // Any FoundPort outside kFirstPort to kLastPort leaves the selection and the network port as
    // they were. Either way the settings change only on OK.
    if (wizard.FoundPort >= PortMap::kFirstPort && wizard.FoundPort <= PortMap::kLastPort) {
        // A controller found on a COM port is the one to use: the network port goes.
        m_networkPort.clear();
        m_cboPort->setCurrentIndex(wizard.FoundPort - 1);
        showDevice(m_cboPort->currentIndex());
    }
}

void frmComPort::cmdNetwork_Click()
{
    frmNetworkPort dialog(m_context.prompter, m_networkPort, this);
    // Cancelling the network dialog keeps the current network port.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_networkPort = dialog.device();
    // Redrawn because whether the network-port lines appear depends on m_networkPort.
    showDevice(m_cboPort->currentIndex());
}

CommWizard::Exit frmComPort::showPage(CommWizard &wizard, int page)
{
    std::unique_ptr<WizardPage> window;
    // TypePage and WarningPage get their own windows. Every other page number opens the results
    // page, whose search goes through runSearch.
    switch (page) {
    case CommWizard::TypePage: window = std::make_unique<frmCommType>(wizard, this); break;
    case CommWizard::WarningPage:
        window = std::make_unique<frmCommWarning>(wizard, m_context.state.variant, this);
        break;
    default:
        window = std::make_unique<frmCommResults>(
            wizard,
            [this](bool modem, const PortSearch::Progress &progress, const std::atomic_bool *stop) {
                return runSearch(modem, progress, stop);
            },
            this);
        break;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->exec();
    // The page is destroyed when window leaves scope, after its exit choice has been read.
    return window->exitChoice();
}

PortSearch::Result frmComPort::runSearch(bool modem, const PortSearch::Progress &progress, const std::atomic_bool *stop)
{
    PortSearch::Result result;
    // Without a link the search is skipped, and a default-constructed Result is returned.
    if (!m_link.usable())
        return result;
    // The search moves the link's port over the ports while it runs and puts
    // it back before it returns; this window waits for it meanwhile.
    ModComm &comm = *m_link.comm;
    // Taken here: the search runs on the link thread, which reads no application state.
    const QString modelName = m_context.state.variant.ModelName;
    // result and the other captures are taken by reference, which holds because run returns only
    // after the job has finished.
    m_link.link.run(comm, m_context.state, [&] {
        PortSearch search(comm, modelName, m_context.log, m_context.clock);
        search.setStopFlag(stop);
        if (m_link.deviceExists)
            search.setDeviceExists(m_link.deviceExists);
        // modem is true when the results page passes WizardModemMode == 1; the search then probes
        // with checkForModem, and otherwise the controller search runs.
        result = modem ? search.AutoFindModem(m_link.checkForModem, progress) : search.AutoFindComm(progress);
    });
    return result;
}
