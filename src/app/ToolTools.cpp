/*
 * Binds the Tools commands to handlers that compare the open configuration with a chosen file or
 * with the controller, toggle Verify after Send, import and export stations as CSV, run the
 * connection check and open the site history. It also feeds the status bar: a one-second timer
 * refreshes the port's device, the link's exchange listener sets the revision, and the
 * StoreUploader's waitingChanged sets the store count. The uploader is triggered at construction,
 * at each transfer end and after a verify with no differences.
 */
#include "app/ToolTools.h"

#include "app/ToolLink.h"
#include "compare/ProgrammingCompare.h"
#include "compare/VerifyAfterSend.h"
#include "compare/history/SiteSnapshots.h"
#include "core/AppContext.h"
#include "core/OwnFiles.h"
#include "editors/stations/StationsCsvCommands.h"
#include "link/check/ConnectionCheck.h"
#include "shell/frmConnectionCheck.h"
#include "shell/frmDifferences.h"
#include "shell/frmMenu.h"
#include "shell/frmSiteHistory.h"
#include "store/StoreUploader.h"
#include "ui/HelpScope.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kStatusRefresh = std::chrono::seconds(1);

// Only the texts are kept; each difference's area is dropped for the differences window.
QStringList lines(const QList<ProgrammingDiff::Difference> &differences)
{
    QStringList out;
    for (const ProgrammingDiff::Difference &d : differences)
        out << d.text;
    return out;
}
} // namespace

ToolTools::ToolTools(AppContext &context, frmMenu &menu, ToolLink &link, FileCommands *files)
    : m_context(context), m_menu(menu), m_link(link), m_files(files)
{
    menu.commands().setCommand(u"mnuCompareFile"_s, [this] { mnuCompareFile_Click(); });
    menu.commands().setCommand(u"mnuCompareController"_s, [this] { mnuCompareController_Click(); });
    menu.commands().setCommand(u"mnuVerifyAfterSend"_s, [this] { mnuVerifyAfterSend_Click(); });
    menu.commands().setCommand(u"mnuExportStations"_s,
                               [this] { StationsCsvCommands::exportStations(m_context, &m_menu); });
    menu.commands().setCommand(u"mnuImportStations"_s,
                               [this] { StationsCsvCommands::importStations(m_context, &m_menu); });
    menu.commands().setCommand(u"mnuConnectionCheck"_s, [this] { mnuConnectionCheck_Click(); });
    menu.commands().setCommand(u"mnuSiteHistory"_s, [this] { mnuSiteHistory_Click(); });
    // The check mark starts from the saved setting, read once here.
    if (QAction *verify = menu.menuItem(u"mnuVerifyAfterSend"_s))
        verify->setChecked(VerifyAfterSend::enabled(context.paths));

    // The port can change in the port window, and the revision with any
    // exchange; a cheap look once a second keeps the status bar true.
    m_statusTimer.setInterval(kStatusRefresh);
    connect(&m_statusTimer, &QTimer::timeout, this, &ToolTools::refreshStatus);
    m_statusTimer.start();
    refreshStatus();
    // The revision and the port problem are passed to the status bar as the link reports them.
    link.setExchangeListener([this](const std::optional<QString> &revision, const QString &portProblem) {
        m_menu.setStatusRevision(revision, portProblem);
    });

    // The snapshots queued for the team store go up at start, after each
    // transfer and, while some wait, on the uploader's timer; never in the
    // way of a transfer.
    m_uploader = std::make_unique<StoreUploader>(context);
    connect(m_uploader.get(), &StoreUploader::waitingChanged, this,
            [this](int waiting) { m_menu.setStatusStore(StoreUploader::waitingText(waiting)); });
    // Each transfer end triggers an upload, so queued snapshots do not wait for the uploader's own
    // timer.
    link.setTransferEndListener([this] { m_uploader->trigger(); });
    m_uploader->trigger();
}

ToolTools::~ToolTools() = default;

void ToolTools::refreshStatus()
{
    m_menu.setStatusPort(m_link.devicePath());
}

bool ToolTools::configurationOpen() const
{
    // An empty CurrentFileName is taken as no configuration open.
    return !m_context.state.CurrentFileName.isEmpty();
}

void ToolTools::showDifferences(const QString &title, const QString &summary, const QStringList &found)
{
    frmDifferences window(title, summary, found, &m_menu);
    window.exec();
}

void ToolTools::mnuCompareFile_Click()
{
    const HelpScope help(u"compare"_s);
    // Nothing is compared without an open configuration or when SaveOpenForms returns false.
    if (!configurationOpen() || !m_menu.SaveOpenForms(m_context.state.variant.ProductTitle))
        return;
    const std::optional<QString> chosen = m_menu.chooseOpenFile(u"Database Files (*.mdb)|*.mdb"_s);
    if (chosen)
        compareWithFile(*chosen);
}

void ToolTools::compareWithFile(const QString &file)
{
    const QString title = u"Compare with File"_s;
    // OwnFiles refuses some paths with a reason, which is shown instead of comparing; an empty
    // refusal lets the file through.
    if (const QString refusal = OwnFiles::refusal(m_context.paths, file, u"compared"_s); !refusal.isEmpty()) {
        m_context.prompter.message(refusal, title, Prompter::Exclamation);
        return;
    }
    // The chosen file is read from a scratch copy, so nothing holds or
    // changes the file itself.
    const QString scratch = m_context.paths.file(u"~COMPARE"_s);
    // QFile::copy does not overwrite, so a scratch copy left by an earlier compare is removed
    // first.
    QFile::remove(scratch);
    if (!QFile::copy(file, scratch)) {
        m_context.prompter.message(file + u"\r\ncould not be read."_s, title, Prompter::Exclamation);
        return;
    }
    // The open configuration is read from TempDbPath and the chosen file from its copy; the names
    // make any problems speak of the open configuration and the user's path rather than the
    // scratch paths.
    const ProgrammingCompare::Result result = ProgrammingCompare::databases(
        m_context.paths.TempDbPath(), scratch, m_context.log, u"The open configuration"_s, file);
    // The scratch copy is removed before the result is looked at, whether or not it could be read.
    QFile::remove(scratch);
    if (!result.read) {
        m_context.prompter.message(u"The two programmings could not be compared:\r\n"_s +
                                       result.problems.join(u"\r\n"_s),
                                   title, Prompter::Exclamation);
        return;
    }
    const QString name = QFileInfo(file).fileName();
    // With three differences from site.mdb the summary reads "3 difference(s): the open
    // configuration → site.mdb."
    const QString summary =
        result.differences.isEmpty()
            ? u"The open configuration and %1 program the controller alike."_s.arg(name)
            : u"%1 difference(s): the open configuration → %2."_s.arg(result.differences.size()).arg(name);
    showDifferences(title, summary, lines(result.differences));
}

void ToolTools::mnuCompareController_Click()
{
    const HelpScope help(u"compare"_s);
    if (!configurationOpen() || !m_menu.SaveOpenForms(m_context.state.variant.ProductTitle))
        return;
    const QString title = u"Compare with Controller"_s;
    const std::optional<VerifyAfterSend::Result> result = m_link.readBackAndCompare();
    // No result means readBackAndCompare gave nothing to show; the command ends without a message.
    if (!result)
        return;
    if (!result->received) {
        QString text = u"The programming could not be read from the controller."_s;
        if (!result->problems.isEmpty())
            text += u"\r\n"_s + result->problems.join(u"\r\n"_s);
        m_context.prompter.message(text, title, Prompter::Exclamation);
        return;
    }
    // The controller holds the open configuration: a verify, kept in the site history.
    if (result->differences.isEmpty() && result->problems.isEmpty()) {
        // Only an exact match with no problems is recorded as a verify in the site history, and
        // the uploader is triggered so the new snapshot can go up.
        TransferCommands::Completed completed;
        completed.kind = TransferCommands::Completed::Kind::Verify;
        completed.revision = result->revision;
        completed.bodies = result->bodies;
        completed.siteFile = m_context.state.CurrentFileName;
        SiteSnapshots::record(m_context, completed);
        m_uploader->trigger();
    }
    const QString summary =
        result->differences.isEmpty()
            ? u"The controller holds the open configuration's programming."_s
            : u"%1 difference(s): the open configuration → the controller."_s.arg(result->differences.size());
    showDifferences(title, summary, lines(result->differences));
}

void ToolTools::mnuVerifyAfterSend_Click()
{
    // Without the menu item there is no mark to flip, so the setting is left alone.
    QAction *verify = m_menu.menuItem(u"mnuVerifyAfterSend"_s);
    if (!verify)
        return;
    // The menu hands a command its mark as it was before the click.
    const bool on = !verify->isChecked();
    if (!VerifyAfterSend::setEnabled(m_context.paths, on)) {
        m_context.prompter.message(u"The setting could not be written to settings.ini."_s,
                                   m_context.state.variant.ProductTitle, Prompter::Exclamation);
        return;
    }
    // The mark changes only once settings.ini has taken the new value, so it never shows a setting
    // that was not written.
    verify->setChecked(on);
}

void ToolTools::mnuConnectionCheck_Click()
{
    // The check closes the port to see who else holds it: not under a modem link.
    if (m_menu.commands().portHeldByModem())
        return;
    // The window is shown with show rather than exec, application modal, and deletes itself on
    // close through WA_DeleteOnClose; its check function runs ConnectionCheck through
    // m_link.onLink.
    auto *window = new frmConnectionCheck(
        [this] {
            // On the link thread, with the settings the executor copied when it handed the job over.
            return m_link.onLink([this] { return ConnectionCheck(m_link.comm(), m_link.comm().settings()).run(); });
        },
        &m_menu);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

void ToolTools::mnuSiteHistory_Click()
{
    const HelpScope help(u"site-history"_s);
    // The history opens even with no configuration; only an open one must first pass
    // SaveOpenForms.
    if (configurationOpen() && !m_menu.SaveOpenForms(m_context.state.variant.ProductTitle))
        return;
    frmSiteHistory window(m_context, m_files, &m_menu);
    // exec runs only when Form_Load returns true.
    if (window.Form_Load())
        window.exec();
}
