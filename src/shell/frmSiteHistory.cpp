#include "shell/frmSiteHistory.h"

#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "core/AppContext.h"
#include "reports/ChangeReport.h"
#include "reports/PrintSystem.h"
#include "ui/PrintChoice.h"
#include "ui/WindowUtil.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"Site History"_s;
const QString kSelectTwo = u"Select two snapshots to compare them."_s;
} // namespace

frmSiteHistory::frmSiteHistory(AppContext &context, FileCommands *files, QWidget *parent)
    : QDialog(parent), m_context(context), m_files(files), m_history(SiteSnapshots::databasePath(context.paths))
{
    setObjectName(u"frmSiteHistory"_s);
    setWindowTitle(kTitle);

    m_lblSite = new QLabel(this);
    m_lblSite->setObjectName(u"lblSite"_s);
    m_lblSite->setWordWrap(true);
    m_lstSnapshots = new QTreeWidget(this);
    m_lstSnapshots->setObjectName(u"lstSnapshots"_s);
    m_lstSnapshots->setAccessibleName(u"Snapshots"_s);
    m_lstSnapshots->setRootIsDecorated(false);
    m_lstSnapshots->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstSnapshots->setHeaderLabels(
        {u"#"_s, u"Date"_s, u"Direction"_s, u"Revisions"_s, u"Who"_s, u"Link"_s, u"File"_s});
    m_lstSnapshots->setMinimumSize(twips(7200), twips(1200));
    m_lblChanges = new QLabel(kSelectTwo, this);
    m_lblChanges->setObjectName(u"lblChanges"_s);
    m_lblChanges->setWordWrap(true);
    m_txtChanges = new QPlainTextEdit(this);
    m_txtChanges->setObjectName(u"txtChanges"_s);
    m_txtChanges->setAccessibleName(u"Changes"_s);
    m_txtChanges->setReadOnly(true);
    m_txtChanges->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtChanges->setMinimumHeight(twips(1200));

    m_cmdOpenAsUntitled = commandButton(u"&Open as Untitled"_s, u"cmdOpenAsUntitled"_s, this);
    m_cmdPreviewChanges = commandButton(u"Pre&view"_s, u"cmdPreviewChanges"_s, this);
    m_cmdPrintChanges = commandButton(u"Print &Changes"_s, u"cmdPrintChanges"_s, this);
    auto *close = commandButton(u"Close"_s, u"cmdClose"_s, this);
    m_cmdOpenAsUntitled->setEnabled(false);
    m_cmdPreviewChanges->setEnabled(false);
    m_cmdPrintChanges->setEnabled(false);
    connect(m_lstSnapshots, &QTreeWidget::itemSelectionChanged, this, &frmSiteHistory::lstSnapshots_SelectionChanged);
    connect(m_cmdOpenAsUntitled, &QPushButton::clicked, this, &frmSiteHistory::cmdOpenAsUntitled_Click);
    connect(m_cmdPreviewChanges, &QPushButton::clicked, this, &frmSiteHistory::cmdPreviewChanges_Click);
    connect(m_cmdPrintChanges, &QPushButton::clicked, this, &frmSiteHistory::cmdPrintChanges_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOpenAsUntitled);
    buttons->addWidget(m_cmdPreviewChanges);
    buttons->addWidget(m_cmdPrintChanges);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblSite);
    layout->addWidget(m_lstSnapshots, 3);
    layout->addWidget(m_lblChanges);
    layout->addWidget(m_txtChanges, 2);
    layout->addLayout(buttons);
    // Room for a dozen snapshots and as many changes, within the screen.
    resizeWithinScreen(this, QSize(twips(9600), twips(7200)));
    CenterScreen(this);
}

frmSiteHistory::~frmSiteHistory() = default;

bool frmSiteHistory::Form_Load()
{
    const AppState &state = m_context.state;
    if (!state.configurationOpen()) {
        m_context.prompter.message(u"Open a configuration first: the history shown is that of its site."_s, kTitle,
                                   Prompter::Information);
        return false;
    }
    if (!m_history.open(SiteHistory::Access::Read)) {
        m_context.log.LogError(ErrNo::DatabaseError, m_history.lastError(), objectName(), objectName(), u"Form_Load"_s);
        m_context.prompter.message(u"The site history cannot be read:\r\n"_s + m_history.lastError(), kTitle,
                                   Prompter::Exclamation);
        return false;
    }
    m_site = SiteIdentity::read(m_context.paths.TempDbPath()).value_or(QString());
    if (m_site.isEmpty())
        m_site = SiteSnapshots::siteOfFile(m_history, state.CurrentFileName);
    const auto list = m_site.isEmpty() ? std::optional<QList<SiteHistory::Snapshot>>(QList<SiteHistory::Snapshot>())
                                       : m_history.list(m_site);
    if (!list) {
        m_context.prompter.message(u"The site history cannot be read:\r\n"_s + m_history.lastError(), kTitle,
                                   Prompter::Exclamation);
        return false;
    }
    m_snapshots = *list;
    const QString name =
        state.CurrentFileName == state.untitled() ? state.untitled() : QFileInfo(state.CurrentFileName).fileName();
    m_lblSite->setText(m_snapshots.isEmpty()
                           ? u"%1: no snapshots yet. Each completed Send, Receive and Verify leaves one."_s.arg(name)
                           : u"%1: %2 snapshot(s) of this site, newest first."_s.arg(name).arg(m_snapshots.size()));
    m_lstSnapshots->clear();
    for (const SiteHistory::Snapshot &s : std::as_const(m_snapshots)) {
        auto *item = new QTreeWidgetItem(
            m_lstSnapshots,
            {QString::number(s.number), QLocale().toString(s.taken.toLocalTime(), QLocale::ShortFormat), s.direction,
             s.revision.isEmpty() ? u"-"_s : s.revision, s.who, s.link, QFileInfo(s.file).fileName()});
        item->setData(0, Qt::UserRole, s.number);
        item->setToolTip(6, s.file);
    }
    for (int c = 0; c < m_lstSnapshots->columnCount(); ++c)
        m_lstSnapshots->resizeColumnToContents(c);
    lstSnapshots_SelectionChanged();
    return true;
}

QList<SiteHistory::Snapshot> frmSiteHistory::selected() const
{
    QList<SiteHistory::Snapshot> out;
    // In list order, newest first.
    for (int i = 0; i < m_lstSnapshots->topLevelItemCount(); ++i)
        if (m_lstSnapshots->topLevelItem(i)->isSelected())
            out << m_snapshots.value(i);
    return out;
}

std::optional<ChangeReport> frmSiteHistory::changeReport() const
{
    const QList<SiteHistory::Snapshot> two = selected();
    if (two.size() != 2)
        return std::nullopt;
    // From the older to the newer.
    const SiteHistory::Snapshot &older = two[1];
    const SiteHistory::Snapshot &newer = two[0];
    auto &history = const_cast<SiteHistory &>(m_history);
    const std::optional<QStringList> a = history.bodies(older.number);
    const std::optional<QStringList> b = a ? history.bodies(newer.number) : std::nullopt;
    if (!b)
        return std::nullopt;
    QList<QPair<QString, QString>> changes;
    for (const ProgrammingDiff::Difference &d : SiteSnapshots::compare(*a, *b))
        changes.append({d.area, d.text});
    const auto side = [](const SiteHistory::Snapshot &s) {
        return ChangeReport::Side{s.number, s.taken, s.direction, s.revision};
    };
    return ChangeReport(side(older), side(newer), changes, QFileInfo(newer.file).fileName());
}

void frmSiteHistory::lstSnapshots_SelectionChanged()
{
    const QList<SiteHistory::Snapshot> chosen = selected();
    m_cmdOpenAsUntitled->setEnabled(chosen.size() == 1);
    m_txtChanges->clear();
    if (chosen.size() != 2) {
        m_cmdPrintChanges->setEnabled(false);
        m_cmdPreviewChanges->setEnabled(false);
        m_lblChanges->setText(kSelectTwo);
        return;
    }
    const std::optional<ChangeReport> report = changeReport();
    if (!report) {
        m_cmdPrintChanges->setEnabled(false);
        m_cmdPreviewChanges->setEnabled(false);
        m_lblChanges->setText(u"The snapshots could not be read: "_s + m_history.lastError());
        return;
    }
    m_cmdPrintChanges->setEnabled(true);
    m_cmdPreviewChanges->setEnabled(true);
    const QList<ReportRow> &rows = report->content().rows;
    m_lblChanges->setText(
        rows.isEmpty() ? u"Snapshots %1 and %2 hold the same programming."_s.arg(chosen[1].number).arg(chosen[0].number)
                       : u"%1 change(s) from snapshot %2 to snapshot %3:"_s.arg(rows.size())
                             .arg(chosen[1].number)
                             .arg(chosen[0].number));
    QStringList lines;
    for (const ReportRow &row : rows)
        lines << row.cells.value(0);
    m_txtChanges->setPlainText(lines.join(u'\n'));
}

void frmSiteHistory::cmdOpenAsUntitled_Click()
{
    const QList<SiteHistory::Snapshot> chosen = selected();
    if (chosen.size() != 1)
        return;
    if (SiteSnapshots::openAsUntitled(m_context, m_files, m_history, chosen.first().number))
        accept();
}

void frmSiteHistory::printFailed(const QString &error, const QString &procedure)
{
    m_context.log.LogError(ErrNo::InvalidProcedureCall, error, objectName(), objectName(), procedure);
    m_context.prompter.message(u"The change report could not be printed: "_s + error, kTitle, Prompter::Exclamation);
}

void frmSiteHistory::cmdPreviewChanges_Click()
{
    const std::optional<ChangeReport> report = changeReport();
    if (!report)
        return;
    const QDateTime printed = m_context.clock.wallNow();
    QString error;
    PrintChoice::preview(this, u"Print Preview"_s, report->content().definition.title,
                         [&](QPrinter &printer) { return report->render(printer, printed, &error); });
    if (!error.isEmpty())
        printFailed(error, u"cmdPreviewChanges"_s);
}

void frmSiteHistory::cmdPrintChanges_Click()
{
    const std::optional<ChangeReport> report = changeReport();
    if (!report)
        return;
    const PrintDestination destination = PrintDestination::resolve(m_context.paths.appDir());
    QString error, output;
    bool printed = false;
    if (destination.toPrinter()) {
        // The printer is asked for first, as the reports do; cancelling prints nothing.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(report->content().definition.title);
        if (!PrintChoice::choosePrinter(this, printer, kTitle))
            return;
        // A job the print system refuses or loses is a failure, not a print.
        const QString refused = PrintSystem::standard()->sendJob(printer, [&] {
            printed = report->render(printer, m_context.clock.wallNow(), &error) > 0;
            return printed;
        });
        if (!refused.isEmpty()) {
            printed = false;
            error = refused;
        }
    } else {
        printed = report->print(destination, m_context.clock.wallNow(), &error, &output);
    }
    if (!printed) {
        printFailed(error, u"cmdPrintChanges"_s);
        return;
    }
    if (!destination.toPrinter())
        m_context.prompter.message(u"The change report was saved as "_s + output + u"."_s, kTitle,
                                   Prompter::Information);
}
