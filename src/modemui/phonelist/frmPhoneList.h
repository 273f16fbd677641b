#pragma once

#include "modem/phonelist/PhoneListTable.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class frmPhoneUpdate;
struct AppContext;

// A list of description/value pairs from a small database in the application
// folder, with a value box and an action on its value. Two modes: dialling
// (the phone list; the action dials the number) and command (the modem-command
// list; the action sends the command to the modem). Not modal: the opener
// sets it up and shows it. The grid's title row is its header; the row
// numbers of this interface count the entries from 1, 0 meaning none.
class frmPhoneList : public QWidget {
    Q_OBJECT
public:
    // What the window needs of the modem layer and the main window.
    struct Hooks {
        // Dialling mode: dials the number (opening the port, connecting the
        // modem); true when connected.
        std::function<bool(const QString &number)> dial;
        // Command mode: sends the command to the modem; its answer is not shown.
        std::function<bool(const QString &command)> sendCommand;
        // Opening disables the main window's "&Modem" and "&Communications
        // Setup" menus; closing enables them again, enables "Ma&nual  Connect"
        // when "Modem &Connect" is enabled, and the four recent-file entries.
        std::function<void()> onOpen;
        std::function<void()> onClose;
    };

    static constexpr int kTitleColumnTwips = 150;
    static constexpr int kColWidthTwips1 = 3500;
    static constexpr int kColWidthTwips2 = 3810;

    explicit frmPhoneList(AppContext &context, QWidget *parent = nullptr);
    ~frmPhoneList() override;

    // Sets up the dialling mode (the phone list) or the command mode (the
    // modem-command list): properties, then Initialize.
    void setUpForDialling();
    void setUpForCommands();
    // Makes a window in its mode, shows it and deletes it when it closes.
    // Command mode also sets chkRemote, as its opener does.
    static frmPhoneList *openDialling(AppContext &context, QWidget *parent, Hooks hooks);
    static frmPhoneList *openCommands(AppContext &context, QWidget *parent, Hooks hooks);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Properties, set before Initialize. Setting the database name opens that
    // database of the application folder.
    void setDbName(const QString &name);
    void setTbName(const QString &name) { m_tbName = name; }
    void setFieldName1(const QString &name) { m_fieldName1 = name; }
    void setFieldName2(const QString &name) { m_fieldName2 = name; }
    void setColName1(const QString &name) { m_colName1 = name; }
    void setColName2(const QString &name) { m_colName2 = name; }
    void setColWidth1(qint16 twips) { m_colWidth1 = twips; }
    void setColWidth2(qint16 twips) { m_colWidth2 = twips; }

    // Reads the list and sets the title, the labels and the action button.
    // Always false (its callers ignore it).
    bool Initialize(const QString &title, const QString &instruction, const QString &valueLabel,
                    const QString &actionCaption);

    // Refills the grid from the list as last read.
    void LoadGrid();
    // The entry editor's OK: adds the entry (chkInsert set) or changes every
    // entry holding the selected row's value. False when the table refused.
    bool UpdatePhoneList(const QString &description, const QString &value);
    bool InsertNewPhone(const QString &description, const QString &value);
    // Selects and returns the first row holding value exactly, 0 when none.
    qint16 FindRow(const QString &value);

    // The grid as rows 0 (titles) .. N (entries) and columns 0 (row number),
    // 1 (description), 2 (value).
    int Rows() const;
    QString cellText(int row, int column) const;
    // The selected entry row, 0 when none.
    int selectedRow() const;
    // Selects an entry row as a click does (the value box follows).
    void selectRow(int row);

    bool chkInsert() const;
    bool chkRemote() const;
    void setChkRemote(bool on);
    bool busy() const { return m_busy; }
    PhoneListTable &table() { return m_table; }
    frmPhoneUpdate *entryEditor() const { return m_editor; }
    AppContext &context() const { return m_context; }

    void cmdDial_Click();
    void cmdInsert_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void Grid1_dblclick();

    static const QString kHelpText;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Form_Load();
    void Form_Unload();
    void Grid1_SelChange(int gridRow);
    void openEntryEditor(bool inserting, const QString &procedure);
    void initializeEditor();
    void select(int row);
    void closeEditor();
    void centreOverParent();
    void logError(const QString &procedure, const QString &description, int number);

    AppContext &m_context;
    PhoneListTable m_table;
    Hooks m_hooks;

    QString m_dbName;
    QString m_tbName;
    QString m_fieldName1;
    QString m_fieldName2;
    QString m_colName1;
    QString m_colName2;
    qint16 m_colWidth1 = kColWidthTwips1;
    qint16 m_colWidth2 = kColWidthTwips2;

    QTableWidget *m_grid = nullptr;
    QLineEdit *m_txtNumber = nullptr;
    QLabel *m_label10 = nullptr;
    QLabel *m_label11 = nullptr;
    QPushButton *m_cmdDial = nullptr;
    QPushButton *m_cmdInsert = nullptr;
    QPushButton *m_cmdEdit = nullptr;
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdClose = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QCheckBox *m_chkInsert = nullptr;
    QCheckBox *m_chkRemote = nullptr;
    QPointer<frmPhoneUpdate> m_editor;

    bool m_loading = false;
    bool m_busy = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};
