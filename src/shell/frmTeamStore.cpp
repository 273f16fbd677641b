/*
 * A dialog that edits the team store's connection string. Test first checks the text with
 * StoreSetting::refusal, then runs the supplied Probe on a worker thread while a local event loop
 * keeps the window painting, and shows the probe's text. OK accepts only text that refusal lets
 * through, and keeps it trimmed in m_accepted. Cancel rejects and leaves the setting as it was.
 */
#include "shell/frmTeamStore.h"

#include "ui/WindowUtil.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmTeamStore::frmTeamStore(const QString &conninfo, Probe probe, QWidget *parent)
    : QDialog(parent), m_probe(std::move(probe))
{
    setObjectName(u"frmTeamStore"_s);
    setWindowTitle(u"Team Store"_s);

    auto *intro = new QLabel(
        u"The team's site store is a PostgreSQL database: every technician's snapshots and the sites' latest "
        "configurations, with check-out. Name it by a connection string, for example\n"
        "postgresql://tech1@office.example.com/linnet?sslmode=verify-full\n"
        "The password goes in ~/.pgpass, never here. Leave it empty to keep everything on this computer only."_s,
        this);
    intro->setObjectName(u"lblIntro"_s);
    intro->setWordWrap(true);
    intro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *label = new QLabel(u"&Connection string:"_s, this);
    m_txtStoreUri = new QLineEdit(conninfo, this);
    m_txtStoreUri->setObjectName(u"txtStoreUri"_s);
    m_txtStoreUri->setAccessibleName(u"Connection string"_s);
    label->setBuddy(m_txtStoreUri);
    m_lblResult = new QLabel(this);
    m_lblResult->setObjectName(u"lblResult"_s);
    m_lblResult->setAccessibleName(u"Test result"_s);
    m_lblResult->setWordWrap(true);
    m_lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Leaves room for a result that runs over several lines.
    m_lblResult->setMinimumHeight(twips(1200));
    m_lblResult->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    m_cmdTest = commandButton(u"&Test"_s, u"cmdTest"_s, this);
    auto *ok = commandButton(u"OK"_s, u"cmdOK"_s, this);
    // Enter keeps what was typed (OK); Escape leaves the setting as it was.
    ok->setDefault(true);
    auto *cancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(m_cmdTest, &QPushButton::clicked, this, &frmTeamStore::cmdTest_Click);
    connect(ok, &QPushButton::clicked, this, &frmTeamStore::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_txtStoreUri, 1);
    row->addWidget(m_cmdTest);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(row);
    layout->addWidget(m_lblResult, 1);
    layout->addLayout(buttons);
    resizeWithinScreen(this, QSize(twips(8400), twips(4200)));
    CenterScreen(this);
}

QString frmTeamStore::resultText() const
{
    return m_lblResult->text();
}

void frmTeamStore::cmdTest_Click()
{
    const QString text = m_txtStoreUri->text().trimmed();
    // An empty refusal means the text is acceptable; a refused string never reaches the probe.
    if (const QString why = StoreSetting::refusal(text); !why.isEmpty()) {
        m_lblResult->setText(why);
        return;
    }
    // Without a probe, Test does no more than the refusal check, and the label keeps its last
    // text.
    if (!m_probe)
        return;
    m_lblResult->setText(u"Connecting..."_s);
    // Disabled so that a second test cannot start while one is running.
    m_cmdTest->setEnabled(false);
    // The connection may take its whole timeout: the window keeps painting.
    StoreSetting::Probe found;
    QEventLoop wait;
    // The lambda writes found and reads text by reference; both outlive the thread, because this
    // method does not return until the thread has ended.
    QThread *worker = QThread::create([&] { found = m_probe(text); });
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    // Repaints and timers still run, but clicks and keys are held back, so the text cannot be
    // edited and the dialog cannot be closed mid-test.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // finished has been emitted, but wait makes sure the thread has fully stopped before it is
    // deleted.
    worker->wait();
    delete worker;
    m_cmdTest->setEnabled(true);
    // Shows the probe's own text, whether the connection succeeded or failed.
    m_lblResult->setText(found.text);
}

void frmTeamStore::cmdOK_Click()
{
    const QString text = m_txtStoreUri->text().trimmed();
    if (const QString why = StoreSetting::refusal(text); !why.isEmpty()) {
        m_lblResult->setText(why);
        m_txtStoreUri->setFocus();
        return;
    }
    // The trimmed text is what the caller receives.
    m_accepted = text;
    accept();
}
