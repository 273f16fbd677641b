/*
 * Edits the DipSwitch row of the database at the temporary path in the System Options window.
 * Form_Load reads the row through BoundRow, and showRow puts it into check boxes, into three radio
 * groups and, behind those groups, into two hidden check boxes and a hidden label that hold the
 * column values; the radio buttons and the hidden controls keep each other in step. Any control
 * whose value then differs from the last row shown marks the window uncommitted. OK writes only
 * the changed columns and keeps the window if the write fails; Cancel or closing the frame puts
 * the controls back to the row.
 */
#include "editors/options/frmDip.h"

#include "core/AppContext.h"
#include "editors/options/BoundRow.h"
#include "editors/options/frmDipSw.h"
#include "platform/Database.h"
#include "ui/RadioGroupFocus.h"
#include "ui/SubWindowActivation.h"
#include "ui/WindowUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The window's object name, under which errors are logged.
const QString kWindowName = u"frmDip"_s;
// The design size in twips, turned into pixels by twips() when the window is first sized.
constexpr int kWidthTwips = 6405;
constexpr int kHeightTwips = 5895;

using F = DipOptions::Field;

// The button's id in its group is its index, which is also the column value it stands for.
QRadioButton *option(const QString &name, const QString &caption, QWidget *parent, QButtonGroup *group, int id)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    group->addButton(o, id);
    return o;
}

// Selects the option of a group whose id is value; none when no option has it.
template <std::size_t N> void selectOption(const std::array<QRadioButton *, N> &options, int value)
{
    if (value >= 0 && value < int(N)) {
        // Checking a button emits toggled, which reaches the hidden control and comes back here.
        // The round trip ends because checking an already checked button emits nothing.
        options[value]->setChecked(true);
        return;
    }
    QButtonGroup *group = options[0]->group();
    // An exclusive group keeps its checked button checked, so exclusivity is lifted to clear them
    // all. A ring value of 3, past the three ring options, leaves none selected.
    group->setExclusive(false);
    for (QRadioButton *o : options)
        o->setChecked(false);
    group->setExclusive(true);
}
} // namespace

frmDip::frmDip(AppContext &context, QWidget *parent) : AreaWindow(context, kWindowName, parent)
{
    setWindowTitle(u"System Options"_s);

    // The row is read from and written to the database at the temporary path.
    m_db = std::make_unique<Database>(context.paths.TempDbPath());
    m_row = std::make_unique<BoundRow>(*m_db, u"DipSwitch"_s, DipOptions::columns());

    // Registers each check box under its field, so that showRow and currentOptions can loop over
    // m_box; fields without a box stay null there.
    const auto box = [this](F field, const QString &name, const QString &caption, QWidget *frame) {
        auto *b = new QCheckBox(caption, frame);
        b->setObjectName(name);
        m_box[field] = b;
        connect(b, &QCheckBox::toggled, this, [this, field] { markIfChanged(field); });
        return b;
    };

    auto *frame3 = new QGroupBox(u"Tone Options"_s, this);
    frame3->setObjectName(u"Frame3"_s);
    auto *toneLayout = new QVBoxLayout(frame3);
    toneLayout->addWidget(box(F::DialTone, u"chkDialTone"_s, u" Dial Tone"_s, frame3));
    toneLayout->addWidget(box(F::QueueTone, u"chkQueueTone"_s, u" Queue Tone"_s, frame3));
    toneLayout->addWidget(box(F::HfAlertTone, u"chkHfAlertTone"_s, u" Handsfree Alert Tone"_s, frame3));
    toneLayout->addWidget(box(F::PageAlertTone, u"chkPageAlertTone"_s, u" Page Alert Tone"_s, frame3));
    toneLayout->addWidget(box(F::RingbackTone, u"chkRingbackTone"_s, u" Ringback Tone"_s, frame3));
    toneLayout->addWidget(box(F::PrivacyTone, u"chkPrivacyTone"_s, u" Privacy Tone"_s, frame3));

    auto *frame2 = new QGroupBox(u"Tone Source"_s, this);
    frame2->setObjectName(u"Frame2"_s);
    auto *sourceGroup = new QButtonGroup(frame2);
    auto *sourceLayout = new QVBoxLayout(frame2);
    const QStringList sources{u" Internal"_s, u" External"_s};
    for (int i = 0; i < 2; ++i) {
        m_optToneSource[i] = option(u"optToneSource"_s + QString::number(i), sources[i], frame2, sourceGroup, i);
        // Only the button being checked acts; the one losing its check in the same click is
        // ignored.
        connect(m_optToneSource[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optToneSource_Click(i);
        });
        sourceLayout->addWidget(m_optToneSource[i]);
    }

    auto *frame1 = new QGroupBox(u"Low Priority Options"_s, this);
    frame1->setObjectName(u"Frame1"_s);
    auto *lowLayout = new QVBoxLayout(frame1);
    // Relies on the four station fields following LowStn21 in the enum: i = 2 gives the third one,
    // captioned Station 23.
    for (int i = 0; i < 4; ++i)
        lowLayout->addWidget(box(F(F::LowStn21 + i), u"chkLowStation"_s + QString::number(i),
                                 u" Station "_s + QString::number(21 + i), frame1));

    auto *frame4 = new QGroupBox(u"Ring Pattern"_s, this);
    frame4->setObjectName(u"Frame4"_s);
    auto *ringGroup = new QButtonGroup(frame4);
    auto *ringLayout = new QVBoxLayout(frame4);
    const QStringList rings{u" American"_s, u" Dutch"_s, u" British"_s};
    for (int i = 0; i < 3; ++i) {
        m_optRingPattern[i] = option(u"optRingPattern"_s + QString::number(i), rings[i], frame4, ringGroup, i);
        connect(m_optRingPattern[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optRingPattern_Click(i);
        });
        ringLayout->addWidget(m_optRingPattern[i]);
    }

    auto *frame5 = new QGroupBox(u"Priority Phone Options"_s, this);
    frame5->setObjectName(u"Frame5"_s);
    auto *label1 = new QLabel(u"Offhook generates :"_s, frame5);
    label1->setObjectName(u"Label1"_s);
    auto *priorityGroup = new QButtonGroup(frame5);
    const QStringList priorities{u" Local All Call"_s, u" Global All Call"_s};
    for (int i = 0; i < 2; ++i) {
        m_optPriority[i] = option(u"optPriority"_s + QString::number(i), priorities[i], frame5, priorityGroup, i);
        connect(m_optPriority[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPriority_Click(i);
        });
    }
    auto *label2 = new QLabel(u"(multi-system)"_s, frame5);
    label2->setObjectName(u"Label2"_s);
    QCheckBox *chkOverride = box(F::PriorityOverride, u"chkOverride"_s, u" Override External Global"_s, frame5);
    auto *label3 = new QLabel(u"All Call (multi-system)"_s, frame5);
    label3->setObjectName(u"Label3"_s);
    // The second line of each option's caption sits under its text, not under
    // the button's indicator.
    const int indent = m_optPriority[1]->sizeHint().width() -
                       m_optPriority[1]->fontMetrics().horizontalAdvance(m_optPriority[1]->text());
    label2->setIndent(indent);
    label3->setIndent(indent);
    auto *priorityLayout = new QGridLayout(frame5);
    priorityLayout->setVerticalSpacing(2);
    priorityLayout->addWidget(label1, 0, 0);
    priorityLayout->addWidget(m_optPriority[0], 0, 1);
    priorityLayout->addWidget(m_optPriority[1], 1, 1);
    priorityLayout->addWidget(label2, 2, 1);
    priorityLayout->addWidget(chkOverride, 3, 1);
    priorityLayout->addWidget(label3, 4, 1);
    priorityLayout->setColumnStretch(1, 1);

    // The columns behind the option buttons; never shown.
    m_chkExtToneSource = new QCheckBox(u"Ext Tone Source"_s, this);
    m_chkExtToneSource->setObjectName(u"chkExtToneSource"_s);
    m_chkPriorityGlobal = new QCheckBox(u"Priority Global"_s, this);
    m_chkPriorityGlobal->setObjectName(u"chkPriorityGlobal"_s);
    m_lblRingPattern = new QLabel(this);
    m_lblRingPattern->setObjectName(u"lblRingPattern"_s);
    for (QWidget *hidden : {static_cast<QWidget *>(m_chkExtToneSource), static_cast<QWidget *>(m_chkPriorityGlobal),
                            static_cast<QWidget *>(m_lblRingPattern)})
        hidden->hide();
    // A change to a hidden box, whether from showRow or from an option click, reselects its radio
    // group and checks for a change.
    connect(m_chkExtToneSource, &QCheckBox::toggled, this, &frmDip::chkExtToneSource_Click);
    connect(m_chkPriorityGlobal, &QCheckBox::toggled, this, &frmDip::chkPriorityGlobal_Click);

    m_cmdDipswitch = button(u"cmdDipswitch"_s, u"Dip Switch"_s, this);
    m_cmdOK = button(u"cmdOK"_s, u"OK"_s, this);
    m_cmdCancel = button(u"cmdCancel"_s, u"Cancel"_s, this);
    connect(m_cmdDipswitch, &QPushButton::clicked, this, &frmDip::cmdDipswitch_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmDip::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmDip::cmdCancel_Click);

    auto *left = new QVBoxLayout;
    left->addWidget(frame3);
    left->addWidget(frame2);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(frame1);
    right->addWidget(frame4);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdDipswitch);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(frame5);
    layout->addStretch();
    layout->addLayout(buttons);

    // The design size, grown where the fonts need more room than it gives.
    resize(QSize(twips(kWidthTwips), twips(kHeightTwips)).expandedTo(minimumSizeHint()));
    RadioGroupFocus::followChecked(this);
    // Runs in the constructor, so the window first appears showing the stored row.
    Form_Load();
}

frmDip::~frmDip() = default;

frmDipSw *frmDip::dipSwitchWindow() const
{
    return m_dipSw;
}

// A database that did not open, or a row that could not be read, is logged, and the controls are
// still filled from whatever the row holds.
void frmDip::Form_Load()
{
    m_OkPressed = false;
    setUncommitted(false);
    if (!m_db->isOpen() || !m_row->read())
        logError(u"Form_Load"_s, m_db->isOpen() ? m_row->lastError() : m_db->lastError());
    showRow();
}

void frmDip::showRow()
{
    // What the controls are given here is what later clicks are compared
    // with, so reading the row never counts as a change.
    m_shown = DipOptions::fromRow(*m_row);
    // Fields with no visible box are skipped; the hidden boxes and the label are set by name
    // below.
    for (int f = 0; f < DipOptions::kFields; ++f)
        if (m_box[f])
            m_box[f]->setChecked(m_shown.on(F(f)));
    m_chkExtToneSource->setChecked(m_shown.on(F::ExtToneSource));
    m_chkPriorityGlobal->setChecked(m_shown.on(F::PriorityGlobal));
    selectOption(m_optToneSource, m_shown.value(F::ExtToneSource));
    selectOption(m_optPriority, m_shown.value(F::PriorityGlobal));
    const int ring = m_shown.value(F::RingPattern);
    // A missing ring pattern leaves the label empty, which currentOptions reads back as
    // kNoRingPattern.
    m_lblRingPattern->setText(ring == DipOptions::kNoRingPattern ? QString() : QString::number(ring));
    selectOption(m_optRingPattern, ring);
}

// Reads the three radio-backed columns from the hidden controls, never from the radio buttons
// themselves.
DipOptions frmDip::currentOptions() const
{
    DipOptions options;
    for (int f = 0; f < DipOptions::kFields; ++f)
        if (m_box[f])
            options.set(F(f), m_box[f]->isChecked() ? 1 : 0);
    options.set(F::ExtToneSource, m_chkExtToneSource->isChecked() ? 1 : 0);
    options.set(F::PriorityGlobal, m_chkPriorityGlobal->isChecked() ? 1 : 0);
    bool number = false;
    const int ring = m_lblRingPattern->text().toInt(&number);
    options.set(F::RingPattern, number ? ring : DipOptions::kNoRingPattern);
    return options;
}

// Only ever raises the flag: putting a control back to its shown value leaves the window
// uncommitted.
void frmDip::markIfChanged(DipOptions::Field field)
{
    if (currentOptions().value(field) == m_shown.value(field))
        return;
    setUncommitted(true);
}

void frmDip::optToneSource_Click(int index)
{
    // Index 1 is External; the hidden box's toggled signal then does the rest.
    m_chkExtToneSource->setChecked(index == 1);
}

void frmDip::optPriority_Click(int index)
{
    m_chkPriorityGlobal->setChecked(index == 1);
}

void frmDip::optRingPattern_Click(int index)
{
    const QString text = QString::number(index);
    // QLabel gives no change signal, so lblRingPattern_Change is called by hand, and only when the
    // text really changes.
    if (m_lblRingPattern->text() == text)
        return;
    m_lblRingPattern->setText(text);
    lblRingPattern_Change();
}

void frmDip::chkExtToneSource_Click()
{
    // When an option click set the box, this reselects the same option, which emits nothing more.
    selectOption(m_optToneSource, m_chkExtToneSource->isChecked() ? 1 : 0);
    markIfChanged(F::ExtToneSource);
}

void frmDip::chkPriorityGlobal_Click()
{
    selectOption(m_optPriority, m_chkPriorityGlobal->isChecked() ? 1 : 0);
    markIfChanged(F::PriorityGlobal);
}

void frmDip::lblRingPattern_Change()
{
    bool number = false;
    const int ring = m_lblRingPattern->text().toInt(&number);
    selectOption(m_optRingPattern, number ? ring : DipOptions::kNoRingPattern);
    markIfChanged(F::RingPattern);
}

void frmDip::cmdDipswitch_Click()
{
    // Only one picture at a time; a second click while it is open does nothing.
    if (m_dipSw)
        return;
    // The picture is given the options as the controls stand now, unsaved clicks included.
    auto *picture = new frmDipSw(currentOptions(), this);
    picture->setAttribute(Qt::WA_DeleteOnClose);
    m_dipSw = picture;
    picture->setWindowModality(Qt::ApplicationModal);
    picture->show();
}

void frmDip::cmdOk_Click()
{
    // The row is written before the window goes, so a failed write keeps the
    // window and its changes instead of closing as if they were stored.
    if (!m_row->write(currentOptions().changesFrom(m_shown))) {
        logError(u"cmdOk_Click"_s, m_row->lastError());
        m_context.prompter.message(u"The system options could not be saved:\r\n"_s + m_row->lastError(),
                                   m_context.state.variant.ProductTitle, Prompter::Exclamation);
        return;
    }
    // After a successful write, the written values become the baseline for later comparisons.
    m_shown = currentOptions();
    // Only a window that recorded a change marks the program unsaved.
    if (UncommittedChanges())
        m_context.state.markUnsaved();
    // Tells Form_Unload, which closeWindow leads to, not to put the controls back.
    m_OkPressed = true;
    closeWindow();
}

void frmDip::cmdCancel_Click()
{
    // Cleared so that Form_Unload reverts the controls to the stored row.
    m_OkPressed = false;
    closeWindow();
}

void frmDip::Form_Unload()
{
    // A picture that is still open closes with the window.
    if (m_dipSw)
        m_dipSw->close();
    // Without OK nothing was written; the controls go back to the row so a
    // window shown again starts from what is stored.
    if (!m_OkPressed)
        showRow();
    // Reset so the next showing starts as if OK had not been pressed.
    m_OkPressed = false;
}
