/*
 * Builds a modal dialog with three lines of instructions, a hidden status line and Connect and
 * Cancel buttons, and hands the modem work to the hooks it is given. Connect swaps the
 * instructions for the status line, runs the connect hook and then accepts the dialog. Cancel runs
 * the cancel hook and rejects the dialog. Escape goes through Cancel only while the Cancel button
 * is visible, and it is hidden while the connect hook runs.
 */
#include "modemui/connect/frmManConnect.h"

#include "ui/WindowUtil.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmManConnect::frmManConnect(Hooks hooks, QWidget *parent) : QDialog(parent), m_hooks(std::move(hooks))
{
    setObjectName(u"frmManConnect"_s);
    setWindowTitle(u"Manual Connect Call"_s);
    setModal(true);

    const QString texts[3] = {
        u"Manual Connect Call:"_s,
        u"1 - Dial Number from the phone connected to modem; "_s,
        u"2 - Press \"Connect\" and hang up the phone as soon as"_s + QString(12, u' ') + u"remote modem answers."_s,
    };
    auto *layout = new QVBoxLayout(this);
    // Only the third line wraps; the first two stay on one line each, and the first is made bold
    // below as a heading.
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new QLabel(texts[i], this);
        m_lines[i]->setObjectName(u"Label1_"_s + QString::number(i));
        m_lines[i]->setWordWrap(i == 2);
        layout->addWidget(m_lines[i]);
    }
    QFont heading = m_lines[0]->font();
    heading.setBold(true);
    m_lines[0]->setFont(heading);

    m_status = new QLabel(u"Status: Connecting..."_s, this);
    m_status->setObjectName(u"Label2"_s);
    m_status->hide();
    layout->addWidget(m_status);
    layout->addStretch();

    m_connect = commandButton(u"Connect"_s, u"cmdConnect"_s, this);
    m_cancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(m_connect, &QPushButton::clicked, this, &frmManConnect::cmdConnect_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmManConnect::cmdCancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    setMinimumWidth(twips(5400));
    resize(sizeHint());
    CenterScreen(this);
}

void frmManConnect::showInstructions(bool show)
{
    for (QLabel *line : m_lines)
        line->setVisible(show);
    m_status->setVisible(!show);
}

void frmManConnect::cmdConnect_Click()
{
    // Connect is disabled and Cancel hidden before the hook runs, so neither a second click nor
    // Escape (which checks Cancel's visibility) can act while the modem connects.
    m_connect->setEnabled(false);
    m_cancel->hide();
    showInstructions(false);
    m_status->setText(u"Status: Connecting..."_s);
    // With no connect hook the code is -1, which counts as a failure.
    const int code = m_hooks.connect ? m_hooks.connect() : -1;
    // A failed connection is released by the modem commands; the line says so
    // until the window closes.
    if (code != 0)
        m_status->setText(u"Status : Releasing..."_s);
    showInstructions(true);
    m_connect->setEnabled(true);
    m_cancel->show();
    // The dialog is accepted whatever the result code was.
    accept();
}

void frmManConnect::cmdCancel_Click()
{
    if (m_hooks.cancel)
        m_hooks.cancel();
    reject();
}

void frmManConnect::keyPressEvent(QKeyEvent *event)
{
    // Escape is Cancel: it releases the modem, as the button does. The window
    // is not closed behind the modem's back while a connection is being made.
    if (event->key() == Qt::Key_Escape) {
        if (m_cancel->isVisible())
            cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
