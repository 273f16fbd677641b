#include "shell/frmMenu.h"

#include "core/AppContext.h"
#include "shell/frmIntro.h"
#include "ui/ScreenFit.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

// The main window as start-up sees it (StartUpHost): its size, the screen's,
// where it goes, and the splash window.

bool frmMenu::Load(bool showSplash)
{
    return m_startUp.run(*this, showSplash);
}

QSize frmMenu::designSizeTwips() const
{
    // Wide enough for the whole menu bar in the current font, so Help is
    // never folded away behind the bar's overflow arrow.
    const int menuTwips = menuBar()->sizeHint().width() * kTwipsPerPixel;
    return QSize(std::max(kDesignWidth, menuTwips), kDesignHeight);
}

QSize frmMenu::screenSizeTwips() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize px = s ? s->geometry().size() : QSize(twips(kDesignWidth), twips(kDesignHeight));
    return px * kTwipsPerPixel;
}

void frmMenu::placeMainWindow(QSize sizeTwips, bool maximised)
{
    if (maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    resize(twips(sizeTwips.width()), twips(sizeTwips.height()));
    CenterScreen(this);
    // The saved or design size may be larger than the screen's free area (a
    // small screen, a large scale factor): the window is cut to it.
    ScreenFit::fitToScreen(this, false);
}

void frmMenu::showSplash()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmIntro splash(m_context);
    splash.exec();
    QApplication::restoreOverrideCursor();
}
