/*
 * Runs the phone-list window. The constructor builds the layout, attaches the model to the grid,
 * wires the controls and reads the list. Showing runs Form_Load once per opening, and closing runs
 * Form_Unload once. The action dials or sends the value box's text through the hooks. Add and Edit
 * run the shared entry editor modally, and it stores back through UpdatePhoneList. Every change to
 * the model is followed by LoadGrid and a reselection. m_busy is set while the editor or a dial
 * holds the window.
 */
#include "modemui/phonelist/frmPhoneList.h"

#include "core/AppContext.h"
#include "modemui/phonelist/PhoneListGrid.h"
#include "modemui/phonelist/PhoneListTexts.h"
#include "modemui/phonelist/PhoneListWindowLayout.h"
#include "ui/AccessibleNames.h"
#include "ui/WindowUtil.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmPhoneList"_s;
constexpr int kValueColumn = PhoneListModel::ValueColumn;
} // namespace

// Members are built in declaration order, so the model exists before m_entries reads its
// definition; m_entries' store sends the editor's OK to UpdatePhoneList.
frmPhoneList::frmPhoneList(AppContext &context, PhoneListMode mode, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_mode(mode), m_model(context.log, phoneListDefinition(mode)),
      m_ui(std::make_unique<PhoneListWindowLayout>(*this)),
      m_entries(context, *this, m_model.definition(),
                [this](const PhoneEntry &entry) { return UpdatePhoneList(entry.description, entry.value); })
{
    setObjectName(kWindowName);
    AccessibleNames::announceAsWindow(this);
    PhoneListWindowLayout &ui = *m_ui;
    ui.showInGrid(m_model);

    connect(ui.cmdDial, &QPushButton::clicked, this, &frmPhoneList::cmdDial_Click);
    connect(ui.txtNumber, &QLineEdit::returnPressed, this, &frmPhoneList::cmdDial_Click);
    connect(ui.cmdInsert, &QPushButton::clicked, this, &frmPhoneList::cmdInsert_Click);
    connect(ui.cmdEdit, &QPushButton::clicked, this, &frmPhoneList::cmdEdit_Click);
    connect(ui.cmdDelete, &QPushButton::clicked, this, &frmPhoneList::cmdDelete_Click);
    connect(ui.cmdClose, &QPushButton::clicked, this, &frmPhoneList::cmdClose_Click);
    connect(ui.cmdHelp, &QPushButton::clicked, this, &frmPhoneList::cmdHelp_Click);
    // Made after showInGrid: PhoneListGrid connects to the view's selection model, which setModel
    // replaced.
    m_grid = std::make_unique<PhoneListGrid>(*ui.grid1, m_model);
    connect(m_grid.get(), &PhoneListGrid::valueSelected, ui.txtNumber, &QLineEdit::setText);
    connect(ui.grid1, &QTableView::doubleClicked, this, &frmPhoneList::Grid1_dblclick);

    Initialize();
}

frmPhoneList::~frmPhoneList() = default;

frmPhoneList *frmPhoneList::open(AppContext &context, PhoneListMode mode, QWidget *parent, Hooks hooks)
{
    auto *w = new frmPhoneList(context, mode, parent);
    // The window deletes itself on close, so the pointer returned is good only until then. Hooks
    // are set before show(), because showing runs Form_Load, which calls onOpen.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setHooks(std::move(hooks));
    w->show();
    return w;
}

void frmPhoneList::logError(const QString &procedure, const QString &description, int number)
{
    m_context.log.LogError(number, description, kWindowName, kWindowName, procedure);
}

QString frmPhoneList::listPath() const
{
    return m_context.paths.file(m_model.definition().database);
}

bool frmPhoneList::servesRemoteSetup() const
{
    // Only while open: the setup's list is made for one showing.
    return m_mode == PhoneListMode::RemoteCommands && m_loaded;
}

void frmPhoneList::Initialize()
{
    // The list is opened here so the grid has rows before the window is first shown; Form_Unload
    // closes it and Form_Load opens it again.
    m_model.open(listPath(), u"Initialize"_s);

    const PhoneListTexts texts = PhoneListTexts::of(m_mode);
    setWindowTitle(texts.title);
    m_ui->label10->setText(texts.valueLabel);
    m_ui->label11->setText(texts.instruction);
    m_ui->cmdDial->setText(texts.actionCaption);
    m_ui->cmdHelp->setVisible(texts.help);
    // The editor is made now, so entryEditor() returns it from construction on.
    m_entries.prepare({});
    adjustSize();
}

void frmPhoneList::Form_Load()
{
    // m_unloaded is cleared so the next close runs Form_Unload again.
    m_loaded = true;
    m_unloaded = false;
    // Open for dialling, the list makes the tool busy: the transfers, the file
    // commands and the editors wait until the modem connects or the list closes.
    if (m_mode == PhoneListMode::Dialling && !m_dialling)
        m_dialling.emplace(m_context.state, BusyWith::ModemDialling);
    // Shown again after it was closed: the list is read afresh.
    if (!m_model.isOpen())
        m_model.open(listPath(), u"Load"_s);
    if (m_hooks.onOpen)
        m_hooks.onOpen();
    centreOverParent();
    LoadGrid();
    // The first entry is selected and its value put into the value box; an empty list leaves the
    // box as it was.
    if (m_model.rowCount() > 0)
        m_grid->select(1);
    m_busy = false;
    m_entryEdit = EntryEdit::Change;
}

void frmPhoneList::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A dial hides the window and shows it again; that is no new opening.
    if (!m_loaded)
        Form_Load();
}

void frmPhoneList::centreOverParent()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Over the main window, also when the list is opened from one of its
    // dialogs (the remote-modem setup), which is smaller than the list.
    while (owner && owner->parentWidget())
        owner = owner->parentWidget()->window();
    if (!owner || !owner->isVisible()) {
        CenterScreen(this);
        return;
    }
    const QRect area = owner->frameGeometry();
    const QSize size = frameGeometry().size();
    // An owner of 800x600 at (100, 50) and a window of 400x300 give (300, 200); a window larger
    // than the owner is aligned to the owner's top-left corner.
    move(area.left() + std::max(0, (area.width() - size.width()) / 2),
         area.top() + std::max(0, (area.height() - size.height()) / 2));
}

void frmPhoneList::LoadGrid()
{
    // An empty list disables Edit and Delete; InsertNewPhone enables them again.
    if (!m_grid->reload()) {
        m_ui->cmdEdit->setEnabled(false);
        m_ui->cmdDelete->setEnabled(false);
    }
}

bool frmPhoneList::UpdatePhoneList(const QString &description, const QString &value)
{
    if (addingEntry())
        return InsertNewPhone(description, value);
    // A change finds its entry by the selected row's value, read before the model is changed.
    const int row = selectedRow();
    if (row == 0) {
        logError(u"UpdatePhoneList"_s, u"No current record."_s, ErrNo::NoCurrentRecord);
        return false;
    }
    const QString oldValue = cellText(row, kValueColumn);
    const bool ok = m_model.change(oldValue, description, value);
    // After the change the grid is refilled and the entry reselected by its new value, which also
    // puts that value into the value box.
    LoadGrid();
    FindRow(value);
    return ok;
}

bool frmPhoneList::InsertNewPhone(const QString &description, const QString &value)
{
    const bool ok = m_model.add(description, value);
    // Edit and Delete come back with the first entry of an empty list.
    if (m_model.rowCount() > 0) {
        m_ui->cmdEdit->setEnabled(true);
        m_ui->cmdDelete->setEnabled(true);
    }
    m_ui->txtNumber->setText(value);
    LoadGrid();
    FindRow(value);
    m_entryEdit = EntryEdit::Change;
    return ok;
}

void frmPhoneList::openEntryEditor(EntryEdit purpose, const QString &procedure)
{
    // A change needs a selected entry; without one an error is logged and no editor opens.
    if (purpose == EntryEdit::Change && selectedRow() == 0) {
        logError(procedure, u"No current record."_s, ErrNo::NoCurrentRecord);
        return;
    }
    m_entryEdit = purpose;
    m_busy = true;
    std::optional<PhoneEntry> start;
    if (purpose == EntryEdit::Change) {
        const int row = selectedRow();
        start = PhoneEntry{.description = cellText(row, PhoneListModel::DescriptionColumn),
                           .value = cellText(row, kValueColumn)};
    }
    m_entries.prepare(std::move(start));
    // exec() blocks until the editor closes; its OK reaches UpdatePhoneList meanwhile, which reads
    // m_entryEdit to add or change.
    m_entries.editor()->exec();
    m_busy = false;
}

void frmPhoneList::cmdInsert_Click()
{
    openEntryEditor(EntryEdit::Add, u"cmdInsert"_s);
}

void frmPhoneList::cmdEdit_Click()
{
    openEntryEditor(EntryEdit::Change, u"cmdEdit"_s);
}

void frmPhoneList::Grid1_dblclick()
{
    // A double-click edits only while Edit is enabled, which it is not on an empty list.
    if (m_ui->cmdEdit->isEnabled())
        openEntryEditor(EntryEdit::Change, u"Grid1_dblclick"_s);
}

void frmPhoneList::cmdDelete_Click()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    // Copies: the model is read again before they are used up.
    const QString description = cellText(row, PhoneListModel::DescriptionColumn);
    const QString value = cellText(row, kValueColumn);
    // Rows() counts the title row, so more than 2 means at least two entries before the delete;
    // with only one, the list is now empty and nothing is selected.
    const bool several = Rows() > 2;
    m_model.remove(description, value);
    LoadGrid();
    if (several)
        m_grid->select(PhoneListTable::rowAfterDelete(row, m_model.rowCount()));
}

void frmPhoneList::cmdDial_Click()
{
    const QString value = m_ui->txtNumber->text();
    if (value.isEmpty()) {
        m_context.prompter.ask(PhoneListTexts::of(m_mode).emptyValue, m_context.state.variant.ProductTitle,
                               Prompter::Ok, Prompter::Exclamation);
        return;
    }
    if (sendsCommands(m_mode))
        sendCommand(value);
    else
        dial(value);
}

void frmPhoneList::dial(const QString &number)
{
    m_busy = true;
    // The window is hidden while the hook dials; showing it again does not run Form_Load, because
    // m_loaded stays set.
    hide();
    bool connected = false;
    if (m_hooks.dial)
        connected = m_hooks.dial(number);
    else
        logError(u"cmdDial"_s, u"No modem to dial with"_s, ErrNo::ObjectRequired);
    // When connected, the editor and the window close, and the close drops the busy mark;
    // otherwise the window comes back for another try.
    if (connected) {
        m_entries.close();
        close();
    } else {
        show();
        m_busy = false;
    }
}

void frmPhoneList::sendCommand(const QString &command)
{
    // The window is disabled while the hook sends, and closed afterwards whatever the hook
    // returns.
    m_ui->cmdDial->setEnabled(false);
    setEnabled(false);
    if (m_hooks.sendCommand)
        m_hooks.sendCommand(command);
    else
        logError(u"cmdDial"_s, u"No modem to send the command to"_s, ErrNo::ObjectRequired);
    setEnabled(true);
    m_ui->cmdDial->setEnabled(true);
    m_entries.close();
    close();
}

void frmPhoneList::cmdHelp_Click()
{
    // Shows the help lines, titled with the product title and " - Help".
    m_context.prompter.ask(PhoneListTexts::kHelp, m_context.state.variant.ProductTitle + u" - Help"_s, Prompter::Ok,
                           Prompter::NoIcon);
}

void frmPhoneList::cmdClose_Click()
{
    m_entries.close();
    close();
}

void frmPhoneList::Form_Unload()
{
    // Closes the list's database, drops the dialling busy mark, tells the opener through onClose
    // and lets the next show load again.
    m_model.close();
    m_dialling.reset();
    if (m_hooks.onClose)
        m_hooks.onClose();
    m_loaded = false;
}

void frmPhoneList::closeEvent(QCloseEvent *e)
{
    // m_unloaded makes unload run once per opening, also when close events repeat; the close
    // itself is always accepted.
    if (!m_unloaded) {
        m_unloaded = true;
        m_entries.close();
        Form_Unload();
    }
    e->accept();
}

void frmPhoneList::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}
