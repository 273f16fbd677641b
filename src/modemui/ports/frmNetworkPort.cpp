/*
 * Implements the dialog that edits a network serial port as host, port number and protocol, and
 * turns those entries into the device text the link reads. The constructor splits the current
 * device back into fields with NetworkSerialPort::parse. OK runs deviceOf, which checks the
 * entries and rebuilds the text; it then either stores the result in m_device and accepts, or
 * shows why and returns to the field at fault. Use COM port accepts with an empty m_device, and
 * Cancel rejects with m_device still holding the value passed in.
 */
#include "modemui/ports/frmNetworkPort.h"

#include "platform/Prompter.h"
#include "platform/serial/NetworkSerialPort.h"
#include "ui/WindowUtil.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QString frmNetworkPort::kTitle = QStringLiteral("Network port");

frmNetworkPort::frmNetworkPort(Prompter &prompter, const QString &current, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_device(current)
{
    setObjectName(QStringLiteral("frmNetworkPort"));
    setWindowTitle(kTitle);
    setModal(true);

    auto *intro =
        new QLabel(QStringLiteral("A serial device server on the network, used instead of the COM port."), this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    m_txtHost = new QLineEdit(this);
    m_txtHost->setObjectName(QStringLiteral("txtHost"));
    m_txtHost->setAccessibleName(QStringLiteral("Host"));
    m_txtHost->setPlaceholderText(QStringLiteral("name or address"));
    m_txtPort = new QLineEdit(this);
    m_txtPort->setObjectName(QStringLiteral("txtPort"));
    m_txtPort->setAccessibleName(QStringLiteral("Port"));
    m_txtPort->setPlaceholderText(QStringLiteral("1-65535"));
    // Wide enough for ten digits in the field's font, more than a five-digit port needs.
    m_txtPort->setMaximumWidth(m_txtPort->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_optRfc2217 = new QRadioButton(QStringLiteral("&RFC 2217: this tool sets 9600 8N1 on the server's line"), this);
    m_optRfc2217->setObjectName(QStringLiteral("optRfc2217"));
    m_optRawTcp = new QRadioButton(QStringLiteral("Raw &TCP: the server's line is set up on the server"), this);
    m_optRawTcp->setObjectName(QStringLiteral("optRawTcp"));
    m_cmdUseComPort = commandButton(QStringLiteral("Use &COM port"), QStringLiteral("cmdUseComPort"), this);
    m_cmdOK = commandButton(QStringLiteral("OK"), QStringLiteral("cmdOK"), this);
    m_cmdCancel = commandButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this);
    // Enter in a field is OK: the entries are checked before anything is taken.
    m_cmdOK->setDefault(true);

    auto *form = new QFormLayout;
    auto *hostLabel = new QLabel(QStringLiteral("&Host:"), this);
    hostLabel->setBuddy(m_txtHost);
    auto *portLabel = new QLabel(QStringLiteral("&Port:"), this);
    portLabel->setBuddy(m_txtPort);
    form->addRow(hostLabel, m_txtHost);
    form->addRow(portLabel, m_txtPort);
    auto *protocol = new QVBoxLayout;
    protocol->addWidget(m_optRfc2217);
    protocol->addWidget(m_optRawTcp);
    form->addRow(new QLabel(QStringLiteral("Protocol:"), this), protocol);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdUseComPort);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const NetworkSerialPort::Address address = NetworkSerialPort::parse(current);
    if (address.valid()) {
        m_txtHost->setText(address.host);
        m_txtPort->setText(QString::number(address.port));
    } else {
        // A setting written by hand that names no server: shown as it stands, to be corrected.
        m_txtHost->setText(current);
    }
    // RFC 2217 unless the current port is raw TCP: then the tool sets the line itself.
    (address.valid() && !address.rfc2217 ? m_optRawTcp : m_optRfc2217)->setChecked(true);
    // With no network port in use there is nothing to drop, so Use COM port is offered only when
    // current is non-empty.
    m_cmdUseComPort->setEnabled(!current.isEmpty());

    connect(m_cmdOK, &QPushButton::clicked, this, &frmNetworkPort::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdUseComPort, &QPushButton::clicked, this, &frmNetworkPort::cmdUseComPort_Click);
}

void frmNetworkPort::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed by CenterScreen on each show, and the host field takes focus so typing starts there.
    CenterScreen(this);
    m_txtHost->setFocus(Qt::OtherFocusReason);
}

QString frmNetworkPort::deviceOf(const QString &host, const QString &port, bool rfc2217, QString *problem,
                                 bool *hostAtFault)
{
    // Sets *problem, and *hostAtFault only when the caller passed one, then returns the empty
    // string that callers test for failure; problem itself must not be null.
    const auto refuse = [&](const QString &why, bool atHost) {
        *problem = why;
        if (hostAtFault)
            *hostAtFault = atHost;
        return QString();
    };
    QString name = host.trimmed();
    // A bracketed host is stripped before the checks, so "[::1]" is handled as "::1".
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty())
        return refuse(QStringLiteral("Enter the host name or address of the serial server."), true);
    bool isNumber = false;
    // toUInt fails on empty or non-numeric text, so "", "abc" and "-1" all get the port message;
    // "0" and "65536" parse but fail the range check.
    const uint number = port.trimmed().toUInt(&isNumber);
    if (!isNumber || number < 1 || number > 65535)
        return refuse(QStringLiteral("The port must be a number from 1 to 65535."), false);

    NetworkSerialPort::Address address;
    address.rfc2217 = rfc2217;
    address.host = name;
    // The range was checked above, so the narrowing to quint16 cannot wrap.
    address.port = quint16(number);
    const QString device = address.text();
    // The link must be able to read it back (no spaces, slashes or the like in the host).
    if (!NetworkSerialPort::parse(device).valid())
        return refuse(QStringLiteral("\"%1\" is not a host name or address.").arg(host.trimmed()), true);
    return device;
}

void frmNetworkPort::cmdOK_Click()
{
    QString problem;
    bool hostAtFault = false;
    const QString device =
        deviceOf(m_txtHost->text(), m_txtPort->text(), m_optRfc2217->isChecked(), &problem, &hostAtFault);
    // An empty result is a refusal: the message is shown, and the field at fault gets focus with
    // its text selected, so what was typed stays for correction.
    if (device.isEmpty()) {
        m_prompter.message(problem, kTitle, Prompter::Exclamation);
        QLineEdit *field = hostAtFault ? m_txtHost : m_txtPort;
        field->setFocus();
        field->selectAll();
        return;
    }
    // Only a device that passed deviceOf is stored.
    m_device = device;
    accept();
}

void frmNetworkPort::cmdUseComPort_Click()
{
    // An empty device tells the caller to go back to the COM port.
    m_device.clear();
    accept();
}
