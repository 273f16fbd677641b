/*
 * Shows the connection check's findings in a dialog. The check itself is a hook supplied by the
 * caller. runCheck calls it synchronously with the buttons disabled and hands the list to
 * showFindings. showFindings renders each finding as an HTML table with a result icon, a coloured
 * heading, the text and any action, then sets a summary line. The first run is queued from the
 * first show, and Copy turns the stored findings into plain text through
 * ConnectionFinding::asText.
 */
#include "shell/frmConnectionCheck.h"

#include "ui/WindowUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWidthTwips = 8400;
constexpr int kHeightTwips = 6600;
constexpr int kIconSize = 24;

using Result = ConnectionFinding::Result;

// The return after the switch covers a value outside the three listed results.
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

QUrl iconUrl(Result r)
{
    // The result: URL is the key under which the constructor stores each icon image in the text
    // document, so an img src with the same string finds it.
    return QUrl(QStringLiteral("result:") + ConnectionFinding::resultName(r));
}

QLabel *wrapped(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    // Selectable by mouse, so the status text can be copied.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

frmConnectionCheck::frmConnectionCheck(Hook check, QWidget *parent) : QDialog(parent), m_check(std::move(check))
{
    setObjectName(QStringLiteral("frmConnectionCheck"));
    setWindowTitle(QStringLiteral("Connection Check"));

    m_status = wrapped(QString(), QStringLiteral("lblStatus"), this);

    m_list = new QTextBrowser(this);
    m_list->setObjectName(QStringLiteral("txtFindings"));
    m_list->setAccessibleName(QStringLiteral("Findings"));
    m_list->setOpenLinks(false);
    // The result icons, drawn at the screen's scale.
    const qreal ratio = devicePixelRatioF();
    for (const Result r : {Result::Ok, Result::Warning, Result::Problem}) {
        QPixmap icon = style()->standardIcon(iconOf(r)).pixmap(QSize(kIconSize, kIconSize), ratio);
        // As document resources, the icons need no files; each is drawn once here and reused by
        // every finding.
        m_list->document()->addResource(QTextDocument::ImageResource, iconUrl(r), icon.toImage());
    }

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
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    resize(twips(kWidthTwips), twips(kHeightTwips));
    // Copy stays disabled until showFindings gets a non-empty list.
    m_copy->setEnabled(false);
}

void frmConnectionCheck::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show queues a check, so hiding and reshowing does not rerun it. A runCheck
    // called before the window is shown also sets m_checkedOnce, so no automatic run follows.
    if (m_checkedOnce)
        return;
    m_checkedOnce = true;
    // After the window has painted, so "Checking" shows while the link works.
    QTimer::singleShot(0, this, &frmConnectionCheck::runCheck);
}

void frmConnectionCheck::runCheck()
{
    m_checkedOnce = true;
    // Without a hook nothing runs, and the status and list stay as they were.
    if (!m_check)
        return;
    m_status->setText(QStringLiteral("Checking the port and the controller..."));
    m_checkAgain->setEnabled(false);
    m_copy->setEnabled(false);
    // Blocks until the hook returns. Check Again is disabled for that time, and Copy comes back
    // only through showFindings.
    const QList<ConnectionFinding> findings = m_check();
    m_checkAgain->setEnabled(true);
    showFindings(findings);
}

void frmConnectionCheck::showFindings(const QList<ConnectionFinding> &findings)
{
    m_findings = findings;
    int problems = 0;
    int warnings = 0;
    QString html;
    for (const ConnectionFinding &f : findings) {
        // A bool added to an int counts 1 for each match: findings Problem, Warning, Ok give 1 and
        // 1, and the status reads "1 problem(s) and 1 warning(s) found".
        problems += f.result == Result::Problem;
        warnings += f.result == Result::Warning;
        // The checked name, text and action are HTML-escaped before going into the markup, so
        // angle brackets in a finding show as written.
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\"><tr>"
                               "<td width=\"%1\" valign=\"top\"><img src=\"%2\" width=\"%1\" height=\"%1\"></td>"
                               "<td valign=\"top\"><b style=\"color:%3\">%4</b><br>%5")
                    .arg(kIconSize)
                    .arg(iconUrl(f.result).toString(), colourOf(f.result), f.checked.toHtmlEscaped(),
                         f.text.toHtmlEscaped());
        if (!f.action.isEmpty())
            // A line of its own (a udev rule) stays a line, ready to copy.
            html += QStringLiteral("<br><i>What to do:</i> ") +
                    f.action.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += QStringLiteral("</td></tr></table>");
    }
    m_list->setHtml(html);
    // Problems decide the status first, and warnings matter only when there are none; an empty
    // list reads as everything in order.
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
    // Copies m_findings, the last list shown, not the rendered HTML.
    QApplication::clipboard()->setText(ConnectionFinding::asText(m_findings));
}
