/*
 * Builds a dialog listing the snapshots of the open configuration's site. They come from the local
 * history database and, when a team store is set up, from the store too, merged newest first.
 * Form_Load fills the dialog: it finds the site, loads the local list, merges the store's through
 * addStoreSnapshots and fills the tree. m_snapshots, m_where and m_storeNumber are kept row for
 * row with the tree's items. Selecting two rows compares their programmings into a change report,
 * which the text box shows and which can be previewed or printed. Selecting one local snapshot
 * allows opening it as untitled.
 */
#include "shell/frmSiteHistory.h"

#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "core/AppContext.h"
#include "reports/ChangeReport.h"
#include "reports/PrintSystem.h"
#include "store/StoreSetting.h"
#include "store/StoreSnapshot.h"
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
    // Extended selection lets two rows be picked with Ctrl or Shift, which a comparison needs.
    m_lstSnapshots->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstSnapshots->setHeaderLabels(
        {u"#"_s, u"Date"_s, u"Direction"_s, u"Revisions"_s, u"Who"_s, u"Link"_s, u"File"_s, u"Where"_s});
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
    // All three buttons stay off until the selection allows them.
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
    // With no configuration open, Form_Load returns false and fills nothing.
    if (!state.configurationOpen()) {
        m_context.prompter.message(u"Open a configuration first: the history shown is that of its site."_s, kTitle,
                                   Prompter::Information);
        return false;
    }
    // A database that cannot be opened is logged and reported, and Form_Load returns false.
    if (!m_history.open(SiteHistory::Access::Read)) {
        m_context.log.LogError(ErrNo::DatabaseError, m_history.lastError(), objectName(), objectName(), u"Form_Load"_s);
        m_context.prompter.message(u"The site history cannot be read:\r\n"_s + m_history.lastError(), kTitle,
                                   Prompter::Exclamation);
        return false;
    }
    // The site comes from the open configuration's site identity first. The history's record of
    // the current file is used only when that gives none.
    m_site = SiteIdentity::read(m_context.paths.TempDbPath()).value_or(QString());
    if (m_site.isEmpty())
        m_site = SiteSnapshots::siteOfFile(m_history, state.CurrentFileName);
    // With no site the list is empty, not a failure, so the dialog still opens and says there are
    // no snapshots.
    const auto list = m_site.isEmpty() ? std::optional<QList<SiteHistory::Snapshot>>(QList<SiteHistory::Snapshot>())
                                       : m_history.list(m_site);
    if (!list) {
        m_context.prompter.message(u"The site history cannot be read:\r\n"_s + m_history.lastError(), kTitle,
                                   Prompter::Exclamation);
        return false;
    }
    m_snapshots = *list;
    // Every local row starts as kept only here, with store number 0; addStoreSnapshots then marks
    // rows or inserts the store's.
    m_where = QList<int>(m_snapshots.size(), Local);
    m_storeNumber = QList<qint64>(m_snapshots.size(), 0);
    const QString storeLine = addStoreSnapshots();
    const QString name =
        state.CurrentFileName == state.untitled() ? state.untitled() : QFileInfo(state.CurrentFileName).fileName();
    QString text = m_snapshots.isEmpty()
                       ? u"%1: no snapshots yet. Each completed Send, Receive and Verify leaves one."_s.arg(name)
                       : u"%1: %2 snapshot(s) of this site, newest first."_s.arg(name).arg(m_snapshots.size());
    if (!storeLine.isEmpty())
        text += u"\n"_s + storeLine;
    m_lblSite->setText(text);
    m_lstSnapshots->clear();
    for (int row = 0; row < m_snapshots.size(); ++row) {
        const SiteHistory::Snapshot &s = m_snapshots[row];
        const int where = m_where[row];
        const QString kept = where == (Local | TeamStore) ? u"This computer, team store"_s
                             : where == TeamStore         ? u"Team store"_s
                                                          : u"This computer"_s;
        // A row whose local number is not positive shows its store number with a T, so store
        // number 42 reads T42.
        const QString number = s.number > 0 ? QString::number(s.number) : u"T%1"_s.arg(m_storeNumber[row]);
        auto *item = new QTreeWidgetItem(m_lstSnapshots,
                                         {number, QLocale().toString(s.taken.toLocalTime(), QLocale::ShortFormat),
                                          s.direction, s.revision.isEmpty() ? u"-"_s : s.revision, s.who, s.link,
                                          QFileInfo(s.file).fileName(), kept});
        // The local number is kept in the item's user data.
        item->setData(0, Qt::UserRole, s.number);
        // The File column holds only the name; the full path is its tooltip.
        item->setToolTip(6, s.file);
    }
    for (int c = 0; c < m_lstSnapshots->columnCount(); ++c)
        m_lstSnapshots->resizeColumnToContents(c);
    // Called directly so the buttons and change text match the new list, which has nothing
    // selected.
    lstSnapshots_SelectionChanged();
    return true;
}

QString frmSiteHistory::addStoreSnapshots()
{
    const QString conninfo = StoreSetting::read(m_context.paths);
    // With no store setting or no site, there are no store rows and no note for the label.
    if (conninfo.isEmpty() || m_site.isEmpty())
        return {};
    auto store = std::make_unique<SiteStore>();
    std::optional<QList<SiteStore::Snapshot>> found;
    if (store->open(conninfo))
        found = store->history(m_site);
    // When the store cannot be opened or read, the local list is left as it is and the returned
    // note says why.
    if (!found)
        return u"The team store's snapshots are not shown: "_s + store->lastError().trimmed();
    int added = 0;
    for (const SiteStore::Snapshot &t : std::as_const(*found)) {
        // A snapshot this computer uploaded is the same transfer: one row, marked as kept in both.
        int same = -1;
        // A store snapshot matches a local-only row with the same hash, direction and time to the
        // second. Once matched, a row is no longer only Local, so it is never matched twice.
        for (int row = 0; row < m_snapshots.size() && same < 0; ++row)
            if (m_where[row] == Local && m_snapshots[row].hash == t.hash && m_snapshots[row].direction == t.direction &&
                m_snapshots[row].taken.toSecsSinceEpoch() == t.taken.toSecsSinceEpoch())
                same = row;
        if (same >= 0) {
            // The matched row keeps its local number and gains the store's, so it shows as kept in
            // both.
            m_where[same] |= TeamStore;
            m_storeNumber[same] = t.number;
            continue;
        }
        const SiteHistory::Snapshot s = StoreSnapshot::toLocal(t);
        // Newest first, as the local list is.
        int at = 0;
        // The new row goes after every row at least as new. Inserting 10:00 into 12:00, 10:00,
        // 09:00 gives index 2, after the existing 10:00.
        while (at < m_snapshots.size() && m_snapshots[at].taken >= s.taken)
            ++at;
        m_snapshots.insert(at, s);
        m_where.insert(at, TeamStore);
        m_storeNumber.insert(at, t.number);
        ++added;
    }
    // The store is kept only after it was read, so bodies can fetch store-only programmings later.
    m_store = std::move(store);
    return u"The team store holds %1 snapshot(s) of this site; %2 of them only there."_s.arg(found->size()).arg(added);
}

std::optional<QStringList> frmSiteHistory::bodies(int row) const
{
    // Rows kept locally, including those also in the store, are read from the local database by
    // number. Store-only rows fetch the packed programming by hash and unpack it.
    if (m_where.value(row) & Local)
        return const_cast<SiteHistory &>(m_history).bodies(m_snapshots[row].number);
    // Without a store that was read, a store-only row cannot be read.
    if (!m_store)
        return std::nullopt;
    const std::optional<QByteArray> packed = m_store->programming(m_snapshots[row].hash);
    return packed ? SiteHistory::unpack(*packed) : std::nullopt;
}

QList<int> frmSiteHistory::selectedRows() const
{
    QList<int> out;
    // In list order, newest first.
    for (int i = 0; i < m_lstSnapshots->topLevelItemCount(); ++i)
        if (m_lstSnapshots->topLevelItem(i)->isSelected())
            out << i;
    return out;
}

QList<SiteHistory::Snapshot> frmSiteHistory::selected() const
{
    QList<SiteHistory::Snapshot> out;
    for (int row : selectedRows())
        out << m_snapshots.value(row);
    return out;
}

std::optional<ChangeReport> frmSiteHistory::changeReport() const
{
    const QList<int> rows = selectedRows();
    // Only exactly two selected rows make a report.
    if (rows.size() != 2)
        return std::nullopt;
    // From the older to the newer.
    const SiteHistory::Snapshot &newer = m_snapshots[rows[0]];
    // The older row is second in the newest-first order and is read first. The newer one is read
    // only when that read succeeded.
    const std::optional<QStringList> a = bodies(rows[1]);
    const std::optional<QStringList> b = a ? bodies(rows[0]) : std::nullopt;
    if (!b)
        return std::nullopt;
    QList<QPair<QString, QString>> changes;
    // Each difference becomes an area and text pair, going from the older programming to the
    // newer.
    for (const ProgrammingDiff::Difference &d : SiteSnapshots::compare(*a, *b))
        changes.append({d.area, d.text});
    const auto side = [this](int row) {
        const SiteHistory::Snapshot &s = m_snapshots[row];
        // Each side carries the local number, or the store number for a store-only row.
        return ChangeReport::Side{s.number > 0 ? s.number : m_storeNumber[row], s.taken, s.direction, s.revision};
    };
    // The file name in the report is the newer snapshot's.
    return ChangeReport(side(rows[1]), side(rows[0]), changes, QFileInfo(newer.file).fileName());
}

void frmSiteHistory::lstSnapshots_SelectionChanged()
{
    const QList<SiteHistory::Snapshot> chosen = selected();
    // A snapshot kept only in the team store is compared, not restored.
    m_cmdOpenAsUntitled->setEnabled(chosen.size() == 1 && chosen.first().number > 0);
    // Cleared in every case, so the box never shows an earlier pair.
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
        // The store's last error is shown when it has one; otherwise the local history's is shown.
        m_lblChanges->setText(u"The snapshots could not be read: "_s + (m_store && !m_store->lastError().isEmpty()
                                                                            ? m_store->lastError()
                                                                            : m_history.lastError()));
        return;
    }
    m_cmdPrintChanges->setEnabled(true);
    m_cmdPreviewChanges->setEnabled(true);
    // As the "#" column shows it: a store's number is marked with a T.
    const QList<int> picked = selectedRows();
    // Index 1 is the older snapshot and 0 the newer, so the sentence reads from older to newer.
    const auto shownNumber = [&](int i) { return m_lstSnapshots->topLevelItem(picked[i])->text(0); };
    const QList<ReportRow> &rows = report->content().rows;
    m_lblChanges->setText(
        rows.isEmpty()
            ? u"Snapshots %1 and %2 hold the same programming."_s.arg(shownNumber(1), shownNumber(0))
            : u"%1 change(s) from snapshot %2 to snapshot %3:"_s.arg(rows.size()).arg(shownNumber(1), shownNumber(0)));
    QStringList lines;
    for (const ReportRow &row : rows)
        lines << row.cells.value(0);
    m_txtChanges->setPlainText(lines.join(u'\n'));
}

void frmSiteHistory::cmdOpenAsUntitled_Click()
{
    const QList<SiteHistory::Snapshot> chosen = selected();
    if (chosen.size() != 1 || chosen.first().number <= 0)
        return;
    // The dialog closes only when the snapshot was opened.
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
    // The time is taken once, so every render the preview asks for stamps the same time.
    const QDateTime printed = m_context.clock.wallNow();
    QString error;
    PrintChoice::preview(this, u"Print Preview"_s, report->content().definition.title,
                         [&](QPrinter &printer) { return report->render(printer, printed, &error); });
    // The render reports failure through the captured string; an empty string means none was seen.
    if (!error.isEmpty())
        printFailed(error, u"cmdPreviewChanges"_s);
}

void frmSiteHistory::cmdPrintChanges_Click()
{
    const std::optional<ChangeReport> report = changeReport();
    if (!report)
        return;
    // The destination, found from the application folder, decides between a printer and a file.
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
            // A render that produced no pages counts as not printed.
            printed = report->render(printer, m_context.clock.wallNow(), &error) > 0;
            return printed;
        });
        // A refusal from the print system overrides a render that succeeded.
        if (!refused.isEmpty()) {
            printed = false;
            error = refused;
        }
    } else {
        // When printing to a file, output receives the saved file's name, which is reported below.
        printed = report->print(destination, m_context.clock.wallNow(), &error, &output);
    }
    if (!printed) {
        printFailed(error, u"cmdPrintChanges"_s);
        return;
    }
    // Only a file output is announced; a printed job gets no message.
    if (!destination.toPrinter())
        m_context.prompter.message(u"The change report was saved as "_s + output + u"."_s, kTitle,
                                   Prompter::Information);
}
