/*
 * Shows a help file in its own top-level window. showFile loads the file into a text browser,
 * either as HTML or as plain text in a fixed-pitch font. showPage stores an anchor in m_page, and
 * scrollToPage applies it, with an empty anchor meaning the top. The stored anchor is applied
 * again through a zero-delay timer after showPage and on every show, so it also takes effect once
 * the window is laid out. A bare Escape and the Close button both close the window.
 */
#include "shell/frmHelp.h"

#include "ui/AccessibleNames.h"
#include "ui/WindowUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWidthTwips = 10500;
constexpr int kHeightTwips = 9000;
} // namespace

frmHelp::frmHelp(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setProperty("linnetNotAForm", true);
    AccessibleNames::announceAsWindow(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setAccessibleName(QStringLiteral("Help text"));
    // Links to outside addresses open in the system's browser and do not replace the help text.
    m_browser->setOpenExternalLinks(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addLayout(buttons);
    // Never larger than the screen, whatever the scale factor.
    resizeWithinScreen(this, QSize(twips(kWidthTwips), twips(kHeightTwips)));
}

bool frmHelp::showFile(const QString &path, bool html)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    // Relative image and link names in the file are looked up in the file's own folder.
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    if (html) {
        // The default font undoes the fixed-pitch font that an earlier plain-text file left.
        m_browser->setFont(QFont());
        m_browser->setHtml(text);
    } else {
        m_browser->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_browser->setPlainText(text);
    }
    return true;
}

void frmHelp::showPage(const QString &anchor)
{
    m_page = anchor;
    scrollToPage();
    // A window not yet laid out has nothing to scroll: again once it is.
    QTimer::singleShot(0, this, &frmHelp::scrollToPage);
}

void frmHelp::scrollToPage()
{
    if (m_page.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
    else
        m_browser->scrollToAnchor(m_page);
}

void frmHelp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_browser->setFocus();
    // The page is scrolled to again on each show, so a help window shown again returns to the last
    // page asked for.
    QTimer::singleShot(0, this, &frmHelp::scrollToPage);
}

void frmHelp::keyPressEvent(QKeyEvent *event)
{
    // Only Escape with no modifier closes the window; every other key goes to QWidget's normal
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
