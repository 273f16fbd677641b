/*
 * Lays out the frame shared by every wizard page: the drawn picture at the top left, a content
 * column beside it for the page's own controls, a sunken rule, and the four navigation buttons.
 * Each click goes to a virtual handler, so a page's overrides receive it. The base handlers record
 * how the page was left and close the dialog, and the wizard reads exitChoice() after exec()
 * returns.
 */
#include "modemui/ports/WizardPage.h"

#include "modemui/ports/WizardPicture.h"
#include "ui/WindowUtil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Room for the page texts beside the picture, so a wrapped text keeps a
// steady height.
constexpr int kContentWidth = 330;
} // namespace

WizardPage::WizardPage(const QString &name, const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new WizardPicture(this), 0, Qt::AlignTop);
    auto *contentBox = new QWidget(this);
    contentBox->setMinimumWidth(kContentWidth);
    m_content = new QVBoxLayout(contentBox);
    m_content->setContentsMargins(8, 0, 0, 0);
    top->addWidget(contentBox, 1);
    layout->addLayout(top);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_cmdPrev = commandButton(QStringLiteral("< Previous"), QStringLiteral("cmdPrev"), this);
    m_cmdNext = commandButton(QStringLiteral("Next >"), QStringLiteral("cmdNext"), this);
    m_cmdFinish = commandButton(QStringLiteral("Finish"), QStringLiteral("cmdFinish"), this);
    m_cmdCancel = commandButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this);
    // Finish starts disabled. Pages enable it themselves, as the results page does once its search
    // ends.
    m_cmdFinish->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdPrev);
    buttons->addWidget(m_cmdNext);
    buttons->addSpacing(12);
    buttons->addWidget(m_cmdFinish);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take exactly the layout's size hint, so the user cannot resize
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(m_cmdFinish, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void WizardPage::finishTabOrder(QWidget *lastContent)
{
    // Each neighbouring pair is linked. A null lastContent skips only the first link, so the
    // buttons are still chained Previous, Next, Finish, Cancel.
    QWidget *order[] = {lastContent, m_cmdPrev, m_cmdNext, m_cmdFinish, m_cmdCancel};
    for (std::size_t i = 1; i < std::size(order); ++i)
        if (order[i - 1])
            setTabOrder(order[i - 1], order[i]);
}

void WizardPage::leave(CommWizard::Exit how)
{
    m_exit = how;
    // Only Cancel yields Rejected. Previous, Next and Finish all return Accepted from exec(), so
    // callers must read exitChoice() to tell them apart.
    done(how == CommWizard::Exit::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

void WizardPage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Re-centred on every show, not only the first.
    CenterScreen(this);
}
