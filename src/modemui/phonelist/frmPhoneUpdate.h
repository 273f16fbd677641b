#pragma once

#include "modem/phonelist/PhoneListTable.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
struct AppContext;

// The modal entry editor of the list window: a description and a value. OK
// hands both to the store it was given (the list window's, which adds the
// entry or changes the selected one) and ends with them as entry(); the
// editor stays open when the store refuses them. The boxes start with the
// entry it was given (the selected row when an entry is changed), or empty.
class frmPhoneUpdate : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDescriptionLength = 60;
    static constexpr int kValueLength = 40;

    // Keeps an entry the user confirmed; false when it could not be kept.
    using Store = std::function<bool(const PhoneEntry &entry)>;

    explicit frmPhoneUpdate(AppContext &context, QWidget *parent = nullptr, Store store = {},
                            std::optional<PhoneEntry> start = {});

    QWidget *Parent() const { return parentWidget(); }
    // The entry the boxes start from when the editor is next shown (none:
    // empty boxes); forgets the entry OK stored last time.
    void setStart(std::optional<PhoneEntry> start)
    {
        m_start = std::move(start);
        m_entry.reset();
    }
    // The entry OK stored; nothing when the editor ended any other way.
    const std::optional<PhoneEntry> &entry() const { return m_entry; }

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
    Store m_store;
    std::optional<PhoneEntry> m_start;
    std::optional<PhoneEntry> m_entry;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLineEdit *m_txtDescription = nullptr;
    QLineEdit *m_txtPhonenum = nullptr;
};
