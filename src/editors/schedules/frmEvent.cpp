/*
 * Runs a modal dialog for viewing, adding, editing and deleting one schedule's events.
 * EventSession holds the row, mode and stored data. StartTimeBox, RelayTypeOptions and DurationBox
 * keep their own controls in step. Each button handler asks the session to act and, on success,
 * refreshes the fields with showFields and the buttons with Begin_View_Mode or
 * Begin_Add_Edit_Mode. The Close button, the title bar and Escape all lead to finish, which runs
 * once, remembers the shown start time and rejects the dialog.
 */
#include "editors/schedules/frmEvent.h"

#include "core/AppContext.h"
#include "editors/schedules/DurationBox.h"
#include "editors/schedules/EventEditorLayout.h"
#include "editors/schedules/RelayTypeOptions.h"
#include "editors/schedules/ScheduleEvents.h"
#include "editors/schedules/StartTimeBox.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmEvent"_s;
constexpr int kPageGroupsPerBoard = 4;
constexpr int kMaxExpansionBoards = 3;
} // namespace

frmEvent::frmEvent(AppContext &context, ScheduleEvents &events, int row, QWidget *parent)
    : QDialog(parent), m_context(context), m_session(context, events, row),
      m_ui(std::make_unique<EventEditorLayout>(*this)),
      m_startTime(std::make_unique<StartTimeBox>(*m_ui->txtStartTime, *m_ui->vsbStartTime[EventEditorLayout::kHour],
                                                 *m_ui->vsbStartTime[EventEditorLayout::kMinute], context.prompter,
                                                 context.state.variant.ProductTitle, [this] { return modeTitle(); })),
      m_tone(std::make_unique<RelayTypeOptions>(m_ui->optTone, *m_ui->lblTone, context.log, kWindowName)),
      m_duration(std::make_unique<DurationBox>(*m_ui->txtDuration, *m_ui->vsbDuration))
{
    setObjectName(kWindowName);
    setModal(true);
    // Controls are connected first, then enablement and title are set, the session's row is shown
    // and View mode is entered.
    connectControls();
    Form_Load();
    showFields(m_session.shown());
    Begin_View_Mode();
}

frmEvent::~frmEvent() = default;

void frmEvent::connectControls()
{
    EventEditorLayout &ui = *m_ui;
    // Moving the focus to Cancel or Close is not leaving the box, so a refusal message cannot
    // block them.
    m_startTime->setNotLeavingFor({ui.cmdCancel, ui.cmdClose});
    connect(ui.cmdInclude, &QPushButton::clicked, this, &frmEvent::cmdInclude_Click);
    connect(ui.cmdRemove, &QPushButton::clicked, this, &frmEvent::cmdRemove_Click);
    connect(ui.cmdAdd, &QPushButton::clicked, this, &frmEvent::cmdAdd_Click);
    connect(ui.cmdEdit, &QPushButton::clicked, this, &frmEvent::cmdEdit_Click);
    connect(ui.cmdDelete, &QPushButton::clicked, this, &frmEvent::cmdDelete_Click);
    connect(ui.cmdSave, &QPushButton::clicked, this, &frmEvent::cmdSave_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &frmEvent::cmdCancel_Click);
    connect(ui.cmdClose, &QPushButton::clicked, this, &frmEvent::cmdClose_Click);
    for (int i = 0; i < int(ui.cmdMove.size()); ++i)
        connect(ui.cmdMove[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
}

QString frmEvent::modeTitle() const
{
    return mode() == Mode::Add ? u"Add Event"_s : u"Edit Event"_s;
}

void frmEvent::Form_Load()
{
    m_ClosingByButton = false;
    m_Activated = false;
    m_ui->cmdAdd->setEnabled(m_session.canAdd());
    setWindowTitle(u"Events - Schedule "_s + u" - "_s + QString::number(m_session.schedule()));
    // Each expansion board adds four page groups to the base four: two boards make 12 available,
    // enabling boxes 0 to 11.
    const int boards = std::clamp(m_context.state.ExpansionBoards, 0, kMaxExpansionBoards);
    const int available = kPageGroupsPerBoard * (boards + 1);
    for (int i = 0; i < ScheduleEvent::kPageGroups; ++i)
        m_ui->chkPageGroup[i]->setEnabled(i < available);
}

void frmEvent::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centering and Form_Activate happen on the first show only, since Form_Activate sets
    // m_Activated.
    if (!m_Activated) {
        CenterScreen(this);
        Form_Activate();
    }
}

void frmEvent::Form_Activate()
{
    // The bars were set when the row was shown, so this rewrites the text from them; with no relay
    // option checked, takeChecked takes type 1.
    m_startTime->writeTimeFromBars();
    m_duration->writeFromBar();
    m_tone->takeChecked();
    m_Activated = true;
    if (mode() != Mode::View)
        m_ui->txtStartTime->setFocus();
}

// ---- showing an event -------------------------------------------------------

void frmEvent::showFields(const ScheduleEvent &event)
{
    m_startTime->show(event.StartTime);
    m_tone->set(event.Tone);
    m_ui->txtDuration->setText(QString::number(event.Duration));
    for (int i = 0; i < ScheduleEvent::kPageGroups; ++i)
        m_ui->chkPageGroup[i]->setChecked(event.PageGroup[i]);
}

ScheduleEvent frmEvent::fieldsEvent() const
{
    ScheduleEvent e;
    e.StartTime = m_startTime->text();
    e.Tone = m_tone->value();
    // Text that is no number gives 0.
    e.Duration = m_ui->txtDuration->text().toInt();
    for (int i = 0; i < ScheduleEvent::kPageGroups; ++i)
        e.PageGroup[i] = m_ui->chkPageGroup[i]->isChecked();
    return e;
}

// ---- modes ------------------------------------------------------------------

void frmEvent::Begin_View_Mode()
{
    const EventEditorLayout &ui = *m_ui;
    m_session.enterViewMode();
    const bool shown = m_session.currentRow() >= 0;
    ui.fraEvent->setEnabled(false);
    ui.cmdAdd->setEnabled(m_session.canAdd());
    ui.cmdEdit->setEnabled(shown);
    ui.cmdDelete->setEnabled(shown);
    ui.cmdSave->setEnabled(false);
    ui.cmdCancel->setEnabled(false);
    for (QPushButton *b : ui.cmdMove)
        b->setVisible(true);
    for (QLabel *label : {ui.lblViewEvent, ui.lblAddEvent, ui.lblEditEvent})
        label->setVisible(label == ui.lblViewEvent);
    // A disabled button cannot hold the focus, so it is only focused when adding is allowed.
    if (ui.cmdAdd->isEnabled())
        ui.cmdAdd->setFocus();
}

void frmEvent::Begin_Add_Edit_Mode(QLabel *modeLabel)
{
    const EventEditorLayout &ui = *m_ui;
    ui.fraEvent->setEnabled(true);
    ui.cmdAdd->setEnabled(false);
    ui.cmdEdit->setEnabled(false);
    ui.cmdDelete->setEnabled(false);
    ui.cmdSave->setEnabled(true);
    ui.cmdCancel->setEnabled(true);
    for (QPushButton *b : ui.cmdMove)
        b->setVisible(false);
    for (QLabel *label : {ui.lblViewEvent, ui.lblAddEvent, ui.lblEditEvent})
        label->setVisible(label == modeLabel);
    // A stored relay type outside 1-4 (a damaged file) cannot be shown by the
    // options; the event is edited as relay type 1 so it is never stored so.
    if (m_tone->value() < 1 || m_tone->value() > ScheduleEvent::kRelayTypes)
        m_tone->set(1);
    // Before the first activation the focus is left for Form_Activate to place.
    if (m_Activated)
        ui.txtStartTime->setFocus();
}

void frmEvent::cmdAdd_Click()
{
    // The displayed time, not the stored one, is what beginAdd remembers.
    const std::optional<ScheduleEvent> start = m_session.beginAdd(m_startTime->text());
    if (!start)
        return;
    showFields(*start);
    Begin_Add_Edit_Mode(m_ui->lblAddEvent);
}

void frmEvent::cmdEdit_Click()
{
    if (m_session.beginEdit())
        Begin_Add_Edit_Mode(m_ui->lblEditEvent);
}

// ---- page groups ------------------------------------------------------------------

void frmEvent::cmdInclude_Click()
{
    // Only page groups available for the fitted boards are ticked; Remove clears every box.
    for (QCheckBox *box : m_ui->chkPageGroup)
        if (box->isEnabled())
            box->setChecked(true);
}

void frmEvent::cmdRemove_Click()
{
    for (QCheckBox *box : m_ui->chkPageGroup)
        box->setChecked(false);
}

bool frmEvent::Is_PageGroup_Selected() const
{
    const auto &boxes = m_ui->chkPageGroup;
    return std::any_of(boxes.begin(), boxes.end(), [](const QCheckBox *box) { return box->isChecked(); });
}

// ---- validation, storing, deleting, moving ----------------------------------------

bool frmEvent::Validate_Event()
{
    const EventValidation v =
        m_session.validate(m_startTime->text(), m_ui->txtDuration->text(), Is_PageGroup_Selected());
    m_EventValid = v.valid();
    if (!m_EventValid) {
        m_context.prompter.message(v.message(), u"Event"_s, Prompter::Exclamation);
        // Only a start-time problem puts the focus back in the start-time box.
        if (!v.formatOk || !v.duplicateOk)
            m_ui->txtStartTime->setFocus();
    }
    return m_EventValid;
}

void frmEvent::cmdSave_Click()
{
    if (mode() == Mode::View)
        return;
    // A typed entry still in the box is completed to "hh:mm" before validation sees it.
    m_startTime->complete();
    const bool valid = Validate_Event();
    // Shown while the event is validated and stored, and hidden again afterwards whether or not
    // the save succeeded.
    m_ui->txtHideScreen->show();
    // A failed write stays in the mode so the entry is not lost.
    if (valid && m_session.save(fieldsEvent())) {
        Begin_View_Mode();
        showFields(m_session.shown());
    }
    m_ui->txtHideScreen->hide();
}

void frmEvent::cmdCancel_Click()
{
    if (mode() == Mode::View)
        return;
    m_session.cancel();
    showFields(m_session.shown());
    Begin_View_Mode();
    // Cancelling with no events left, as when the first add is cancelled, closes the dialog.
    if (m_session.rowCount() == 0)
        finish();
}

void frmEvent::cmdDelete_Click()
{
    if (!m_session.remove())
        return;
    // Deleting the last event closes the dialog.
    if (m_session.rowCount() == 0) {
        finish();
        return;
    }
    showFields(m_session.shown());
    Begin_View_Mode();
}

void frmEvent::cmdMove_Click(int index)
{
    if (!m_session.move(index))
        return;
    showFields(m_session.shown());
    // The new event was not typed, so a later focus change does not check its time as an entry.
    m_startTime->clearTyped();
}

// ---- closing ----------------------------------------------------------------------

bool frmEvent::DataChanged() const
{
    const ScheduleEvent now = fieldsEvent();
    const ScheduleEvent &shown = m_session.shown();
    // Duration is compared as text: "05" against a stored 5 counts as a change that the integer in
    // fieldsEvent would miss.
    return now.StartTime != shown.StartTime || now.Tone != shown.Tone ||
           m_ui->txtDuration->text() != QString::number(shown.Duration) || now.PageGroup != shown.PageGroup;
}

bool frmEvent::UncommittedChanges() const
{
    return mode() == Mode::Add || (mode() == Mode::Edit && DataChanged());
}

void frmEvent::Prompt_Save(const QString &title)
{
    const Prompter::Answer answer =
        m_context.prompter.ask(u"Save current Event?"_s, title, Prompter::YesNo, Prompter::Exclamation);
    // Any answer but Yes cancels; a refused or failed save leaves the mode unchanged.
    if (answer == Prompter::AnswerYes)
        cmdSave_Click();
    else
        cmdCancel_Click();
}

void frmEvent::cmdClose_Click()
{
    if (mode() == Mode::Edit) {
        if (DataChanged())
            Prompt_Save(u"Edit Event"_s);
        else
            Begin_View_Mode();
    } else if (mode() == Mode::Add) {
        Prompt_Save(u"Add Event"_s);
    }
    // Stays open after a failed save, or if cancelling already finished the dialog.
    if (m_finished || mode() != Mode::View)
        return;
    // Marks the close as already handled so closeEvent does not run the Close steps again.
    m_ClosingByButton = true;
    finish();
}

void frmEvent::finish()
{
    // Cancel, Delete, Close and closeEvent can all reach this; the guard keeps it to one run.
    if (m_finished)
        return;
    m_finished = true;
    m_session.closing(m_startTime->text());
    done(QDialog::Rejected);
}

void frmEvent::reject()
{
    // Escape goes through close() so closeEvent runs the Close button's steps.
    close();
}

void frmEvent::closeEvent(QCloseEvent *e)
{
    // Closed from the title bar (or Escape): the Close button's steps first;
    // the window closes in every case, unsaved field changes are discarded.
    if (!m_finished && !m_ClosingByButton)
        cmdClose_Click();
    finish();
    e->accept();
}
