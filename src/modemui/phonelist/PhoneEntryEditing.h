#pragma once

#include "modemui/phonelist/frmPhoneUpdate.h"

#include <QPointer>

#include <optional>

struct AppContext;
struct PhoneListDefinition;

// The list window's entry editor: made at its first use and kept for the
// window's life, titled with the list's column titles, starting from the entry
// it is given (none when adding) and storing through the window's function.
class PhoneEntryEditing {
public:
    PhoneEntryEditing(AppContext &context, QWidget &owner, const PhoneListDefinition &list,
                      frmPhoneUpdate::Store store);

    // A new editor with the list's titles, its boxes starting with start.
    frmPhoneUpdate *make(std::optional<PhoneEntry> start) const;
    // The window's editor, once made.
    frmPhoneUpdate *editor() const { return m_editor; }
    // Readies the window's editor (made when there is none) to start from start.
    void prepare(std::optional<PhoneEntry> start);
    // Ends a shown editor as its Cancel does.
    void close();

private:
    void setTexts(frmPhoneUpdate &editor) const;

    AppContext &m_context;
    QWidget &m_owner;
    const PhoneListDefinition &m_list;
    frmPhoneUpdate::Store m_store;
    QPointer<frmPhoneUpdate> m_editor;
};
