/*
 * Makes and keeps the phone-list window's entry editor, titled from the list definition's column
 * names and storing through the function given. prepare() reuses the kept editor, renewing its
 * texts and its start entry, and close() rejects it only while it is shown.
 */
#include "modemui/phonelist/PhoneEntryEditing.h"

#include "modem/phonelist/PhoneListMode.h"

using namespace Qt::StringLiterals;

PhoneEntryEditing::PhoneEntryEditing(AppContext &context, QWidget &owner, const PhoneListDefinition &list,
                                     frmPhoneUpdate::Store store)
    : m_context(context), m_owner(owner), m_list(list), m_store(std::move(store))
{
}

frmPhoneUpdate *PhoneEntryEditing::make(std::optional<PhoneEntry> start) const
{
    auto *editor = new frmPhoneUpdate(m_context, &m_owner, m_store, std::move(start));
    setTexts(*editor);
    return editor;
}

void PhoneEntryEditing::setTexts(frmPhoneUpdate &editor) const
{
    // With a value title of "Number" the editor is titled "Edit Number" and its value label reads
    // "&Number: ", the & marking the label's mnemonic.
    editor.Initialize(u"Edit "_s + m_list.valueTitle, u"&"_s + m_list.descriptionTitle + u": "_s,
                      u"&"_s + m_list.valueTitle + u": "_s);
}

void PhoneEntryEditing::prepare(std::optional<PhoneEntry> start)
{
    if (!m_editor)
        m_editor = make({});
    else
        setTexts(*m_editor);
    m_editor->setStart(std::move(start));
}

void PhoneEntryEditing::close()
{
    if (m_editor && m_editor->isVisible())
        m_editor->done(QDialog::Rejected);
}
