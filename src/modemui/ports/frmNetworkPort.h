#pragma once

#include <QDialog>

class Prompter;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Network port": the serial server on the network the link uses instead of
// the COM port's device, as host, port number and protocol (RFC 2217, where
// this side sets the server's line, or raw TCP). OK takes a valid entry and
// refuses any other with a message, keeping what was typed; "Use COM port"
// closes with no network port; Cancel changes nothing. The window only
// answers: the port window keeps the result.
class frmNetworkPort : public QDialog {
    Q_OBJECT
public:
    static const QString kTitle;

    // current: the network port in use (tcp://HOST:PORT or rfc2217://HOST:PORT), or "".
    frmNetworkPort(Prompter &prompter, const QString &current, QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdUseComPort_Click();

    // After Accept: the network port entered, "" for the COM port.
    const QString &device() const { return m_device; }

    // The network port of these entries, or "" with why not in *problem.
    static QString deviceOf(const QString &host, const QString &port, bool rfc2217, QString *problem,
                            bool *hostAtFault = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Prompter &m_prompter;
    QLineEdit *m_txtHost = nullptr;
    QLineEdit *m_txtPort = nullptr;
    QRadioButton *m_optRfc2217 = nullptr;
    QRadioButton *m_optRawTcp = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdUseComPort = nullptr;
    QString m_device;
};
