/*
 * Builds the Custom Page Groups editor, with one tab per custom page group. Each tab holds a
 * PageGroupPanel whose boxes report indexes offset by that group's position. Form_Load reads every
 * group's flags from the temporary database into the panels. A box change marks the window
 * uncommitted only once loading has finished. Switching tabs moves the focus and the enabled
 * Include/Remove buttons to the new tab. OK stores all groups in one call, but only when something
 * changed; a failed store keeps the window open with the edits, and Cancel closes without storing.
 */
#include "editors/pagegroups/frmPage.h"

#include "core/AppContext.h"
#include "editors/common/PageGroupPanel.h"
#include "platform/Database.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Design size in twips. Form_Load converts it with twips() and grows it to the layout's size hint
// wherever the fonts need more room.
constexpr int kWidthTwips = 4785;
constexpr int kHeightTwips = 5325;
} // namespace

frmPage::frmPage(AppContext &context, QWidget *parent) : AreaWindow(context, u"frmPage"_s, parent)
{
    setWindowTitle(u"Custom Page Groups"_s);

    auto *label = new QLabel(u"Select Dial Code to access Custom Page Group definition :"_s, this);
    label->setObjectName(u"Label1"_s);
    label->setWordWrap(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"tabPageGroup"_s);
    m_tabs->tabBar()->setAccessibleName(u"Custom page groups"_s);
    for (int g = 0; g < CustomPageGroups::kGroups; ++g) {
        auto *page = new QWidget(m_tabs);
        const QString index = QString::number(g);
        // The panel's first box index is PageGroups::kCount * g, so box k on tab g reaches
        // chkPageGroup_Click as kCount * g + k. For example, were kCount 16, box 3 on tab 2 would
        // give 35.
        m_panels[g] = new PageGroupPanel({u"fraPageGroup"_s + index, u"&Page Groups"_s, u"chkPageGroup"_s,
                                          PageGroups::kCount * g, u"cmdInclude"_s + index, u"&Include All Groups"_s,
                                          u"cmdRemove"_s + index, u"&Remove All Groups"_s},
                                         page);
        connect(m_panels[g], &PageGroupPanel::boxChanged, this,
                [this, g](int k) { chkPageGroup_Click(PageGroups::kCount * g + k); });
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(m_panels[g]);
        // The caption "5&" plus the index shows as 5 followed by the group digit, with that digit
        // as the tab's mnemonic. For example, "5&2" reads 52, with 2 underlined.
        m_tabs->addTab(page, u"5&"_s + index);
        m_tabs->tabBar()->setAccessibleTabName(g, u"Custom page group 5"_s + index);
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // The old tab is saved before m_tab is overwritten, so tabPageGroup_Click can work on the
        // new tab through m_tab and on the old one through its argument.
        const int previous = m_tab;
        m_tab = tab;
        tabPageGroup_Click(previous);
    });

    auto *ok = button(u"cmdOK"_s, u"OK"_s, this);
    auto *cancel = button(u"cmdCancel"_s, u"Cancel"_s, this);
    connect(ok, &QPushButton::clicked, this, &frmPage::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &frmPage::cmdCancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    Form_Load();
}

void frmPage::Form_Load()
{
    // Cleared during loading so that the boxes showFlags sets do not count as user edits in
    // chkPageGroup_Click.
    m_Loaded = false;
    setUncommitted(false);
    resize(QSize(twips(kWidthTwips), twips(kHeightTwips)).expandedTo(sizeHint()));

    // Every panel gets the same availability, taken from the expansion boards. Only the first
    // tab's buttons start enabled, which matches m_tab starting at 0.
    const int available = PageGroups::available(m_context.state.ExpansionBoards);
    for (int g = 0; g < CustomPageGroups::kGroups; ++g) {
        m_panels[g]->setAvailable(available);
        m_panels[g]->setButtonsEnabled(g == 0);
    }

    Database db(m_context.paths.TempDbPath());
    CustomPageGroups table(db);
    // When loading fails, the error is the table's if the database opened and the database's
    // otherwise. The panels keep their empty boxes and the window still opens.
    if (const auto stored = table.load()) {
        for (int g = 0; g < CustomPageGroups::kGroups; ++g)
            m_panels[g]->showFlags((*stored)[g]);
    } else {
        logError(u"Form_Load"_s, db.isOpen() ? table.lastError() : db.lastError());
    }
    m_Loaded = true;
    opensOn(m_panels[0]->box(0));
}

// The box index is ignored: any change made after loading marks the window uncommitted.
void frmPage::chkPageGroup_Click(int)
{
    if (!m_Loaded)
        return;
    setUncommitted(true);
}

void frmPage::tabPageGroup_Click(int previousTab)
{
    // Focus goes to the first box of the tab now shown. Disabling the previous tab's buttons and
    // enabling the current one's leaves the buttons live on the visible tab only.
    m_panels[m_tab]->box(0)->setFocus(Qt::TabFocusReason);
    m_panels[previousTab]->setButtonsEnabled(false);
    m_panels[m_tab]->setButtonsEnabled(true);
}

CustomPageGroups::Table frmPage::boxes() const
{
    // Starts value-initialised, then each group's row is replaced by its panel's current flags.
    CustomPageGroups::Table table{};
    for (int g = 0; g < CustomPageGroups::kGroups; ++g)
        table[g] = m_panels[g]->flags();
    return table;
}

void frmPage::cmdOk_Click()
{
    // With no box changed since loading, nothing is written and the window simply closes.
    if (UncommittedChanges()) {
        Database db(m_context.paths.TempDbPath());
        CustomPageGroups table(db);
        if (!table.store(boxes())) {
            const QString why = db.isOpen() ? table.lastError() : db.lastError();
            logError(u"cmdOk_Click"_s, why);
            // The edits stay in the boxes, so nothing the user did is lost.
            m_context.prompter.message(u"The custom page groups could not be stored:\r\n"_s + why,
                                       m_context.state.variant.ProductTitle, Prompter::Exclamation);
            return;
        }
        // The application state is marked unsaved only after the store has succeeded.
        m_context.state.markUnsaved();
    }
    closeWindow();
}

void frmPage::cmdCancel_Click()
{
    // The mark is cleared before closeWindow, so the window closes with no changes left marked as
    // uncommitted.
    setUncommitted(false);
    closeWindow();
}
