/*
 * Builds and runs the audio connections editor, with one page-group panel per audio source, one to
 * a tab. Form_Load reads each source's flags from the working database into m_stored and shows
 * them in its panel. boxClicked marks the window uncommitted when a box differs from its stored
 * flag. cmdOk_Click writes only the tabs whose flags changed and closes, unless a write fails.
 */
#include "editors/audio/frmBgm.h"

#include "core/AppContext.h"
#include "editors/common/PageGroupPanel.h"
#include "platform/Database.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The design size in twips; Form_Load grows it to the size hint where the fonts need more room.
constexpr int kWidthTwips = 4875;
constexpr int kHeightTwips = 5460;
// Maps the tab index to the source that tab edits. The order must match the tabNames table in the
// constructor.
constexpr AudioConnections::Source kSourceOfTab[frmBgm::kSources] = {
    AudioConnections::Source::Bgm, AudioConnections::Source::TimeTone, AudioConnections::Source::Emergency};

struct TabNames {
    QString tab, labelName, label;
    PageGroupPanel::Names panel;
};
} // namespace

frmBgm::frmBgm(AppContext &context, QWidget *parent) : AreaWindow(context, u"frmBgm"_s, parent)
{
    setWindowTitle(u"Audio Connections"_s);
    // Indexed like kSourceOfTab, so tab s shows and edits source kSourceOfTab[s].
    const TabNames tabNames[kSources] = {
        {u"&BGM"_s,
         u"Label1"_s,
         u"Select Page Groups to receive background music :"_s,
         {u"fraPageGroup"_s, u"Page Groups"_s, u"chkPageGroup"_s, 0, u"cmdInclude"_s, u"Include All"_s, u"cmdRemove"_s,
          u"Remove All"_s}},
        {u"Time To&ne"_s,
         u"Label2"_s,
         u"Select Page Groups to receive Clock Tone:"_s,
         {u"Frame1"_s, u"Page Groups"_s, u"chkCTPageGroup"_s, 0, u"cmdCTInclude"_s, u"Include All"_s, u"cmdCTRemove"_s,
          u"Remove All"_s}},
        {u"&Emergency"_s,
         u"Label3"_s,
         u"Select Page Groups to receive Emergency Tone:"_s,
         {u"Frame2"_s, u"Page Groups"_s, u"chkEPageGroup"_s, 0, u"cmdEInclude"_s, u"Include All"_s, u"cmdERemove"_s,
          u"Remove All"_s}},
    };

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"tabAudio"_s);
    for (int s = 0; s < kSources; ++s) {
        auto *page = new QWidget(tabs);
        auto *label = new QLabel(tabNames[s].label, page);
        label->setObjectName(tabNames[s].labelName);
        label->setWordWrap(true);
        m_panels[s] = new PageGroupPanel(tabNames[s].panel, page);
        // The lambda captures the tab index, so boxClicked compares against the right source's
        // stored flags.
        connect(m_panels[s], &PageGroupPanel::boxChanged, this, [this, s](int k) { boxClicked(s, k); });
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(label);
        pageLayout->addWidget(m_panels[s], 1);
        tabs->addTab(page, tabNames[s].tab);
    }

    auto *ok = button(u"cmdOK"_s, u"OK"_s, this);
    auto *cancel = button(u"cmdCancel"_s, u"Cancel"_s, this);
    connect(ok, &QPushButton::clicked, this, &frmBgm::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &frmBgm::cmdCancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    Form_Load();
}

void frmBgm::Form_Load()
{
    setUncommitted(false);
    resize(QSize(twips(kWidthTwips), twips(kHeightTwips)).expandedTo(sizeHint()));
    // The number of page groups the fitted expansion boards offer. Each panel is told this before
    // its flags are shown.
    const int available = PageGroups::available(m_context.state.ExpansionBoards);
    Database db(m_context.paths.TempDbPath());
    if (!db.isOpen())
        logError(u"Form_Load"_s, db.lastError());
    for (int s = 0; s < kSources; ++s) {
        m_panels[s]->setAvailable(available);
        if (db.isOpen()) {
            AudioConnections row(db, kSourceOfTab[s]);
            m_stored[s] = row.load();
            if (!m_stored[s])
                logError(u"Form_Load"_s, row.lastError());
        }
        // A tab whose row could not be read stays disabled, and cmdOk_Click skips it, so nothing
        // unread is written back.
        if (m_stored[s])
            m_panels[s]->showFlags(*m_stored[s]);
        else
            m_panels[s]->setEnabled(false); // nothing to edit that could be written back
    }
    opensOn(m_panels[0]->box(0));
}

void frmBgm::boxClicked(int source, int k)
{
    // Marks the window uncommitted only when the clicked box now differs from its stored flag. A
    // click that restores the stored value leaves the state as it was. A source with no stored row
    // never counts.
    if (!m_stored[source] || m_panels[source]->box(k)->isChecked() == (*m_stored[source])[k])
        return;
    setUncommitted(true);
}

void frmBgm::cmdOk_Click()
{
    if (UncommittedChanges()) {
        Database db(m_context.paths.TempDbPath());
        QStringList failures;
        bool stored = false;
        for (int s = 0; s < kSources; ++s) {
            const PageGroups::Flags now = m_panels[s]->flags();
            // Tabs that were never read, or whose boxes match the stored flags, are not written.
            if (!m_stored[s] || now == *m_stored[s])
                continue;
            AudioConnections row(db, kSourceOfTab[s]);
            if (db.isOpen() && row.store(now)) {
                // Updating m_stored means a later OK, after a partial failure, writes only the
                // tabs still unwritten.
                m_stored[s] = now;
                stored = true;
            } else {
                // If the database could not be opened, each changed tab adds the open error.
                failures << (db.isOpen() ? row.lastError() : db.lastError());
            }
        }
        // A box changed and changed back still counts as a change.
        if (stored || failures.isEmpty())
            m_context.state.markUnsaved();
        if (!failures.isEmpty()) {
            logError(u"cmdOk_Click"_s, failures.join(u"; "_s));
            // The boxes keep the edits that were not stored.
            m_context.prompter.message(u"The audio connections could not be stored:\r\n"_s + failures.join(u"\r\n"_s),
                                       m_context.state.variant.ProductTitle, Prompter::Exclamation);
            return;
        }
    }
    closeWindow();
}

void frmBgm::cmdCancel_Click()
{
    closeWindow();
}
