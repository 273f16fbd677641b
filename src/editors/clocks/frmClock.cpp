/*
 * Builds and runs the clock configuration editor, which edits the four ClockDef columns through a
 * BoundRow. Each column has a hidden line edit in m_field holding the text to be written. The
 * radio groups and clock lists are kept in step with those fields: fieldChanged moves a field's
 * value into its control, and optClicked and cbClock_Click move a choice back into the field.
 * m_shown keeps each field's text as last shown, and OK writes only the columns that differ from
 * it. Closing without OK restores the shown row in Form_Unload, and m_loaded keeps these refreshes
 * from counting as edits.
 */
#include "editors/clocks/frmClock.h"

#include "core/AppContext.h"
#include "editors/clocks/ClockCatalogue.h"
#include "editors/options/BoundRow.h"
#include "platform/Database.h"
#include "ui/DropDownCombo.h"
#include "ui/RadioGroupFocus.h"
#include "ui/SubWindowActivation.h"
#include "ui/WindowUtil.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmClock"_s;
constexpr int kWidthTwips = 6015;
constexpr int kHeightTwips = 4215;

// Indexed by field, in the same order as the hidden line edits' names, so index f names one column
// everywhere.
const QStringList &columnNames()
{
    static const QStringList names{u"ClockA"_s, u"ClockB"_s, u"Direction"_s, u"BCD_Type"_s};
    return names;
}

// Checks option value of a group, or none when value is not one of its options.
template <std::size_t N> bool selectOption(const std::array<QRadioButton *, N> &options, const QString &text)
{
    // For a group of four, "2" checks the third button and returns true. "" and "9" both uncheck
    // every button, but only "" returns true.
    bool number = false;
    const int value = text.toInt(&number);
    if (number && value >= 0 && value < int(N)) {
        options[value]->setChecked(true);
        return true;
    }
    QButtonGroup *group = options[0]->group();
    // Exclusivity is turned off for the moment because an exclusive group does not let its checked
    // button be unchecked.
    group->setExclusive(false);
    for (QRadioButton *o : options)
        o->setChecked(false);
    group->setExclusive(true);
    return text.isEmpty();
}

// Builds a clock tab with a type list and a word-wrapped correction label and hands both back
// through the reference parameters. The page has no parent until addTab adopts it.
QWidget *clockPage(const QString &listName, DropDownCombo *&list, const QString &labelName, QLabel *&correction)
{
    auto *page = new QWidget;
    list = new DropDownCombo(page);
    list->setObjectName(listName);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(18);
    correction = new QLabel(page);
    correction->setObjectName(labelName);
    correction->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(u"Clock Type "_s, list);
    form->addRow(u"Corrected:"_s, correction);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}
} // namespace

frmClock::frmClock(AppContext &context, QWidget *parent) : AreaWindow(context, kWindowName, parent)
{
    setWindowTitle(u"Modify Clock Configurations"_s);

    // The catalogue and bound row are both given *m_db, so all three share one connection owned by
    // m_db.
    m_db = std::make_unique<Database>(context.paths.TempDbPath());
    m_catalogue = std::make_unique<ClockCatalogue>(*m_db);
    m_row = std::make_unique<BoundRow>(*m_db, u"ClockDef"_s, columnNames());

    m_sss = new QTabWidget(this);
    m_sss->setObjectName(u"sss"_s);

    auto *digital = new QWidget;
    auto *fraDirection = new QGroupBox(u"Direction"_s, digital);
    fraDirection->setObjectName(u"fraDirection"_s);
    auto *directionGroup = new QButtonGroup(fraDirection);
    auto *directionLayout = new QVBoxLayout(fraDirection);
    const QStringList directions{u"Input"_s, u"Output"_s};
    for (int i = 0; i < 2; ++i) {
        m_optDirection[i] = new QRadioButton(directions[i], fraDirection);
        m_optDirection[i]->setObjectName(u"optDirection"_s + QString::number(i));
        directionGroup->addButton(m_optDirection[i], i);
        connect(m_optDirection[i], &QRadioButton::clicked, this, [this, i] { optClicked(Direction, i); });
        directionLayout->addWidget(m_optDirection[i]);
    }
    directionLayout->addStretch();
    m_fraBCDType = new QGroupBox(u"BCD Type"_s, digital);
    m_fraBCDType->setObjectName(u"fraBCDType"_s);
    auto *formatGroup = new QButtonGroup(m_fraBCDType);
    auto *formatLayout = new QVBoxLayout(m_fraBCDType);
    const QStringList formats{u"12 Hour"_s, u"24  Hour"_s, u"12 Hour Enhanced"_s, u"24 Hour Enhanced"_s};
    for (int i = 0; i < 4; ++i) {
        m_optBCDType[i] = new QRadioButton(formats[i], m_fraBCDType);
        m_optBCDType[i]->setObjectName(u"optBCDType"_s + QString::number(i));
        formatGroup->addButton(m_optBCDType[i], i);
        connect(m_optBCDType[i], &QRadioButton::clicked, this, [this, i] { optClicked(BCDType, i); });
        formatLayout->addWidget(m_optBCDType[i]);
    }
    auto *digitalLayout = new QHBoxLayout(digital);
    digitalLayout->addWidget(fraDirection);
    digitalLayout->addWidget(m_fraBCDType, 1);
    m_sss->addTab(digital, u"BCD"_s);
    m_sss->addTab(clockPage(u"cbClockA"_s, m_cbClockA, u"lblCorrection"_s, m_lblCorrection), u"Clock &A"_s);
    m_sss->addTab(clockPage(u"cbClockB"_s, m_cbClockB, u"lblCorrectionB"_s, m_lblCorrectionB), u"Clock &B"_s);

    // Any change of the current entry, by code or by the user, runs cbClock_Click, which writes
    // the choice back into the hidden field.
    connect(m_cbClockA, &QComboBox::currentIndexChanged, this, [this](int index) { cbClock_Click(ClockA, index); });
    connect(m_cbClockB, &QComboBox::currentIndexChanged, this, [this](int index) { cbClock_Click(ClockB, index); });
    // Opening a list counts as an edit even if nothing is chosen.
    connect(m_cbClockA, &DropDownCombo::droppedDown, this, &frmClock::markChanged);
    connect(m_cbClockB, &DropDownCombo::droppedDown, this, &frmClock::markChanged);

    // The row's columns; never shown.
    const QStringList fieldNames{u"txtclockA"_s, u"txtClockB"_s, u"txtDirection"_s, u"txtBCD_Type"_s};
    for (int f = 0; f < kFields; ++f) {
        m_field[f] = new QLineEdit(this);
        m_field[f]->setObjectName(fieldNames[f]);
        m_field[f]->hide();
    }
    // showRow blocks these signals while it sets the texts and then calls fieldChanged itself.
    for (int f = 0; f < kFields; ++f)
        connect(m_field[f], &QLineEdit::textChanged, this, [this, f] { fieldChanged(Field(f)); });

    m_cmdOk = commandButton(u"OK"_s, u"cmdOk"_s, this);
    m_cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmClock::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmClock::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sss, 1);
    layout->addLayout(buttons);

    RadioGroupFocus::followChecked(this);
    Form_Load();
}

frmClock::~frmClock() = default;

void frmClock::Form_Load()
{
    // m_loaded stays false while the lists and row load, so the field updates made here do not
    // mark the window uncommitted.
    m_loaded = false;
    // The design size, grown where the fonts need more room than it gives.
    resize(QSize(twips(kWidthTwips), twips(kHeightTwips)).expandedTo(minimumSizeHint()));
    m_sss->setTabText(0, u"Di&gital"_s);
    m_fraBCDType->setTitle(u"Digital Type"_s);
    LoadClockAListBox();
    LoadClockBListBox();
    m_accepted = false;
    setUncommitted(false);
    // On a closed database or a failed read the error is logged, and showRow still runs.
    if (!m_db->isOpen() || !m_row->read())
        logError(u"dtaClock"_s, m_db->isOpen() ? m_row->lastError() : m_db->lastError());
    showRow();
    m_loaded = true;
}

void frmClock::LoadClockAListBox()
{
    loadClockList(m_cbClockA, u"LoadClockA"_s);
}

void frmClock::LoadClockBListBox()
{
    loadClockList(m_cbClockB, u"LoadClockBListBox"_s);
}

// Each list is filled from a fresh catalogue load. load clears the names first, so a failed load
// logs the error and leaves the list empty. Setting index -1 runs cbClock_Click, which clears the
// correction label and returns.
void frmClock::loadClockList(DropDownCombo *list, const QString &procedure)
{
    list->clear();
    if (!m_catalogue->load())
        logError(procedure, m_catalogue->lastError());
    list->addItems(m_catalogue->names());
    list->setCurrentIndex(-1);
}

void frmClock::showRow()
{
    // Every field selects its control even when its text does not change.
    for (int f = 0; f < kFields; ++f) {
        // m_shown is the baseline that txtClock_Change and cmdOk_Click compare against.
        m_shown[f] = m_row->stored(columnNames()[f]).toString();
        // The blocker stops textChanged here, so no control is updated before all four texts are
        // in place.
        const QSignalBlocker blocker(m_field[f]);
        m_field[f]->setText(m_shown[f]);
    }
    for (int f = 0; f < kFields; ++f)
        fieldChanged(Field(f));
}

void frmClock::fieldChanged(Field field)
{
    switch (field) {
    case ClockA:
    case ClockB: txtClock_Change(field); break;
    case Direction: txtDirection_Change(); break;
    case BCDType: txtBCD_Type_Change(); break;
    default: break;
    }
}

void frmClock::markChanged()
{
    // Ignored while the row is loaded or restored, when the field changes come from the code.
    if (!m_loaded)
        return;
    setUncommitted(true);
}

void frmClock::optClicked(Field field, int index)
{
    // Setting the text runs fieldChanged, which reselects the same option; the click then counts
    // as an edit.
    m_field[field]->setText(QString::number(index));
    markChanged();
}

void frmClock::txtDirection_Change()
{
    // An empty text unchecks both options without a log entry. Any text other than 0, 1 or empty
    // is logged.
    if (!selectOption(m_optDirection, m_field[Direction]->text()))
        logError(u"txtDir"_s, u"No direction "_s + m_field[Direction]->text());
}

void frmClock::txtBCD_Type_Change()
{
    // Valid texts are 0 to 3, one per option. As with direction, an empty text just clears the
    // group.
    if (!selectOption(m_optBCDType, m_field[BCDType]->text()))
        logError(u"txtBCD"_s, u"No digital type "_s + m_field[BCDType]->text());
}

void frmClock::txtClock_Change(Field field)
{
    DropDownCombo *list = field == ClockA ? m_cbClockA : m_cbClockB;
    const QString text = m_field[field]->text();
    // A text that is not a number selects nothing, as no type (0) does.
    const int position = text.toInt();
    const int catalogued = int(m_catalogue->names().size());
    bool outOfRange = false;
    // With 10 catalogued types, "4" selects entry 3, "0" or "" selects none, and "12" is out of
    // range.
    int index = ClockCatalogue::entryIndex(position, catalogued, &outOfRange);
    if (outOfRange) {
        // A type the controller knows and this tool's catalogue does not: the
        // list shows it as such, after the catalogue, so it is kept and can be
        // chosen again.
        index = list->findData(position);
        // The placeholder carries the position as item data, so the same out-of-range position
        // later finds it instead of adding another. Only the first time is logged.
        if (index < 0) {
            logError(field == ClockA ? u"txtClockA"_s : u"txtClockB"_s,
                     u"No clock type at position "_s + text + u" of "_s + QString::number(catalogued));
            list->addItem(ClockCatalogue::unlistedName(position), position);
            index = list->count() - 1;
        }
    }
    // setCurrentIndex runs cbClock_Click, which writes the position back. For a plain number that
    // position equals the text, so the field is not set again.
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
    // A clock type chosen from the keyboard is an edit too; opening the list
    // already counted as one.
    if (text != m_shown[field])
        markChanged();
}

void frmClock::cbClock_Click(Field field, int index)
{
    DropDownCombo *list = field == ClockA ? m_cbClockA : m_cbClockB;
    QLabel *correction = field == ClockA ? m_lblCorrection : m_lblCorrectionB;
    // No type chosen, or one beyond the catalogue: no correction to show.
    const QVariant unlisted = index < 0 ? QVariant() : list->itemData(index);
    if (index < 0 || unlisted.isValid()) {
        correction->clear();
        if (index < 0)
            return;
    } else if (field == ClockA) {
        GetClockAVars(list->itemText(index));
    } else {
        GetClockBVars(list->itemText(index));
    }
    // Catalogue entry i is stored as position i+1, and an unlisted entry keeps its own position.
    // For example, entry 2 gives "3" and unlisted type 12 gives "12".
    const QString position = QString::number(unlisted.isValid() ? unlisted.toInt() : index + 1);
    // Only a different text is set, so choosing the entry the field already names fires no
    // textChanged.
    if (m_field[field]->text() != position)
        m_field[field]->setText(position);
}

void frmClock::GetClockAVars(const QString &name)
{
    showCorrection(m_lblCorrection, name, u"GetClockAVars"_s);
}

void frmClock::GetClockBVars(const QString &name)
{
    showCorrection(m_lblCorrectionB, name, u"GetClockBVars"_s);
}

void frmClock::showCorrection(QLabel *label, const QString &name, const QString &procedure)
{
    // When no row has the name, the label keeps its current text.
    if (const auto text = m_catalogue->correction(name))
        label->setText(*text);
    else if (!m_catalogue->lastError().isEmpty())
        logError(procedure, m_catalogue->lastError());
}

void frmClock::cmdOk_Click()
{
    // Only columns whose text differs from the shown row are written, as whole numbers; an empty
    // text becomes 0.
    QHash<QString, QVariant> changes;
    for (int f = 0; f < kFields; ++f)
        if (m_field[f]->text() != m_shown[f])
            changes.insert(columnNames()[f], m_field[f]->text().toInt());
    // Written before the window goes: a failed write keeps the window and its
    // changes instead of closing as if they were stored.
    if (!m_row->write(changes)) {
        logError(u"GetClockAVars"_s, m_row->lastError());
        m_context.prompter.message(u"The clock configuration could not be saved:\r\n"_s + m_row->lastError(),
                                   m_context.state.variant.ProductTitle, Prompter::Exclamation);
        return;
    }
    for (int f = 0; f < kFields; ++f)
        m_shown[f] = m_field[f]->text();
    if (UncommittedChanges())
        m_context.state.markUnsaved();
    // Tells Form_Unload not to put the shown row back.
    m_accepted = true;
    closeWindow();
}

void frmClock::cmdCancel_Click()
{
    m_accepted = false;
    closeWindow();
}

// Unless OK stored the changes, the fields and controls return to the row as last shown. m_loaded
// is false meanwhile, so this is not an edit. m_accepted is then reset for the next opening.
void frmClock::Form_Unload()
{
    if (!m_accepted) {
        m_loaded = false;
        showRow();
        m_loaded = true;
    }
    m_accepted = false;
}
