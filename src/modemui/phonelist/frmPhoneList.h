#pragma once

#include "core/BusyState.h"
#include "modem/phonelist/PhoneListMode.h"
#include "modem/phonelist/PhoneListModel.h"
#include "modemui/phonelist/PhoneEntryEditing.h"
#include "modemui/phonelist/PhoneListGrid.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct AppContext;
struct PhoneListWindowLayout;

// A list of description/value pairs from a small database in the application
// folder, with a value box and an action on its value. The mode, fixed when
// the window is made, says which list it keeps and what the action does:
// dialling (the phone list; the action dials the number) or one of the two
// command modes (the modem-command list; the action sends the command to the
// modem). Not modal: the opener shows it. The grid shows the rows of a
// PhoneListModel under a title row (PhoneListGrid keeps its selection); the
// row numbers of this interface count the entries from 1, 0 meaning the title
// row or none. The entry editor is PhoneEntryEditing's.
class frmPhoneList : public QWidget {
    Q_OBJECT
public:
    // What the window needs of the modem layer and the main window.
    struct Hooks {
        // Dialling mode: dials the number (opening the port, connecting the
        // modem); true when connected.
        std::function<bool(const QString &number)> dial;
        // Command modes: sends the command to the modem; its answer is not shown.
        std::function<bool(const QString &command)> sendCommand;
        // Opening disables the main window's "&Modem" and "&Communications
        // Setup" menus; closing enables them again, enables "Ma&nual  Connect"
        // when "Modem &Connect" is enabled, and the four recent-file entries.
        std::function<void()> onOpen;
        std::function<void()> onClose;
    };

    // What the entry editor is open for.
    enum class EntryEdit { Change, Add };

    // Reads the mode's list and sets the window's texts.
    frmPhoneList(AppContext &context, PhoneListMode mode, QWidget *parent = nullptr);
    ~frmPhoneList() override;

    // Makes a window in the mode, shows it and deletes it when it closes.
    static frmPhoneList *open(AppContext &context, PhoneListMode mode, QWidget *parent, Hooks hooks);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    PhoneListMode mode() const { return m_mode; }
    // True while the window is open for the remote-modem setup.
    bool servesRemoteSetup() const;

    // Brings the grid's selection back after the model was read again: the
    // row selected before, or the last row of a shorter list. With no entries
    // it disables Edit and Delete and ignores selection changes until a
    // refill that has entries.
    void LoadGrid();
    // The entry editor's OK: adds the entry (the editor adds) or changes every
    // entry holding the selected row's value. False when the table refused.
    bool UpdatePhoneList(const QString &description, const QString &value);
    bool InsertNewPhone(const QString &description, const QString &value);
    // Selects and returns the first row holding value exactly, 0 when none.
    qint16 FindRow(const QString &value) { return qint16(m_grid->findRow(value)); }

    // The grid as rows 0 (titles) .. N (entries) and columns 0 (row number),
    // 1 (description), 2 (value) (PhoneListGrid).
    int Rows() const { return m_grid->rows(); }
    QString cellText(int row, int column) const { return m_grid->cellText(row, column); }
    // The selected entry row, 0 when none.
    int selectedRow() const { return m_grid->selectedRow(); }
    // Selects an entry row as a click does (the value box follows).
    void selectRow(int row) { m_grid->selectRow(row); }

    bool addingEntry() const { return m_entryEdit == EntryEdit::Add; }
    bool busy() const { return m_busy; }
    PhoneListModel &model() { return m_model; }
    frmPhoneUpdate *entryEditor() const { return m_entries.editor(); }
    // An entry editor with the window's titles that stores through
    // UpdatePhoneList, its boxes starting with start (PhoneEntryEditing).
    frmPhoneUpdate *makeEntryEditor(std::optional<PhoneEntry> start) { return m_entries.make(std::move(start)); }
    AppContext &context() const { return m_context; }

    void cmdDial_Click();
    void cmdInsert_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void Grid1_dblclick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Initialize();
    void Form_Load();
    void Form_Unload();
    void dial(const QString &number);
    void sendCommand(const QString &command);
    void openEntryEditor(EntryEdit purpose, const QString &procedure);
    void centreOverParent();
    QString listPath() const;
    void logError(const QString &procedure, const QString &description, int number);

    AppContext &m_context;
    const PhoneListMode m_mode;
    PhoneListModel m_model;
    Hooks m_hooks;
    std::unique_ptr<PhoneListWindowLayout> m_ui;
    std::unique_ptr<PhoneListGrid> m_grid;
    PhoneEntryEditing m_entries;

    EntryEdit m_entryEdit = EntryEdit::Change;
    bool m_busy = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    // The tool's busy mark while the list is open for dialling.
    std::optional<BusyScope> m_dialling;
};
