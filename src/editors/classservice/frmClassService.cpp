/*
 * Builds and runs the class of service editor: one tab per board, each with headings and one
 * drop-down per group beside the group's station range. Form_Load opens a connection held in m_db
 * for the window's life and reads the stored selections. Only groups on fitted boards that have a
 * table row are enabled. Opening or choosing in any list marks the window uncommitted, and both
 * buttons just close. Form_Unload writes the enabled groups' selections back, but only if the
 * table was read, and then drops the connection.
 */
#include "editors/classservice/frmClassService.h"

#include "core/AppContext.h"
#include "platform/Database.h"
#include "ui/DropDownCombo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmClassService::frmClassService(AppContext &context, QWidget *parent)
    : AreaWindow(context, u"frmClassService"_s, parent)
{
    setWindowTitle(u"Class Of Service"_s);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    tabs->setUsesScrollButtons(false); // all four board tabs in view
    const QStringList tabCaptions{u"&Main Board"_s, u"Expansion &1"_s, u"Expansion &2"_s, u"Expansion &3"_s};
    const QStringList headings{u" Group #"_s, u" Stations"_s, u" Class Of Service"_s};
    const QStringList choices{u"Normal Only"_s, u"Normal / Emergency"_s, u"Emergency Only!"_s};
    constexpr int perBoard = ClassOfService::kGroupsPerBoard;
    for (int board = 0; board < tabCaptions.size(); ++board) {
        auto *page = new QWidget(tabs);
        auto *grid = new QGridLayout(page);
        grid->setHorizontalSpacing(16);
        for (int c = 0; c < headings.size(); ++c) {
            auto *heading = new QLabel(headings[c], page);
            heading->setObjectName(u"lblHeading"_s + QString::number(c));
            grid->addWidget(heading, 0, c);
        }
        for (int row = 0; row < perBoard; ++row) {
            // Group numbers run on across boards. If kStationsPerGroup is 6, group 3 covers
            // stations 13 - 18.
            const int n = perBoard * board + row + 1; // group number
            const int first = ClassOfService::kStationsPerGroup * (n - 1) + 1;
            // lblgrp(2(n-1)) is the group number, lblgrp(2(n-1)+1) its stations.
            auto *number = new QLabel(u" "_s + QString::number(n), page);
            number->setObjectName(u"lblgrp"_s + QString::number(2 * (n - 1)));
            auto *stations =
                new QLabel(u" %1 - %2"_s.arg(first).arg(first + ClassOfService::kStationsPerGroup - 1), page);
            stations->setObjectName(u"lblgrp"_s + QString::number(2 * (n - 1) + 1));
            auto *combo = new DropDownCombo(page);
            combo->setObjectName(u"cboServGroup"_s + QString::number(n - 1));
            combo->addItems(choices);
            combo->setAccessibleName(u"Group %1 Class Of Service"_s.arg(n));
            // On this desktop a drop-down list is announced by its value; a
            // screen reader names it by the label whose buddy it is.
            number->setAccessibleName(combo->accessibleName());
            number->setBuddy(combo);
            // Both opening a list and choosing an entry mark the window uncommitted, even when the
            // choice equals the stored one.
            connect(combo, &DropDownCombo::droppedDown, this, [this, n] { cboServGroup_DropDown(n - 1); });
            connect(combo, &QComboBox::activated, this, [this, n] { cboServGroup_DropDown(n - 1); });
            m_cboServGroup[n - 1] = combo;
            grid->addWidget(number, row + 1, 0);
            grid->addWidget(stations, row + 1, 1);
            grid->addWidget(combo, row + 1, 2);
        }
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(perBoard + 1, 1);
        tabs->addTab(page, tabCaptions[board]);
    }

    // Close calls cmdOk_Click, which only marks the project unsaved and closes; the write happens
    // in Form_Unload.
    auto *ok = button(u"cmdOk"_s, u"Close"_s, this);
    connect(ok, &QPushButton::clicked, this, &frmClassService::cmdOk_Click);
    // Only for callers that press Cancel on every editor: it closes the same way.
    auto *cancel = button(u"cmdCancel"_s, u"Command1"_s, this);
    cancel->setEnabled(false);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &frmClassService::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    Form_Load();
}

frmClassService::~frmClassService() = default;

void frmClassService::Form_Load()
{
    setUncommitted(false);
    // The connection lives until Form_Unload, which writes through it and then resets it.
    m_db = std::make_unique<Database>(m_context.paths.TempDbPath());
    std::optional<ClassOfService::Stored> stored;
    if (m_db->isOpen()) {
        ClassOfService table(*m_db);
        stored = table.load();
        if (!stored)
            logError(u"Form_Load"_s, table.lastError());
    } else {
        logError(u"Form_Load"_s, m_db->lastError());
    }
    // Form_Unload writes only when this is true, so a table that failed to load is not overwritten
    // with blank selections.
    m_tableRead = stored.has_value();
    // Used as an exclusive bound on the 0-based group index: groups from index last onward belong
    // to missing boards and stay disabled.
    const int last = ClassOfService::lastGroup(m_context.state.ExpansionBoards);
    QStringList missing;
    for (int i = 0; i < ClassOfService::kGroups; ++i) {
        // Groups of missing boards, and groups the table has no row for, cannot be set.
        const bool editable = stored && i < last && stored->hasRow[i];
        if (stored && i < last && !stored->hasRow[i])
            missing << QString::number(i + 1);
        m_cboServGroup[i]->setEnabled(editable);
        // An absent stored value shows as index -1, an empty list. Disabled groups are blanked the
        // same way.
        m_cboServGroup[i]->setCurrentIndex(editable ? stored->shown[i].value_or(-1) : -1);
    }
    if (!missing.isEmpty())
        logError(u"Form_Load"_s, u"ClassService has no row for group "_s + missing.join(u", "_s));
    resize(sizeHint().expandedTo(QSize(360, 0)));
}

// Any drop-down or activation counts as a change, whatever is chosen; the group index is not used.
void frmClassService::cboServGroup_DropDown(int)
{
    setUncommitted(true);
}

// Takes the index of each enabled drop-down that has a choice. Disabled or blank groups keep their
// value-initialised entry.
ClassOfService::Selections frmClassService::selections() const
{
    ClassOfService::Selections result{};
    for (int i = 0; i < ClassOfService::kGroups; ++i)
        if (const int index = m_cboServGroup[i]->currentIndex(); m_cboServGroup[i]->isEnabled() && index >= 0)
            result[i] = index;
    return result;
}

void frmClassService::cmdOk_Click()
{
    // The selections themselves are stored by Form_Unload when the window goes.
    if (UncommittedChanges())
        m_context.state.markUnsaved();
    closeWindow();
}

void frmClassService::cmdCancel_Click()
{
    closeWindow();
}

// Runs however the window closes. After the first run m_db is null, so a second call does nothing.
void frmClassService::Form_Unload()
{
    if (!m_db)
        return;
    if (m_tableRead) {
        ClassOfService table(*m_db);
        // A failed store is reported, but the window still closes and the connection is released.
        if (!table.store(selections(), m_context.state.ExpansionBoards)) {
            logError(u"Form_Unload"_s, table.lastError());
            m_context.prompter.message(u"The class of service could not be stored:\r\n"_s + table.lastError(),
                                       m_context.state.variant.ProductTitle, Prompter::Exclamation);
        }
    }
    m_db.reset();
    if (UncommittedChanges())
        m_context.state.markUnsaved();
}
