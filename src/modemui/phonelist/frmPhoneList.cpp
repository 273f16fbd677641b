#include "modemui/phonelist/frmPhoneList.h"

#include "core/AppContext.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmPhoneList"_s;
const QString kDialCaption = u"Dial"_s;
const QString kEnterCaption = u"Enter"_s;
constexpr int kColumns = 3;
constexpr int kValueColumn = 2;
constexpr int kVisibleRows = 8;

QString joinedByCr(const QStringList &lines)
{
    return lines.join(u'\r') + u'\r';
}
} // namespace

const QString frmPhoneList::kHelpText = joinedByCr({
    u"The following parameters must be set"_s,
    u"when defining a modem command string:"_s,
    QString(),
    u"Auto-answer on 1st ring"_s,
    u"Connect rate fixed at 9600 Baud"_s,
    u"Fixed serial port baud rate"_s,
    u"Error Control disabled"_s,
    u"Compression disabled"_s,
    u"DTR override"_s,
    u"Suppress result codes"_s,
    u"Power-up profile 0"_s,
    QString(),
    u"The parameters must be saved to the modem's"_s,
    u"non-volatile memory before powering down"_s,
    u"and connecting to the 05."_s,
});

frmPhoneList::frmPhoneList(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_table(context.log)
{
    setObjectName(kWindowName);

    m_label11 = new QLabel(this);
    m_label11->setObjectName(u"Label11"_s);
    m_label11->setWordWrap(false);
    m_label10 = new QLabel(this);
    m_label10->setObjectName(u"Label10"_s);
    m_txtNumber = new QLineEdit(this);
    m_txtNumber->setObjectName(u"txtNumber"_s);
    m_label10->setBuddy(m_txtNumber);
    m_cmdDial = commandButton(QString(), u"cmdDial"_s, this);

    m_grid = new QTableWidget(0, kColumns, this);
    m_grid->setObjectName(u"grid1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);
    // The title row only names the columns: clicking it selects nothing.
    m_grid->horizontalHeader()->setSectionsClickable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_cmdInsert = commandButton(u"Add"_s, u"cmdInsert"_s, this);
    m_cmdEdit = commandButton(u"Edit"_s, u"cmdEdit"_s, this);
    m_cmdDelete = commandButton(u"Delete"_s, u"cmdDelete"_s, this);
    m_cmdHelp = commandButton(u"Help"_s, u"cmdHelp"_s, this);
    m_cmdHelp->hide();
    m_cmdClose = commandButton(u"Close"_s, u"cmdClose"_s, this);

    // Flags the entry editor and the remote-modem setup read; never shown.
    m_chkInsert = new QCheckBox(this);
    m_chkInsert->setObjectName(u"chkInsert"_s);
    m_chkInsert->hide();
    m_chkRemote = new QCheckBox(this);
    m_chkRemote->setObjectName(u"chkRemote"_s);
    m_chkRemote->hide();

    connect(m_cmdDial, &QPushButton::clicked, this, &frmPhoneList::cmdDial_Click);
    connect(m_txtNumber, &QLineEdit::returnPressed, this, &frmPhoneList::cmdDial_Click);
    connect(m_cmdInsert, &QPushButton::clicked, this, &frmPhoneList::cmdInsert_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmPhoneList::cmdEdit_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmPhoneList::cmdDelete_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmPhoneList::cmdClose_Click);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmPhoneList::cmdHelp_Click);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) { Grid1_SelChange(row + 1); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &frmPhoneList::Grid1_dblclick);

    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(m_label10);
    valueRow->addWidget(m_txtNumber, 1);
    valueRow->addWidget(m_cmdDial);

    auto *commands = new QVBoxLayout;
    commands->addWidget(m_cmdInsert);
    commands->addWidget(m_cmdEdit);
    commands->addWidget(m_cmdDelete);
    commands->addStretch();
    commands->addWidget(m_cmdHelp);
    commands->addWidget(m_cmdClose);

    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_grid, 1);
    listRow->addLayout(commands);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label11);
    layout->addLayout(valueRow);
    layout->addLayout(listRow, 1);

    setTabOrder(m_txtNumber, m_cmdDial);
    setTabOrder(m_cmdDial, m_grid);
    setTabOrder(m_grid, m_cmdInsert);
    setTabOrder(m_cmdInsert, m_cmdEdit);
    setTabOrder(m_cmdEdit, m_cmdDelete);
    setTabOrder(m_cmdDelete, m_cmdHelp);
    setTabOrder(m_cmdHelp, m_cmdClose);
}

frmPhoneList::~frmPhoneList() = default;

void frmPhoneList::logError(const QString &procedure, const QString &description, int number)
{
    m_context.log.LogError(number, description, kWindowName, kWindowName, procedure);
}

void frmPhoneList::setUpForDialling()
{
    setDbName(u"phonelst"_s);
    setTbName(u"PhoneList"_s);
    setFieldName1(u"Description"_s);
    setFieldName2(u"PhoneNumber"_s);
    setColName1(u"Description"_s);
    setColName2(u"Phone Number"_s);
    setColWidth1(kColWidthTwips1);
    setColWidth2(kColWidthTwips2);
    Initialize(u"Dialing Modem"_s, u"Enter the number to dial or select it from the list below."_s,
               u"Number to Dial :"_s, kDialCaption);
}

void frmPhoneList::setUpForCommands()
{
    setDbName(u"modem"_s);
    setTbName(u"ModemList"_s);
    setFieldName1(u"Modem"_s);
    setFieldName2(u"Command"_s);
    setColName1(u"Modem"_s);
    setColName2(u"Command"_s);
    setColWidth1(kColWidthTwips1);
    setColWidth2(kColWidthTwips2);
    Initialize(u"Remote Commands"_s, u"Type modem command or select it from the list below and press 'Enter'."_s,
               u"Command :"_s, kEnterCaption);
}

frmPhoneList *frmPhoneList::openDialling(AppContext &context, QWidget *parent, Hooks hooks)
{
    auto *w = new frmPhoneList(context, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setHooks(std::move(hooks));
    w->setUpForDialling();
    w->show();
    return w;
}

frmPhoneList *frmPhoneList::openCommands(AppContext &context, QWidget *parent, Hooks hooks)
{
    auto *w = new frmPhoneList(context, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setHooks(std::move(hooks));
    w->setUpForCommands();
    w->show();
    w->setChkRemote(true);
    return w;
}

void frmPhoneList::setDbName(const QString &name)
{
    m_dbName = name;
    m_table.open(m_context.paths.file(name), u"Initialize"_s);
}

bool frmPhoneList::Initialize(const QString &title, const QString &instruction, const QString &valueLabel,
                              const QString &actionCaption)
{
    m_table.setTable(m_tbName, m_fieldName1, m_fieldName2);
    m_table.requery(u"Initialize"_s);

    setWindowTitle(title);
    m_label10->setText(valueLabel);
    m_label11->setText(instruction);
    m_cmdDial->setText(actionCaption);
    m_cmdHelp->setVisible(actionCaption == kEnterCaption);
    initializeEditor();

    // Wide enough for the three columns and the scroll bar, tall enough for
    // a screenful of entries; the labels set the rest.
    const int firstColumn = std::max(twips(kTitleColumnTwips), fontMetrics().horizontalAdvance(u"000"_s) + 8);
    m_grid->setColumnWidth(0, firstColumn);
    m_grid->setColumnWidth(1, twips(m_colWidth1));
    m_grid->setColumnWidth(2, twips(m_colWidth2));
    m_grid->setMinimumWidth(firstColumn + twips(m_colWidth1) + twips(m_colWidth2) +
                            m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth());
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->sizeHint().height() +
                             kVisibleRows * m_grid->verticalHeader()->defaultSectionSize() + 2 * m_grid->frameWidth());
    adjustSize();
    return false;
}

void frmPhoneList::initializeEditor()
{
    if (!m_editor)
        m_editor = new frmPhoneUpdate(m_context, this);
    m_editor->setParentList(this);
    m_editor->Initialize(u"Edit "_s + m_colName2, u"&"_s + m_colName1 + u": "_s, u"&"_s + m_colName2 + u": "_s);
}

void frmPhoneList::Form_Load()
{
    m_loaded = true;
    m_unloaded = false;
    if (!m_table.isOpen() && !m_dbName.isEmpty()) {
        // Shown again after it was closed: the list is read afresh.
        m_table.open(m_context.paths.file(m_dbName), u"Load"_s);
        m_table.requery(u"Load"_s);
    }
    if (m_hooks.onOpen)
        m_hooks.onOpen();
    centreOverParent();
    LoadGrid();
    if (m_table.count() > 0)
        select(1);
    m_busy = false;
    m_chkInsert->setChecked(false);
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
    move(area.left() + std::max(0, (area.width() - size.width()) / 2),
         area.top() + std::max(0, (area.height() - size.height()) / 2));
}

void frmPhoneList::LoadGrid()
{
    m_loading = true;
    const int current = m_grid->currentRow();
    const int n = m_table.count();
    m_grid->setRowCount(n);
    m_grid->setHorizontalHeaderLabels({QString(), m_colName1, m_colName2});
    if (n == 0) {
        m_cmdEdit->setEnabled(false);
        m_cmdDelete->setEnabled(false);
        return;
    }
    for (int i = 1; i <= n; ++i) {
        const PhoneEntry e = m_table.entry(i);
        const QStringList cells{QString::number(i), e.description, e.value};
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem *item = m_grid->item(i - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(i - 1, c, item);
            }
            item->setText(cells.at(c));
        }
    }
    // A grid always has a selected row while it has entries; a shorter list
    // keeps the last one.
    if (m_grid->currentRow() < 0 || m_grid->currentRow() >= n)
        m_grid->setCurrentCell(std::clamp(current, 0, n - 1), kValueColumn);
    m_loading = false;
}

int frmPhoneList::Rows() const
{
    return m_grid->rowCount() + 1;
}

QString frmPhoneList::cellText(int row, int column) const
{
    if (column < 0 || column >= kColumns)
        return {};
    if (row == 0) {
        const QTableWidgetItem *title = m_grid->horizontalHeaderItem(column);
        return title ? title->text() : QString();
    }
    const QTableWidgetItem *item = m_grid->item(row - 1, column);
    return item ? item->text() : QString();
}

int frmPhoneList::selectedRow() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_grid->rowCount() ? row + 1 : 0;
}

void frmPhoneList::selectRow(int row)
{
    if (row >= 1 && row < Rows())
        m_grid->setCurrentCell(row - 1, kValueColumn);
}

void frmPhoneList::select(int row)
{
    selectRow(row);
    // The box follows even when the row was selected already.
    Grid1_SelChange(row);
}

void frmPhoneList::Grid1_SelChange(int gridRow)
{
    if (m_loading || gridRow < 1 || gridRow >= Rows())
        return;
    m_txtNumber->setText(cellText(gridRow, kValueColumn));
}

bool frmPhoneList::chkInsert() const
{
    return m_chkInsert->isChecked();
}

bool frmPhoneList::chkRemote() const
{
    return m_chkRemote->isChecked();
}

void frmPhoneList::setChkRemote(bool on)
{
    m_chkRemote->setChecked(on);
}

qint16 frmPhoneList::FindRow(const QString &value)
{
    for (int row = 1; row < Rows(); ++row) {
        if (cellText(row, kValueColumn) == value) {
            select(row);
            return qint16(row);
        }
    }
    return 0;
}

bool frmPhoneList::UpdatePhoneList(const QString &description, const QString &value)
{
    if (chkInsert())
        return InsertNewPhone(description, value);
    const int row = selectedRow();
    if (row == 0) {
        logError(u"UpdatePhoneList"_s, u"No current record."_s, ErrNo::NoCurrentRecord);
        return false;
    }
    const QString oldValue = cellText(row, kValueColumn);
    const bool ok = m_table.UpdatePhoneList(oldValue, description, value);
    LoadGrid();
    FindRow(value);
    return ok;
}

bool frmPhoneList::InsertNewPhone(const QString &description, const QString &value)
{
    const bool ok = m_table.InsertNewPhone(description, value);
    // Edit and Delete come back with the first entry of an empty list.
    if (m_table.count() > 0) {
        m_cmdEdit->setEnabled(true);
        m_cmdDelete->setEnabled(true);
    }
    m_txtNumber->setText(value);
    LoadGrid();
    FindRow(value);
    m_chkInsert->setChecked(false);
    return ok;
}

void frmPhoneList::openEntryEditor(bool inserting, const QString &procedure)
{
    if (!inserting && selectedRow() == 0) {
        logError(procedure, u"No current record."_s, ErrNo::NoCurrentRecord);
        return;
    }
    m_chkInsert->setChecked(inserting);
    m_busy = true;
    initializeEditor();
    m_editor->exec();
    m_busy = false;
}

void frmPhoneList::cmdInsert_Click()
{
    openEntryEditor(true, u"cmdInsert"_s);
}

void frmPhoneList::cmdEdit_Click()
{
    openEntryEditor(false, u"cmdEdit"_s);
}

void frmPhoneList::Grid1_dblclick()
{
    if (m_cmdEdit->isEnabled())
        openEntryEditor(false, u"Grid1_dblclick"_s);
}

void frmPhoneList::cmdDelete_Click()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    // Copies: the grid is refilled before they are used up.
    const QString description = cellText(row, 1);
    const QString value = cellText(row, kValueColumn);
    const bool several = Rows() > 2;
    m_table.deleteEntry(description, value);
    LoadGrid();
    if (several)
        select(PhoneListTable::rowAfterDelete(row, m_table.count()));
}

void frmPhoneList::cmdDial_Click()
{
    const QString value = m_txtNumber->text();
    if (m_cmdDial->text() == kDialCaption) {
        if (value.isEmpty()) {
            m_context.prompter.ask(u"Please enter the number to dial."_s, m_context.state.variant.ProductTitle,
                                   Prompter::Ok, Prompter::Exclamation);
            return;
        }
        m_busy = true;
        hide();
        bool connected = false;
        if (m_hooks.dial)
            connected = m_hooks.dial(value);
        else
            logError(u"cmdDial"_s, u"No modem to dial with"_s, ErrNo::ObjectRequired);
        if (connected) {
            closeEditor();
            close();
        } else {
            show();
            m_busy = false;
        }
        return;
    }

    if (value.isEmpty()) {
        m_context.prompter.ask(u"Please type a command or select it from the list below."_s,
                               m_context.state.variant.ProductTitle, Prompter::Ok, Prompter::Exclamation);
        return;
    }
    m_cmdDial->setEnabled(false);
    setEnabled(false);
    if (m_hooks.sendCommand)
        m_hooks.sendCommand(value);
    else
        logError(u"cmdDial"_s, u"No modem to send the command to"_s, ErrNo::ObjectRequired);
    setEnabled(true);
    m_cmdDial->setEnabled(true);
    closeEditor();
    close();
}

void frmPhoneList::cmdHelp_Click()
{
    m_context.prompter.ask(kHelpText, m_context.state.variant.ProductTitle + u" - Help"_s, Prompter::Ok,
                           Prompter::NoIcon);
}

void frmPhoneList::closeEditor()
{
    if (m_editor && m_editor->isVisible())
        m_editor->done(QDialog::Rejected);
}

void frmPhoneList::cmdClose_Click()
{
    closeEditor();
    close();
}

void frmPhoneList::Form_Unload()
{
    m_table.close();
    if (m_hooks.onClose)
        m_hooks.onClose();
    m_chkRemote->setChecked(false);
    m_loaded = false;
}

void frmPhoneList::closeEvent(QCloseEvent *e)
{
    if (!m_unloaded) {
        m_unloaded = true;
        closeEditor();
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
