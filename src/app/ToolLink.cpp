#include "app/ToolLink.h"

#include "compare/history/SiteSnapshots.h"
#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "editors/datetime/frmDate.h"
#include "link/Revisions.h"
#include "link/check/ConnectionAdvice.h"
#include "shell/AboutWithRevisions.h"
#include "shell/frmMenu.h"
#include "shell/frmMsgWait.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>

#include <optional>

namespace {
const QString kMenu = QStringLiteral("frmMenu");
} // namespace

LinkExecutor ToolLink::executor()
{
    return LinkExecutor([this](const std::function<void()> &job) { m_link.call(job); });
}

TransferCommands::Hooks ToolLink::hooks(frmMenu &menu, FileCommands *files, std::function<void()> updateData)
{
    TransferCommands::Hooks h;
    h.host = &menu;
    h.files = files;
    h.updateData = std::move(updateData);
    h.link = executor();
    // Verify after Send, while the Tools menu's option is on.
    h.verify = VerifyAfterSend::hook(m_context);
    // Every completed transfer leaves its snapshot in the site history.
    h.snapshot = SiteSnapshots::hook(m_context);
    h.lineDropped = [this] {
        if (m_lineDropped)
            m_lineDropped();
    };
    // A long transfer that ends while the technician works elsewhere is told on the desktop.
    h.ended = [this](const QString &message, qint64 elapsedMs) {
        m_notice.transferEnded(m_context.state.variant.ProductTitle, message, elapsedMs);
        if (m_transferEndListener)
            m_transferEndListener();
    };
    return h;
}

ToolLink::ToolLink(AppContext &context, frmMenu &menu, WindowRegistry &windows, FileCommands *files, Options options)
    : m_context(context), m_menu(menu), m_ports(context.paths.IniFilePath()),
      m_comm(m_port, m_ports, LinkSettings::of(context.state), context.log, context.paths, context.clock),
      m_engine(m_comm, context.log, context.paths),
      m_windows(context, &menu, [this] { onLink([this] { m_comm.files().closeCommLog(); }); }),
      m_commands(context, m_engine, m_windows, hooks(menu, files, std::move(options.updateData))), m_registry(windows),
      m_dateEngine(m_comm, context.clock), m_dateProgress(m_windows),
      m_dateTime(context, m_dateEngine, m_dateProgress,
                 {&menu, executor(), [this](DateTimeSession &session) { showDateDialog(session); }})
{
    if (!options.device.isEmpty()) {
        m_ports.setOverride(options.device);
        // The snapshots of the site history name the device the link used.
        context.state.LinkDevice = options.device;
    } else if (options.port >= PortMap::kFirstPort && options.port <= PortMap::kLastPort) {
        m_ports.setOverride(m_ports.devicePath(options.port));
        context.state.LinkDevice = QStringLiteral("Port %1").arg(options.port);
    }

    menu.commands().setCommand(QStringLiteral("mnuSend"), [this] { mnuSend_Click(); });
    menu.commands().setCommand(QStringLiteral("mnuRx"), [this] { mnuRx_Click(); });
    menu.commands().setCommand(QStringLiteral("mnuDate"), [this] { mnuDate_Click(); });
    menu.setExitComm([this] { onLink([this] { m_comm.Exit_Comm(); }); });
    windows.add(
        QStringLiteral("frmAbout"), [this](AppContext &ctx, QWidget *parent, int) { return createAbout(ctx, parent); },
        QStringLiteral("about"));
    menu.installEventFilter(this);
}

ToolLink::~ToolLink()
{
    m_menu.removeEventFilter(this);
    // The port belongs to the link thread: it is closed there, before the thread stops.
    m_link.post([this] { m_comm.Exit_Comm(); });
}

QString ToolLink::devicePath() const
{
    return LinkSettings::of(m_context.state).device(m_ports);
}

bool ToolLink::eventFilter(QObject *watched, QEvent *event)
{
    // The main window cannot be closed while an exchange with the controller
    // runs: shutting down would close the port under the transfer.
    if (watched == &m_menu && event->type() == QEvent::Close && linkBusy()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ToolLink::linkBusy() const
{
    return m_context.state.busyWith(BusyWith::LinkExchange);
}

void ToolLink::runTransfer(bool send)
{
    if (linkBusy())
        return;
    m_windows.clearTransferMark();
    {
        const BusyScope exchange(m_context.state, BusyWith::LinkExchange);
        if (send)
            m_commands.mnuSend_Click();
        else
            m_commands.mnuRx_Click();
    }
    if (!m_windows.transferAttempted())
        return;
    noteExchange();
    // The failure message says the transfer failed; this one says why the port
    // could not be opened, so the user can act on it.
    const QString cause = m_commands.lastOutcome().openFailure;
    if (cause.isEmpty())
        return;
    m_context.log.LogError(ErrNo::DeviceNotAvailable, cause, kMenu, kMenu,
                           send ? QStringLiteral("mnuSend") : QStringLiteral("mnuRx"));
    m_context.prompter.message(cause, m_context.state.variant.ProductTitle, Prompter::Exclamation);
}

void DateTimeProgress::showProgress(const QString &caption, const QString &line)
{
    m_windows.showProgress();
    if (frmMsgWait *progress = m_windows.progressWindow()) {
        progress->SetModemComm();
        progress->ChangeCaption(caption);
        progress->setModemText(line);
    }
}

void ToolLink::mnuDate_Click()
{
    // A Send or Receive under way keeps the port: the command waits its turn.
    if (linkBusy())
        return;
    {
        const BusyScope exchange(m_context.state, BusyWith::LinkExchange);
        m_dateTime.mnuDate_Click();
    }
    noteExchange();
}

QString ToolLink::portProblem()
{
    // The port stays open between exchanges; closed with a cause, the last
    // attempt to open it failed.
    return m_comm.port().isOpen() ? QString() : m_comm.openFailure();
}

void ToolLink::noteExchange()
{
    if (!m_exchangeListener)
        return;
    const auto [revision, problem] = onLink([this] { return std::pair(m_comm.controllerRevision(), portProblem()); });
    m_exchangeListener(revision, problem);
}

std::optional<VerifyAfterSend::Result> ToolLink::readBackAndCompare()
{
    if (linkBusy())
        return std::nullopt;
    std::optional<BusyScope> exchange(std::in_place, m_context.state, BusyWith::LinkExchange);
    m_windows.showProgress();
    m_windows.setMainWindowEnabled(false);
    ProgressSink *sink = &m_windows.linkSink();
    const bool dialling = BusyRules::modemDialling(m_context.state);
    VerifyAfterSend::Result result = onLink([this, sink, dialling] {
        const QString revision = m_engine.prepare(dialling).value_or(QString());
        return VerifyAfterSend::run(m_context, m_engine, revision, sink);
    });
    m_windows.setMainWindowEnabled(true);
    m_windows.closeProgress();
    exchange.reset();
    noteExchange();
    return result;
}

void ToolLink::showDateDialog(DateTimeSession &session)
{
    auto *dialog = qobject_cast<frmDate *>(m_registry.create(QStringLiteral("frmDate"), m_context, &m_menu));
    if (!dialog) {
        m_context.log.LogError(ErrNo::ObjectRequired, QStringLiteral("frmDate could not be created"), kMenu, kMenu,
                               QStringLiteral("mnuDate"));
        return;
    }
    dialog->Load(session);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
    delete dialog;
}

QWidget *ToolLink::createAbout(AppContext &context, QWidget *parent)
{
    const QString model = context.state.variant.ModelName;
    m_windows.showProgress();
    if (frmMsgWait *progress = m_windows.progressWindow()) {
        progress->SetModemComm();
        progress->ChangeCaption(QStringLiteral("Preparing to Communicate"));
        progress->setModemText(QStringLiteral("Preparing to communicate with ") + model + QStringLiteral(" system..."));
    }
    std::optional<BusyScope> exchange(std::in_place, m_context.state, BusyWith::LinkExchange);
    const bool dialling = BusyRules::modemDialling(m_context.state);
    // Opening the about box starts a new communications log.
    const auto [revisions, nextStep] = onLink([this, dialling] {
        m_comm.files().closeCommLog();
        m_comm.files().createCommLog();
        m_comm.GetRevs(dialling);
        m_comm.files().closeCommLog();
        // Below "Not Communicating": what to do about it.
        QString next;
        if (!dialling && !m_comm.controllerRevision())
            next = portProblem().isEmpty() ? ConnectionAdvice::inTheTool() : portProblem();
        return std::pair(m_comm.revisions(), next);
    });
    exchange.reset();
    noteExchange();
    auto *about = new AboutWithRevisions(context, revisions.lines(), parent, nextStep);
    m_windows.closeProgress();
    return about;
}
