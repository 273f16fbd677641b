/*
 * Lists the team store's sites, as returned by the Sites callback, and lets the user pick one. The
 * list can be filtered by name, by who made the last transfer and, optionally, by a since date.
 * Text edits and date changes restart a single-shot timer whose timeout calls refresh, so a burst
 * of typing costs one read, while the since check box refreshes at once. refresh rebuilds both the
 * tree and m_sites and re-selects the previous site by the id kept under Qt::UserRole in column 0.
 * cmdOpen_Click stores that id in m_chosen and accepts; the caller reads it through site().
 */
#include "shell/frmStoreOpen.h"

#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Pause after the last edit before the list is read again; every further edit restarts the wait.
constexpr int kTypingPauseMs = 300;

// An invalid time (a site never transferred, or no check-out time) shows as "-" rather than an
// empty cell.
QString when(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s) : u"-"_s;
}
} // namespace

frmStoreOpen::frmStoreOpen(Sites sites, QWidget *parent) : QDialog(parent), m_source(std::move(sites))
{
    setObjectName(u"frmStoreOpen"_s);
    setWindowTitle(u"Open from Team Store"_s);

    auto *nameLabel = new QLabel(u"&Name:"_s, this);
    m_txtFilterName = new QLineEdit(this);
    m_txtFilterName->setObjectName(u"txtFilterName"_s);
    m_txtFilterName->setAccessibleName(u"Filter by name"_s);
    nameLabel->setBuddy(m_txtFilterName);
    auto *whoLabel = new QLabel(u"&Who:"_s, this);
    m_txtFilterWho = new QLineEdit(this);
    m_txtFilterWho->setObjectName(u"txtFilterWho"_s);
    m_txtFilterWho->setAccessibleName(u"Filter by who made the last transfer"_s);
    whoLabel->setBuddy(m_txtFilterWho);
    m_chkSince = new QCheckBox(u"Last transfer &since:"_s, this);
    m_chkSince->setObjectName(u"chkSince"_s);
    // Starts one year back but disabled, so no date limit goes into the filter until the check box
    // is ticked.
    m_dtpSince = new QDateEdit(QDate::currentDate().addYears(-1), this);
    m_dtpSince->setObjectName(u"dtpSince"_s);
    m_dtpSince->setAccessibleName(u"Last transfer since"_s);
    m_dtpSince->setCalendarPopup(true);
    m_dtpSince->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_dtpSince->setEnabled(false);

    m_grdSites = listView(u"grdSites"_s, u"Sites"_s,
                          {u"Name"_s, u"Last transfer"_s, u"Who"_s, u"Checked out by"_s, u"Configuration"_s},
                          QAbstractItemView::SingleSelection, this);
    m_grdSites->setMinimumSize(twips(7200), twips(2400));
    // Rows stay in the order the callback returns them.
    m_grdSites->setSortingEnabled(false);
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(u"lblStatus"_s);
    m_lblStatus->setWordWrap(true);

    m_cmdOpen = commandButton(u"&Open"_s, u"cmdOpen"_s, this);
    auto *cancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    // Open follows whether a row is selected; see the selection handler below and the end of
    // refresh.
    m_cmdOpen->setEnabled(false);
    // Enter opens the chosen site; Escape closes the list.
    m_cmdOpen->setDefault(true);

    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(kTypingPauseMs);
    connect(m_typing, &QTimer::timeout, this, &frmStoreOpen::refresh);
    // textEdited fires only on user edits, not on setText; the no-argument start() restarts the
    // interval when it is already running.
    connect(m_txtFilterName, &QLineEdit::textEdited, m_typing, qOverload<>(&QTimer::start));
    connect(m_txtFilterWho, &QLineEdit::textEdited, m_typing, qOverload<>(&QTimer::start));
    // The check box refreshes immediately rather than through the timer, and enables the date only
    // while it is ticked.
    connect(m_chkSince, &QCheckBox::toggled, this, [this](bool on) {
        m_dtpSince->setEnabled(on);
        refresh();
    });
    connect(m_dtpSince, &QDateEdit::dateChanged, m_typing, qOverload<>(&QTimer::start));
    connect(m_grdSites, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_cmdOpen->setEnabled(!m_grdSites->selectedItems().isEmpty()); });
    // The double-click's item and column arguments are dropped; cmdOpen_Click works from the
    // current item instead.
    connect(m_grdSites, &QTreeWidget::itemDoubleClicked, this, &frmStoreOpen::cmdOpen_Click);
    connect(m_cmdOpen, &QPushButton::clicked, this, &frmStoreOpen::cmdOpen_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *filters = new QHBoxLayout;
    filters->addWidget(nameLabel);
    filters->addWidget(m_txtFilterName, 1);
    filters->addWidget(whoLabel);
    filters->addWidget(m_txtFilterWho, 1);
    filters->addWidget(m_chkSince);
    filters->addWidget(m_dtpSince);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOpen);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grdSites, 1);
    layout->addWidget(m_lblStatus);
    layout->addLayout(buttons);
    resizeWithinScreen(this, QSize(twips(9600), twips(6000)));
    CenterScreen(this);
    // First read, with empty texts and no date, so the dialog opens on every site the store gives.
    refresh();
}

// Texts are trimmed, so a filter of spaces only is empty; transferredSince stays unset unless the
// check box is ticked.
SiteStore::SiteFilter frmStoreOpen::filter() const
{
    SiteStore::SiteFilter f;
    f.name = m_txtFilterName->text().trimmed();
    f.who = m_txtFilterWho->text().trimmed();
    if (m_chkSince->isChecked())
        f.transferredSince = m_dtpSince->date();
    return f;
}

void frmStoreOpen::refresh()
{
    // Stops a pending timer so that a direct refresh is not followed by a second read.
    m_typing->stop();
    // The current site's id is taken before the clear, so the site can be re-selected if it still
    // passes the filter.
    const QString selected =
        m_grdSites->currentItem() ? m_grdSites->currentItem()->data(0, Qt::UserRole).toString() : QString();
    m_grdSites->clear();
    m_sites.clear();
    QString error;
    // Without a callback the result is nothing and the error stays empty, so the status shows the
    // "cannot be read" line with no reason after it.
    const std::optional<QList<SiteStore::Site>> found = m_source ? m_source(filter(), &error) : std::nullopt;
    // On failure the tree and m_sites stay empty, since both were cleared above.
    if (!found) {
        m_lblStatus->setText(u"The team store's sites cannot be read:\n"_s + error);
        m_cmdOpen->setEnabled(false);
        return;
    }
    m_sites = *found;
    for (const SiteStore::Site &s : std::as_const(m_sites)) {
        const QString holder =
            s.checkedOutBy.isEmpty() ? QString() : u"%1 since %2"_s.arg(s.checkedOutBy, when(s.checkedOutSince));
        auto *item = new QTreeWidgetItem(m_grdSites, {s.name, when(s.lastTransfer), s.lastWho, holder,
                                                      s.hasConfiguration ? u"yes"_s : u"snapshots only"_s});
        item->setData(0, Qt::UserRole, s.id);
        item->setToolTip(0, s.fileName);
        // In single selection this also selects the row, so Open is enabled again at the end.
        if (s.id == selected)
            m_grdSites->setCurrentItem(item);
    }
    for (int c = 0; c < m_grdSites->columnCount(); ++c)
        m_grdSites->resizeColumnToContents(c);
    // For example, three sites give "3 site(s)."
    m_lblStatus->setText(m_sites.isEmpty() ? u"No site matches."_s : u"%1 site(s)."_s.arg(m_sites.size()));
    m_cmdOpen->setEnabled(!m_grdSites->selectedItems().isEmpty());
}

void frmStoreOpen::cmdOpen_Click()
{
    const QTreeWidgetItem *item = m_grdSites->currentItem();
    // With no current row nothing is chosen and the dialog stays open.
    if (!item)
        return;
    m_chosen = item->data(0, Qt::UserRole).toString();
    accept();
}
