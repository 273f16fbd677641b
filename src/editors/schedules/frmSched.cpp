/*
 * Builds the window of one schedule over its own connection to the temporary database, and drives
 * the event list and day boxes through ScheduleEvents and ScheduleDays. Each list line keeps its
 * full tab-separated text under kLineRole, and the columns show that text split on tabs. Form_Load
 * runs in the constructor and again on a later show after Form_Unload. Form_Activate first writes
 * the pending days of other schedule windows and then loads this schedule's boxes, while
 * Update_Days writes them on deactivation and unload. Add and Edit open one frmEvent at a time;
 * the list follows that editor's session signals and is rebuilt from the database when the editor
 * finishes.
 */
#include "editors/schedules/frmSched.h"

#include "core/AppContext.h"
#include "editors/schedules/ScheduleEvents.h"
#include "editors/schedules/frmEvent.h"
#include "platform/Database.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmSched"_s;
constexpr int kWidthTwips = 9015;
constexpr int kHeightTwips = 3525;
constexpr int kLineRole = Qt::UserRole;
} // namespace

frmSched::frmSched(AppContext &context, int schedule, QWidget *parent) : AreaWindow(context, kWindowName, parent)
{
    // A schedule outside 1..kSchedules, such as 0, falls back to the application's current
    // schedule.
    m_schedule = (schedule >= 1 && schedule <= ScheduleEvents::kSchedules) ? schedule : context.state.CurrentSchedule;
    // No maximise button: the window has one fixed layout. The workspace
    // frame takes these hints from the window it holds.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // A failed open is only logged; the window is still built over the unopened database.
    m_db = std::make_unique<Database>(context.paths.TempDbPath());
    if (!m_db->isOpen())
        logError(u"Form Load"_s, m_db->lastError());
    m_events = std::make_unique<ScheduleEvents>(*m_db, m_schedule);
    m_days = std::make_unique<ScheduleDays>(*m_db);

    // Hidden: it only carries the schedule number as text under the object name lblSchedule.
    auto *lblSchedule = new QLabel(QString::number(m_schedule), this);
    lblSchedule->setObjectName(u"lblSchedule"_s);
    lblSchedule->hide();

    auto *fraEvents = new QGroupBox(u"Events"_s, this);
    m_list = listView(u"lstEvent"_s, u"Events"_s, {u"Time"_s, u"Relay"_s, u"Duration"_s, u"Page Groups"_s},
                      QAbstractItemView::SingleSelection, fraEvents);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    // The first three columns get fixed pixel widths, and Page Groups takes the rest through the
    // stretching last section.
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 70);
    m_list->setColumnWidth(2, 70);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmSched::lstEvent_DblClick);
    // Enter on a line opens it as a double-click does.
    for (const QKeySequence &enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(enter, m_list, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
                &frmSched::lstEvent_DblClick);

    const QStringList captions{u"&Add"_s, u"&Edit"_s, u"&Delete"_s};
    auto *buttons = new QHBoxLayout;
    // Each button's index equals kAdd, kEdit or kDelete, so cmdEvent_Click(i) takes the matching
    // case.
    for (int i = 0; i < 3; ++i) {
        m_cmdEvent[i] = commandButton(captions[i], u"cmdEvent"_s + QString::number(i), fraEvents);
        connect(m_cmdEvent[i], &QPushButton::clicked, this, [this, i] { cmdEvent_Click(i); });
        buttons->addWidget(m_cmdEvent[i]);
    }
    buttons->addStretch();
    auto *eventsLayout = new QVBoxLayout(fraEvents);
    eventsLayout->setContentsMargins(6, 4, 6, 6);
    eventsLayout->addWidget(m_list);
    eventsLayout->addLayout(buttons);

    auto *fraDays = new QGroupBox(u"Active Days"_s, this);
    auto *daysLayout = new QVBoxLayout(fraDays);
    daysLayout->setContentsMargins(8, 2, 8, 4);
    daysLayout->setSpacing(0);
    const QStringList days{u" Sunday"_s,   u" Monday"_s, u" Tuesday"_s, u" Wednesday"_s,
                           u" Thursday"_s, u" Friday"_s, u" Saturday"_s};
    // Box d reports its own index; toggles made while m_LoadingDays is set are ignored in
    // chkDay_Click.
    for (int d = 0; d < ScheduleDays::kDays; ++d) {
        m_chkDay[d] = new QCheckBox(days[d], fraDays);
        m_chkDay[d]->setObjectName(u"chkDay"_s + QString::number(d));
        connect(m_chkDay[d], &QCheckBox::toggled, this, [this, d] { chkDay_Click(d); });
        daysLayout->addWidget(m_chkDay[d]);
    }

    m_cmdClose = commandButton(u"Close"_s, u"cmdClose"_s, this);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmSched::closeWindow);

    auto *right = new QVBoxLayout;
    right->addWidget(fraDays);
    right->addStretch();
    right->addWidget(m_cmdClose);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(fraEvents, 1);
    layout->addLayout(right);

    resize(twips(kWidthTwips), twips(kHeightTwips));
    // Loading here sets m_loaded, so the first showEvent only activates and does not load a second
    // time.
    Form_Load();
}

frmSched::~frmSched() = default;

frmEvent *frmSched::editor() const
{
    return m_editor;
}

void frmSched::Form_Load()
{
    m_DaysChanged = false;
    setWindowTitle(u"Master Clock Schedule "_s + QString::number(m_schedule));
    m_context.state.CurrentSchedule = m_schedule;
    // The remembered start time is cleared, so Build_lstEvent looks up no time left over from
    // earlier work.
    m_context.state.LastEvent.StartTime.clear();
    Build_lstEvent();
    m_loaded = true;
}

QStringList frmSched::lines() const
{
    QStringList result;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        result << m_list->topLevelItem(i)->data(0, kLineRole).toString();
    return result;
}

int frmSched::lineCount() const
{
    return m_list->topLevelItemCount();
}

int frmSched::selectedLine() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

void frmSched::selectLine(int index)
{
    QTreeWidgetItem *item = m_list->topLevelItem(index);
    // An index with no item, -1 included, clears the selection instead.
    if (!item) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
}

void frmSched::clearLines()
{
    m_list->clear();
}

void frmSched::addLine(const QString &line)
{
    // Missing fields are padded with empty strings and extra ones cut off: "08:00\tA" with four
    // columns gives "08:00", "A", "", "".
    QStringList columns = line.split(u'\t');
    while (columns.size() < m_list->columnCount())
        columns << QString();
    auto *item = new QTreeWidgetItem(columns.mid(0, m_list->columnCount()));
    item->setData(0, kLineRole, line);
    m_list->addTopLevelItem(item);
}

void frmSched::removeLine(int index)
{
    // takeTopLevelItem gives null for an index with no item, and deleting null does nothing.
    delete m_list->takeTopLevelItem(index);
}

void frmSched::showRows(int row)
{
    clearLines();
    for (const QString &line : m_events->lines())
        addLine(line);
    selectLine(row);
}

void frmSched::enableAdd()
{
    m_cmdEvent[kAdd]->setEnabled(m_context.state.TotalEvents < AppState::kMaxEvents);
}

void frmSched::Build_lstEvent()
{
    clearLines();
    // A failed reload is only logged; the list is then built from whatever count() and lines()
    // give.
    if (!m_events->reload())
        logError(u"Build_lstEvent"_s, m_db->lastError());
    const int count = m_events->count();
    m_context.state.ScheduleEventCount[m_schedule - 1] = count;
    // Edit and Delete need at least one event, while Add depends only on the total count.
    m_cmdEvent[kEdit]->setEnabled(count > 0);
    m_cmdEvent[kDelete]->setEnabled(count > 0);
    enableAdd();
    const int remembered = m_events->find(m_context.state.LastEvent.StartTime);
    // With no events nothing is selected; otherwise the remembered event's row is selected, and a
    // negative find result becomes row 0.
    showRows(count == 0 ? -1 : std::max(remembered, 0));
}

void frmSched::Form_Activate()
{
    m_context.state.CurrentSchedule = m_schedule;
    enableAdd();
    // Another schedule window may still hold clicked days it writes only on
    // deactivation; write them first so the days taken below are current.
    saveDaysOfOtherWindows();

    const auto boxes = m_days->boxesFor(m_schedule);
    if (!boxes) {
        logError(u"Form Activate"_s, m_db->lastError());
        return;
    }
    // The flag keeps setChecked below from marking the days as changed.
    m_LoadingDays = true;
    for (int d = 0; d < ScheduleDays::kDays; ++d) {
        m_chkDay[d]->setEnabled(boxes->enabled[d]);
        // Without a stored day row, only the enabled states are applied and the ticks stay as they
        // were.
        if (boxes->rowFound)
            m_chkDay[d]->setChecked(boxes->ticked[d]);
    }
    m_LoadingDays = false;
}

void frmSched::Form_Deactivate()
{
    Update_Days();
}

void frmSched::saveDaysOfOtherWindows()
{
    // Only a window inside a workspace sub-window has sibling windows; a top-level one returns
    // here.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    for (QMdiSubWindow *other : sub->mdiArea()->subWindowList())
        if (auto *view = qobject_cast<frmSched *>(other->widget()); view && view != this)
            view->Update_Days();
}

void frmSched::Update_Days()
{
    if (!m_DaysChanged)
        return;
    // The flag is cleared before the store, so a failed store is logged once and not tried again
    // until another box is clicked.
    m_DaysChanged = false;
    ScheduleDays::Days days{};
    for (int d = 0; d < ScheduleDays::kDays; ++d)
        days[d] = m_chkDay[d]->isChecked();
    if (!m_days->store(m_schedule, days))
        logError(u"UpdateDays"_s,
                 u"No day row stored for schedule "_s + QString::number(m_schedule) + u": "_s + m_db->lastError());
}

void frmSched::chkDay_Click(int)
{
    if (m_LoadingDays)
        return;
    m_DaysChanged = true;
    m_context.state.markUnsaved();
}

void frmSched::cmdEvent_Click(int index)
{
    AppState &state = m_context.state;
    const int selected = selectedLine();
    const QString line = selected >= 0 ? m_list->topLevelItem(selected)->data(0, kLineRole).toString() : QString();
    // LastEvent.StartTime is the key that openEditor and the Delete case use to find the row; with
    // no selection it is taken from an empty line.
    state.LastEvent.StartTime = EventLine::startTime(line);

    switch (index) {
    case kAdd: {
        // Repeats enableAdd's limit test for a click that arrives anyway.
        if (state.TotalEvents >= AppState::kMaxEvents)
            return;
        // A selected line lends its tone and duration to LastEvent, and the page group too when
        // its row is found.
        if (selected >= 0) {
            state.LastEvent.Tone = EventLine::tone(line);
            state.LastEvent.Duration = EventLine::duration(line);
            if (const int row = m_events->find(state.LastEvent.StartTime); row >= 0)
                state.LastEvent.PageGroup = m_events->event(row).PageGroup;
        }
        openEditor(true);
        break;
    }
    case kEdit:
        if (selected >= 0)
            openEditor(false);
        break;
    case kDelete: {
        if (selected < 0)
            return;
        // A start time with no row, or a failed remove, is logged and leaves the list untouched.
        const int row = m_events->find(state.LastEvent.StartTime);
        if (row < 0 || !m_events->remove(row)) {
            logError(u"cmdEvent"_s, u"Event "_s + state.LastEvent.StartTime + u" not deleted: "_s + m_db->lastError());
            return;
        }
        removeLine(selected);
        const int remaining = lineCount();
        selectLine(std::min(selected, remaining - 1));
        if (remaining == 0) {
            m_cmdEvent[kEdit]->setEnabled(false);
            m_cmdEvent[kDelete]->setEnabled(false);
        }
        // Each count drops by one, and Add may become enabled again below the limit.
        --state.ScheduleEventCount[m_schedule - 1];
        --state.TotalEvents;
        enableAdd();
        state.markUnsaved();
        break;
    }
    default: break;
    }
}

void frmSched::openEditor(bool addMode)
{
    // Only one editor at a time; the QPointer becomes null once that editor is deleted.
    if (m_editor)
        return;
    const int row = m_events->find(m_context.state.LastEvent.StartTime);
    auto *editor = new frmEvent(m_context, *m_events, row, this);
    m_editor = editor;
    // The editor shows and stores the same rows as this list: follow it.
    connect(&editor->session(), &EventSession::rowsChanged, this, &frmSched::showRows);
    connect(&editor->session(), &EventSession::rowShown, this, &frmSched::selectLine);
    // deleteLater is used because the editor is still emitting finished; the rebuild then picks up
    // whatever it stored.
    connect(editor, &QDialog::finished, this, [this, editor] {
        Build_lstEvent();
        editor->deleteLater();
    });
    // The mode is set before the editor is shown, as the editor expects.
    if (addMode)
        editor->cmdAdd_Click();
    else
        editor->cmdEdit_Click();
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
}

void frmSched::lstEvent_DblClick()
{
    cmdEvent_Click(kEdit);
}

void frmSched::showEvent(QShowEvent *e)
{
    AreaWindow::showEvent(e);
    // m_loaded is false after Form_Unload, so a window shown again reloads its title, state and
    // list.
    if (!m_loaded)
        Form_Load();
    Form_Activate();
    // The window opens on its work: the event list, on its first (or last
    // edited) line, so Down and Alt+E act on the event the user sees.
    if (!isAncestorOf(focusWidget()))
        m_list->setFocus(Qt::OtherFocusReason);
}

void frmSched::Form_Unload()
{
    // The editor is closed first, then pending day ticks are written before the window counts as
    // unloaded.
    if (m_editor)
        m_editor->close();
    Update_Days();
    m_loaded = false;
}
