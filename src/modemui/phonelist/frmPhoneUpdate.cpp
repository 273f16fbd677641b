/*
 * Builds the modal editor for one phone-list entry: a description box and a value box with their
 * labels, and OK and Cancel buttons. Each showing refills the boxes from the start entry, if there
 * is one, and puts the focus on the description. OK packs both texts into a PhoneEntry and passes
 * it to the store callback. Only when the store accepts it is the entry kept and the dialog
 * accepted; otherwise a message is shown and the editor stays open.
 */
#include "modemui/phonelist/frmPhoneUpdate.h"

#include "core/AppContext.h"
#include "ui/WindowUtil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Shown when OK cannot keep the entry, whether the store refused it or there is no store at all.
const QString frmPhoneUpdate::kNotUpdated = u"The record could not be updated."_s;

namespace {
// Wide enough for a full description at the screen's 96 dpi layout.
constexpr int kBoxWidthTwips = 4500;
} // namespace

frmPhoneUpdate::frmPhoneUpdate(AppContext &context, QWidget *parent, Store store, std::optional<PhoneEntry> start)
    : QDialog(parent), m_context(context), m_store(std::move(store)), m_start(std::move(start))
{
    setObjectName(u"frmPhoneUpdate"_s);
    setModal(true);

    m_txtDescription = new QLineEdit(this);
    m_txtDescription->setObjectName(u"txtDescription"_s);
    // Typing stops at kDescriptionLength (60) characters here and at kValueLength (40) in the
    // value box.
    m_txtDescription->setMaxLength(kDescriptionLength);
    m_txtPhonenum = new QLineEdit(this);
    m_txtPhonenum->setObjectName(u"txtPhonenum"_s);
    m_txtPhonenum->setMaxLength(kValueLength);
    // Only the description box gets a minimum width. Column 1 stretches, so the value box below it
    // takes the same width.
    m_txtDescription->setMinimumWidth(twips(kBoxWidthTwips));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(u"Label2"_s);
    m_label2->setBuddy(m_txtDescription);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setBuddy(m_txtPhonenum);

    auto *fields = new QGridLayout;
    fields->addWidget(m_label2, 0, 0);
    fields->addWidget(m_txtDescription, 0, 1);
    fields->addWidget(m_label1, 1, 0);
    fields->addWidget(m_txtPhonenum, 1, 1);
    fields->setColumnStretch(1, 1);

    auto *cmdOK = commandButton(u"OK"_s, u"cmdOK"_s, this);
    auto *cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(cmdOK, &QPushButton::clicked, this, &frmPhoneUpdate::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhoneUpdate::cmdCancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(buttons);
}

void frmPhoneUpdate::Initialize(const QString &title, const QString &label1, const QString &label2)
{
    setWindowTitle(title);
    // m_label2 is the description box's buddy, so the first label text goes beside the
    // description.
    m_label2->setText(label1);
    m_label1->setText(label2);
    // The clearing lasts only until the next show when a start entry is set, because Form_Load
    // then fills the boxes from it.
    m_txtDescription->clear();
    m_txtPhonenum->clear();
    adjustSize();
}

void frmPhoneUpdate::Form_Load()
{
    if (m_start) {
        m_txtDescription->setText(m_start->description);
        m_txtPhonenum->setText(m_start->value);
    }
    m_txtDescription->setFocus();
    CenterScreen(this);
}

void frmPhoneUpdate::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Runs on every show, not just the first, so reopening the same editor after setStart shows
    // the new start entry.
    Form_Load();
}

void frmPhoneUpdate::cmdOK_Click()
{
    const PhoneEntry entry{.description = m_txtDescription->text(), .value = m_txtPhonenum->text()};
    // An empty Store counts as a refusal. m_entry is set only on success, so entry() stays empty
    // while the editor remains open.
    if (m_store && m_store(entry)) {
        m_entry = entry;
        done(QDialog::Accepted);
        return;
    }
    // With no store, the missing list window is logged as well, before the same message the user
    // sees on a refusal.
    if (!m_store)
        m_context.log.LogError(ErrNo::ObjectRequired, u"The entry editor has no list window"_s, objectName(),
                               objectName(), u"cmdOK"_s);
    m_context.prompter.ask(kNotUpdated, m_context.state.variant.ProductTitle, Prompter::Ok, Prompter::Exclamation);
}

void frmPhoneUpdate::cmdCancel_Click()
{
    done(QDialog::Rejected);
}
