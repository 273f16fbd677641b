#pragma once

#include "app/TransferNotice.h"
#include "compare/VerifyAfterSend.h"
#include "link/LinkExecutor.h"
#include "link/LinkThread.h"
#include "link/ModComm.h"
#include "link/datetime/DateTimeCommand.h"
#include "link/datetime/DateTimeEngine.h"
#include "link/datetime/DateTimeScreen.h"
#include "link/transfer/TransferCommands.h"
#include "link/transfer/TransferEngine.h"
#include "platform/serial/DevicePort.h"
#include "platform/serial/PortMap.h"
#include "shell/TransferWindows.h"

#include <QObject>

#include <functional>
#include <type_traits>

class WindowRegistry;
class frmMenu;
struct AppContext;

// The tool's serial link and the commands that use it: one port, owned and
// used by the link thread, the Send and Receive commands with their windows,
// the about box with the controller's revisions, and closing the link at
// shut-down. Every exchange runs on the link thread through LinkThread::call,
// so the user-interface thread never waits on the port.
// The Date/Time command's progress window: the transfer windows' progress
// window in its single-message layout.
class DateTimeProgress : public DateTimeScreen {
public:
    explicit DateTimeProgress(TransferWindows &windows) : m_windows(windows) {}
    void showProgress(const QString &caption, const QString &line) override;
    void closeProgress() override { m_windows.closeProgress(); }

private:
    TransferWindows &m_windows;
};

class ToolLink : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString device;                   // a device path used whatever the port number ("" for none)
        int port = 0;                     // a port number whose device is used for this run (0 for the settings')
        std::function<void()> updateData; // post-processing of data received from an older controller
    };

    ToolLink(AppContext &context, frmMenu &menu, WindowRegistry &windows, FileCommands *files, Options options);
    ~ToolLink() override;

    void mnuSend_Click() { runTransfer(true); }
    void mnuRx_Click() { runTransfer(false); }
    void mnuDate_Click();

    TransferWindows &windows() { return m_windows; }
    TransferCommands &commands() { return m_commands; }
    // Hands jobs to the link thread with the link settings of the moment each
    // is handed over; the commands' hooks and the port window get this one.
    LinkExecutor executor();
    // Runs a job of the tool's own through the executor and returns its result.
    template <typename Job> std::invoke_result_t<Job &> onLink(Job job)
    {
        return executor().call(m_comm, m_context.state, std::move(job));
    }
    // The link's procedures; used on the link thread only.
    ModComm &comm() { return m_comm; }
    // The device the link opens with the current settings.
    QString devicePath() const;
    // Called on the user-interface thread after each exchange with the
    // controller, with the revision it reported (nothing when it did not
    // answer) and, when the port could not even be opened, why.
    using ExchangeListener = std::function<void(const std::optional<QString> &revision, const QString &portProblem)>;
    void setExchangeListener(ExchangeListener listener) { m_exchangeListener = std::move(listener); }
    // Called when a Send or Receive has ended (its snapshot, if any, stored),
    // before its outcome is shown.
    void setTransferEndListener(std::function<void()> listener) { m_transferEndListener = std::move(listener); }
    // Called on the user-interface thread when the modem line dropped during
    // a Send or Receive, before its result is shown: the modem commands hang up.
    void setLineDropped(std::function<void()> hangUp) { m_lineDropped = std::move(hangUp); }
    // Reads the controller's programming into a scratch copy and compares the
    // working copy with it, with the progress window; nothing when the command
    // could not start (another exchange is under way).
    std::optional<VerifyAfterSend::Result> readBackAndCompare();
    // The desktop notification at the end of a long transfer.
    TransferNotice &notice() { return m_notice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TransferCommands::Hooks hooks(frmMenu &menu, FileCommands *files, std::function<void()> updateData);
    void runTransfer(bool send);
    QWidget *createAbout(AppContext &context, QWidget *parent);
    void showDateDialog(DateTimeSession &session);
    void noteExchange();
    // A Send, Receive, read-back, revisions or Date/Time exchange is running:
    // another one waits its turn, and the main window stays open.
    bool linkBusy() const;
    // Why the last attempt to open the port failed; empty when it is open. On the link thread.
    QString portProblem();

    AppContext &m_context;
    frmMenu &m_menu;
    DevicePort m_port;
    PortMap m_ports;
    ModComm m_comm;
    TransferEngine m_engine;
    TransferWindows m_windows;
    TransferCommands m_commands;
    WindowRegistry &m_registry;
    DateTimeEngine m_dateEngine;
    DateTimeProgress m_dateProgress;
    DateTimeCommand m_dateTime;
    ExchangeListener m_exchangeListener;
    std::function<void()> m_transferEndListener;
    std::function<void()> m_lineDropped;
    TransferNotice m_notice;
    // Last, so it is the first to go: its queued jobs (the last Exit_Comm) run
    // while the port and the link still exist.
    LinkThread m_link;
};
