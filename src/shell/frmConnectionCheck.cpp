#include "shell/frmConnectionCheck.h"

#include "ui/WindowUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWidthTwips = 8400;
constexpr int kHeightTwips = 6600;
constexpr int kIconSize = 24;

using Result = ConnectionFinding::Result;

QStyle::StandardPixmap iconOf(Result r)
{
    switch (r) {
    case Result::Ok: return QStyle::SP_DialogApplyButton;
    case Result::Warning: return QStyle::SP_MessageBoxWarning;
    case Result::Problem: return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Dark enough to read on the window's light background.
QString colourOf(Result r)
{
    switch (r) {
    case Result::Ok: return QStringLiteral("#1a7f37");
    case Result::Warning: return QStringLiteral("#9a6700");
    case Result::Problem: return QStringLiteral("#cf222e");
    }
    return {};
}

QLabel *wrapped(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

frmConnectionCheck::frmConnectionCheck(Hook check, QWidget *parent) : QDialog(parent), m_check(std::move(check))
{
    setObjectName(QStringLiteral("frmConnectionCheck"));
    setWindowTitle(QStringLiteral("Connection Check"));

    m_status = wrapped(QString(), QStringLiteral("lblStatus"), this);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("fraFindings"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(QStringLiteral("fraRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rows);

    m_checkAgain = commandButton(QStringLiteral("Check &Again"), QStringLiteral("cmdCheck"), this);
    m_copy = commandButton(QStringLiteral("&Copy"), QStringLiteral("cmdCopy"), this);
    auto *close = commandButton(QStringLiteral("Close"), QStringLiteral("cmdClose"), this);
    connect(m_checkAgain, &QPushButton::clicked, this, &frmConnectionCheck::runCheck);
    connect(m_copy, &QPushButton::clicked, this, &frmConnectionCheck::cmdCopy_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_checkAgain);
    buttons->addWidget(m_copy);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    resize(twips(kWidthTwips), twips(kHeightTwips));
    m_copy->setEnabled(false);
}

void frmConnectionCheck::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_checkedOnce)
        return;
    m_checkedOnce = true;
    // After the window has painted, so "Checking" shows while the link works.
    QTimer::singleShot(0, this, &frmConnectionCheck::runCheck);
}

void frmConnectionCheck::runCheck()
{
    m_checkedOnce = true;
    if (!m_check)
        return;
    m_status->setText(QStringLiteral("Checking the port and the controller..."));
    m_checkAgain->setEnabled(false);
    m_copy->setEnabled(false);
    const QList<ConnectionFinding> findings = m_check();
    m_checkAgain->setEnabled(true);
    showFindings(findings);
}

void frmConnectionCheck::clearRows()
{
    while (m_rowsLayout->count() > 1) {
        QLayoutItem *item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void frmConnectionCheck::showFindings(const QList<ConnectionFinding> &findings)
{
    m_findings = findings;
    clearRows();
    int problems = 0;
    int warnings = 0;
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize) > kIconSize
                         ? style()->pixelMetric(QStyle::PM_SmallIconSize)
                         : kIconSize;
    for (int i = 0; i < findings.size(); ++i) {
        const ConnectionFinding &f = findings[i];
        problems += f.result == Result::Problem;
        warnings += f.result == Result::Warning;
        auto *row = new QWidget(m_rows);
        row->setObjectName(QStringLiteral("fraFinding%1").arg(i));
        auto *grid = new QGridLayout(row);
        grid->setContentsMargins(0, 0, 0, 0);
        auto *image = new QLabel(row);
        image->setObjectName(QStringLiteral("imgResult%1").arg(i));
        image->setPixmap(style()->standardIcon(iconOf(f.result)).pixmap(icon, icon));
        image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        image->setAccessibleName(ConnectionFinding::resultName(f.result));
        auto *check = wrapped(f.checked, QStringLiteral("lblCheck%1").arg(i), row);
        check->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(colourOf(f.result)));
        grid->addWidget(image, 0, 0, 3, 1);
        grid->addWidget(check, 0, 1);
        grid->addWidget(wrapped(f.text, QStringLiteral("lblText%1").arg(i), row), 1, 1);
        if (!f.action.isEmpty())
            grid->addWidget(
                wrapped(QStringLiteral("What to do: ") + f.action, QStringLiteral("lblAction%1").arg(i), row), 2, 1);
        grid->setColumnMinimumWidth(0, icon + 8);
        grid->setColumnStretch(1, 1);
        m_rowsLayout->insertWidget(i, row);
    }
    if (problems > 0)
        m_status->setText(
            QStringLiteral("%1 problem(s) and %2 warning(s) found; each says what to do.").arg(problems).arg(warnings));
    else if (warnings > 0)
        m_status->setText(QStringLiteral("No problems; %1 warning(s) worth a look.").arg(warnings));
    else
        m_status->setText(QStringLiteral("Everything checked is in order."));
    m_copy->setEnabled(!findings.isEmpty());
}

void frmConnectionCheck::cmdCopy_Click()
{
    QApplication::clipboard()->setText(ConnectionFinding::asText(m_findings));
}
