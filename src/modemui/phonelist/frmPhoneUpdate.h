#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class frmPhoneList;
struct AppContext;

// The modal entry editor of the list window: a description and a value. OK
// hands both to the list window (Parent), which adds the entry or changes the
// selected one; the editor stays open when that fails. When the list window
// edits (not adds) an entry, the boxes start with its selected row.
class frmPhoneUpdate : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDescriptionLength = 60;
    static constexpr int kValueLength = 40;

    explicit frmPhoneUpdate(AppContext &context, frmPhoneList *list = nullptr);

    frmPhoneList *Parent() const { return m_parent; }
    void setParentList(frmPhoneList *list) { m_parent = list; }

    // Sets the title and the two labels (description first) and empties both boxes.
    void Initialize(const QString &title, const QString &label1, const QString &label2);

    void cmdOK_Click();
    void cmdCancel_Click();
    // Escape cancels, as the Cancel button does.
    void reject() override { cmdCancel_Click(); }

    static const QString kNotUpdated;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Form_Load();

    AppContext &m_context;
    QPointer<frmPhoneList> m_parent;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_txtDescription = nullptr;
    QLineEdit *m_txtPhonenum = nullptr;
};
