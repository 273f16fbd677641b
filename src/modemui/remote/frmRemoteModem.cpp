/*
 * Builds the remote-modem setup window as a grid of four rows, each holding a step number, a
 * wrapped text and a button, and routes every button to RemoteModemSetup. Each click calls the
 * setup and then refresh, which rewrites the step texts from the setup and enables Modem Commands
 * only when the setup allows it. The override of done releases the port through the setup,
 * whichever way the dialog closes.
 */
#include "modemui/remote/frmRemoteModem.h"

#include "core/AppContext.h"
#include "ui/WindowUtil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Every label here wraps, so long step texts and answers grow in height rather than in width.
QLabel *label(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}
} // namespace

frmRemoteModem::frmRemoteModem(AppContext &context, RemoteModemSetup::Hooks hooks, QWidget *parent)
    : QDialog(parent), m_context(context), m_setup(context.state, std::move(hooks))
{
    setObjectName(u"frmRemoteModem"_s);
    setWindowTitle(u"Remote Modem Setup"_s);
    setModal(true);

    auto *intro = label(u"Prepare the modem that will sit at the controller.  Connect it to a serial port of this "
                        u"PC and turn it on, then take the steps below in order."_s,
                        u"lblIntro"_s, this);

    auto *steps = new QGridLayout;
    steps->setColumnStretch(1, 1);
    // The text column takes any spare width and is never narrower than twips(4800), so wrapped
    // texts are not squeezed.
    steps->setColumnMinimumWidth(1, twips(4800));
    auto *portButton = commandButton(u"Select &Port..."_s, u"cmdPort"_s, this);
    m_testButton = commandButton(u"&Test Modem"_s, u"cmdTest"_s, this);
    m_commandsButton = commandButton(u"Modem &Commands..."_s, u"cmdCommands"_s, this);
    auto *finish = commandButton(u"Finish"_s, u"cmdFinish"_s, this);
    m_port = label(QString(), u"lblPort"_s, this);
    m_test = label(QString(), u"lblTest"_s, this);
    m_commands = label(u"Choose the modem's command from the list (or type it) and press Enter.  The modem "
                       u"answers on this port."_s,
                       u"lblCommands"_s, this);
    auto *end = label(u"Finish releases the port.  Then move the modem to the controller."_s, u"lblFinish"_s, this);
    const QString numbers[4] = {u"1 -"_s, u"2 -"_s, u"3 -"_s, u"4 -"_s};
    QPushButton *buttons[4] = {portButton, m_testButton, m_commandsButton, finish};
    // The hint is kept before any answer is added, so refresh rebuilds the text as hint plus
    // latest answer instead of appending to what is shown.
    m_commandsHint = m_commands->text();
    QLabel *texts[4] = {m_port, m_test, m_commands, end};
    // Row i holds step i+1; numbers, texts and buttons are parallel arrays of four.
    for (int i = 0; i < 4; ++i) {
        steps->addWidget(label(numbers[i], u"lblStep"_s + QString::number(i + 1), this), i, 0, Qt::AlignTop);
        steps->addWidget(texts[i], i, 1, Qt::AlignTop);
        steps->addWidget(buttons[i], i, 2, Qt::AlignTop);
    }

    connect(portButton, &QPushButton::clicked, this, &frmRemoteModem::cmdPort_Click);
    connect(m_testButton, &QPushButton::clicked, this, &frmRemoteModem::cmdTest_Click);
    connect(m_commandsButton, &QPushButton::clicked, this, &frmRemoteModem::cmdCommands_Click);
    connect(finish, &QPushButton::clicked, this, &frmRemoteModem::cmdFinish_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(twips(120));
    layout->addLayout(steps);
    refresh();
    resize(sizeHint());
    CenterScreen(this);
}

frmRemoteModem::~frmRemoteModem() = default;

void frmRemoteModem::refresh()
{
    m_port->setText(m_setup.portText());
    m_test->setText(m_setup.testText());
    const QString answer = m_setup.commandText();
    // With an answer, the hint and the answer go on separate lines; without one, only the hint is
    // shown.
    m_commands->setText(answer.isEmpty() ? m_commandsHint : m_commandsHint + u"\n"_s + answer);
    m_commandsButton->setEnabled(m_setup.canSendCommands());
    // An answer can wrap a step onto more lines: grow the window to its
    // layout's height at this width, so no step is cut off.
    layout()->activate();
    const int needed = heightForWidth(width());
    // The window only grows: if the layout needs less height, the window keeps its size.
    if (needed > height())
        resize(width(), needed);
}

void frmRemoteModem::cmdPort_Click()
{
    m_setup.selectPort();
    refresh();
}

void frmRemoteModem::cmdTest_Click()
{
    // Test is disabled for the length of testModem and enabled again afterwards, whatever the
    // result.
    m_testButton->setEnabled(false);
    m_setup.testModem();
    m_testButton->setEnabled(true);
    refresh();
}

void frmRemoteModem::cmdCommands_Click()
{
    // Commands sent while the list is open are noted through noteCommand, and refresh afterwards
    // shows what the setup reports.
    m_setup.sendCommands();
    refresh();
}

void frmRemoteModem::cmdFinish_Click()
{
    // Finish only accepts; the port is released in done, as on every other way out.
    accept();
}

void frmRemoteModem::done(int result)
{
    // However the window is left (Finish, Escape, the close box), the port the
    // modem was tested on is released.
    m_setup.finish();
    QDialog::done(result);
}
