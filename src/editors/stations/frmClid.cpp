/*
 * Implements the station window over a working database opened at TempDbPath. The constructor
 * builds the board tabs and the OK and Cancel row, wires the tabs' signals to the edit, delete and
 * auto-numbering handlers, then runs Form_Load. Its first Build_List also copies every station
 * into m_saved. Each handler writes to ClidTable at once, updates or refills the lists and marks
 * the window uncommitted. OK marks the configuration unsaved when anything changed; any other
 * close puts the copy back in Form_Unload. Station n is on tab (n-1)/24, line (n-1)%24.
 */
#include "editors/stations/frmClid.h"

#include "config/Schema.h"
#include "core/AppContext.h"
#include "editors/stations/AutoNumbering.h"
#include "editors/stations/StationLine.h"
#include "editors/stations/StationTabs.h"
#include "editors/stations/frmAuto.h"
#include "editors/stations/frmStation.h"
#include "platform/Database.h"
#include "ui/WindowUtil.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmClid"_s;
constexpr int kWidthTwips = 6900;
constexpr int kHeightTwips = 4635;
// The station dialog walks the stations of one tab, so both classes must use the same tab size; a
// mismatch stops the build.
static_assert(frmStation::kStationsPerTab == frmClid::kStationsPerTab, "the station dialog walks one tab's stations");
} // namespace

frmClid::frmClid(AppContext &context, QWidget *parent) : AreaWindow(context, kWindowName, parent)
{
    setWindowTitle(u"Architectural Number and CLID Programming"_s);

    // A database that fails to open is only logged; the window is still built, and each later
    // table call logs its own failure.
    m_db = std::make_unique<Database>(context.paths.TempDbPath());
    if (!m_db->isOpen())
        logError(u"Form_Load"_s, m_db->lastError());
    m_table = std::make_unique<ClidTable>(*m_db);

    m_tabs = new StationTabs(this);
    connect(m_tabs, &StationTabs::lineActivated, this, &frmClid::lstClid_DblClick);
    connect(m_tabs, &StationTabs::editClicked, this, &frmClid::cmdEdit_Click);
    connect(m_tabs, &StationTabs::deleteClicked, this, &frmClid::cmdDelete_Click);
    connect(m_tabs, &StationTabs::autoClicked, this, &frmClid::cmdAuto_Click);

    auto *cmdOK = commandButton(u"OK"_s, u"cmdOK"_s, this);
    auto *cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(cmdOK, &QPushButton::clicked, this, &frmClid::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmClid::cmdCancel_Click);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(cmdOK);
    okRow->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(okRow);

    // The twips size is a starting size, grown to the minimum size hint when the layout needs
    // more.
    resize(QSize(twips(kWidthTwips), twips(kHeightTwips)).expandedTo(minimumSizeHint()));
    Form_Load();
}

frmClid::~frmClid() = default;

void frmClid::Form_Load()
{
    setUncommitted(false);
    m_OkPressed = false;
    // With m_Loaded false, Build_List takes the copy Cancel restores; it is set true after, so
    // later refills keep that first copy.
    m_Loaded = false;
    Build_List();
    m_tabs->enableBoards(m_context.state.ExpansionBoards);
    selectLine(0, 0);
    m_Loaded = true;
}

void frmClid::Build_List()
{
    const auto rows = m_table->load();
    // On a failed load the lists keep their previous contents.
    if (!rows) {
        logError(u"Build_List"_s, m_db->lastError());
        return;
    }
    if (!m_Loaded)
        m_saved = *rows;
    m_tabs->fill(*rows);
}

int frmClid::activeTab() const
{
    return m_tabs->currentIndex();
}

void frmClid::setActiveTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

void frmClid::showEvent(QShowEvent *e)
{
    AreaWindow::showEvent(e);
    // The window opens on its work: the list of the shown board's stations
    // (not on the tab bar, which comes first in the Tab order).
    if (!isAncestorOf(focusWidget()) || focusWidget() == m_tabs->tabBar())
        m_tabs->focusList(std::max(0, m_tabs->currentIndex()));
}

void frmClid::markChanged()
{
    setUncommitted(true);
}

void frmClid::lstClid_DblClick(int index)
{
    // -1 means no line of that list is selected, and nothing opens.
    const int selected = selectedLine(index);
    if (selected < 0)
        return;
    const QString line = lines(index).at(selected);
    // The station, arch number and CLID are parsed back out of the line's text, so the dialog
    // starts from what the list shows.
    const int station = StationLine::station(line);
    // The dialog receives every station as the table holds it now.
    const auto rows = m_table->load();
    if (!rows) {
        logError(u"lstClid_DblClick"_s, m_db->lastError());
        return;
    }

    frmStation dialog(m_context, activeTab(), *rows, station, StationLine::archnum(line), StationLine::clid(line),
                      this);
    // Edits the dialog reports while still open are written and mark the window changed at once;
    // stationShown moves the list selection to the station the dialog displays.
    connect(&dialog, &frmStation::stationEdited, this, [this](const StationEdit &edit) {
        applyStationEdit(edit);
        markChanged();
    });
    connect(&dialog, &frmStation::stationShown, this, &frmClid::selectStation);
    dialog.exec();
    // An empty edit() after exec means there is nothing further to apply.
    const std::optional<StationEdit> edit = dialog.edit();
    if (!edit)
        return;

    const int tab = (edit->station - 1) / kStationsPerTab;
    const int editedLine = (edit->station - 1) % kStationsPerTab;
    // value() gives an empty string for a line that does not exist, so the comparison below still
    // works.
    const QString before = lines(tab).value(editedLine);
    applyStationEdit(*edit);
    selectStation(edit->station);
    // Clearing conflicting stations changes the table even when the edited
    // station ends as it began.
    if (lines(tab).value(editedLine) == before && edit->cleared.isEmpty())
        return;
    m_tabs->focusList(activeTab());
    markChanged();
}

void frmClid::applyStationEdit(const StationEdit &edit)
{
    // The table is written first; a failure is logged and the list line is still set from the
    // edit.
    if (!m_table->write(edit.station, edit.archnum, edit.clid))
        logError(u"cmdOk_Click"_s, m_db->lastError());
    // The CLID is cut to Schema::kClidWidth and trimmed of blanks before formatting, so the line
    // shows at most that many characters.
    m_tabs->setLine(
        (edit.station - 1) / kStationsPerTab, (edit.station - 1) % kStationsPerTab,
        StationLine::format(edit.station, edit.archnum, StationLine::trimBlanks(edit.clid.left(Schema::kClidWidth))));
    for (const Conflict &c : edit.cleared)
        if (!m_table->clearArchnum(c.Station))
            logError(u"cmdOk_Click"_s, m_db->lastError());
    // Cleared stations may lie on other tabs, so the lists are refilled from the table only when
    // something was cleared.
    if (!edit.cleared.isEmpty())
        Build_List();
}

void frmClid::selectStation(int station)
{
    selectLine((station - 1) / kStationsPerTab, (station - 1) % kStationsPerTab);
}

void frmClid::cmdEdit_Click(int index)
{
    lstClid_DblClick(index);
    // Focus goes back to the same list once the dialog has closed.
    m_tabs->focusList(index);
}

void frmClid::cmdDelete_Click(int index)
{
    const int selected = selectedLine(index);
    if (selected < 0)
        return;
    const int station = StationLine::station(lines(index).at(selected));
    // The line keeps only its station number, with arch number and CLID empty.
    m_tabs->setLine(index, selected, StationLine::format(station, {}, {}));
    m_tabs->focusList(index);
    if (!m_table->clearStation(station))
        logError(u"cmdDelete_Click"_s, m_db->lastError());
    markChanged();
}

void frmClid::cmdAuto_Click(int index)
{
    const int selected = selectedLine(index);
    if (selected < 0)
        return;
    const QString line = lines(index).at(selected);
    const int station = StationLine::station(line);
    const QString archnum = StationLine::archnum(line);
    // Auto numbering starts from the selected station's arch number, so without one a warning is
    // shown instead of the dialog.
    if (archnum.isEmpty()) {
        m_context.prompter.ask(AutoNumbering::kRequiresArchNumber, AutoNumbering::kCheckTitle, Prompter::Ok,
                               Prompter::Exclamation);
        return;
    }
    frmAuto dialog(m_context, station, archnum, this);
    dialog.exec();
    // Nothing is numbered unless the dialog returned a last station.
    Auto_Stop_Stn = dialog.Auto_Stop_Stn();
    if (Auto_Stop_Stn)
        autoNumber(index, *Auto_Stop_Stn);
}

void frmClid::autoNumber(int index, int lastStation)
{
    const int selected = selectedLine(index);
    if (selected < 0)
        return;
    const QString line = lines(index).at(selected);
    const int station = StationLine::station(line);

    // The stations outside the run as they stand before it: a conflict is
    // judged against these, never against numbers the run itself writes.
    const auto outsideStations = m_table->outside(station, lastStation);
    if (!outsideStations) {
        logError(u"cmdAuto_Click"_s, m_db->lastError());
        return;
    }
    // The plan takes the numbers for station through lastStation and any conflicts with the
    // stations outside that run.
    const AutoNumberPlan plan =
        AutoNumberPlan::make(*outsideStations, station, StationLine::archnum(line), lastStation);
    // The question is asked only when there are conflicts; any answer but OK leaves the table
    // untouched.
    if (!plan.conflicts.isEmpty() &&
        m_context.prompter.ask(AutoNumbering::kOutsideConflicts, AutoNumbering::kQuestionTitle, Prompter::OkCancel,
                               Prompter::Exclamation) != Prompter::AnswerOk)
        return;

    // The run and the clearing are written together, so a failed write leaves
    // the table as it was before the run.
    QList<QPair<int, QString>> writes = plan.numbers;
    // A conflicting station's arch number is cleared by writing an empty string in the same batch
    // as the run.
    for (const Conflict &c : plan.conflicts)
        writes.append({c.Station, QString()});
    if (!m_table->writeArchnums(writes))
        logError(u"cmdAuto_Click"_s, m_db->lastError());

    // Build_List refills every list, so the starting line is selected again afterwards.
    Build_List();
    selectLine(index, selected);
    m_tabs->focusList(index);
    markChanged();
}

void frmClid::cmdOk_Click()
{
    // The configuration is marked unsaved only if the window changed the table; m_OkPressed tells
    // Form_Unload to keep the changes.
    if (UncommittedChanges())
        m_context.state.markUnsaved();
    m_OkPressed = true;
    closeWindow();
}

void frmClid::cmdCancel_Click()
{
    closeWindow();
}

void frmClid::Form_Unload()
{
    // Any close without OK, Cancel or the frame, puts back the copy taken at opening, and only
    // when something changed.
    if (!m_OkPressed && UncommittedChanges() && !m_table->restore(m_saved))
        logError(u"Form_Unload"_s, m_db->lastError());
}
