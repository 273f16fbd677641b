#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class MainWindowHost;
class ModalCommands;
class QWidget;
class WindowRegistry;
struct AppContext;

// The Help menu: the help viewer on the variant's help file, the about box and
// the debug window. Contents and About do nothing while a transfer runs or a
// modem is being dialled.
//
// F1 opens the help at the page of the window or dialog that has the focus,
// also in a modal dialog (an application-wide key filter, since a modal
// dialog blocks the menu's shortcut): the page is the one the focused
// widget's window names (WindowRegistry::helpPage, or the shell's own windows
// here), looking outwards from the focus to the main window. A window that
// names none (a message box, a file, print or preview dialog) shows the page
// of the command that opened it (HelpScope), else that of the window it was
// opened from. F1 only reads the help, so it works also
// while a transfer runs or a modem is dialled: the phone list open for
// dialling and the progress window show their pages.
class HelpCommands : public QObject {
public:
    HelpCommands(AppContext &context, MainWindowHost &host, ModalCommands &modal, QWidget &mainWindow,
                 const WindowRegistry &windows);
    ~HelpCommands() override;

    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();
    void mnuDebug_Click();
    // Closes the help viewer, if open.
    void closeHelp();

    // Shows the help at anchor ("" for the contents), in front of a modal
    // dialog when one is open, whatever the tool is busy with.
    void showHelp(const QString &anchor);
    // The page for a widget: that of the first window outwards from it that
    // names one; the contents when none does.
    QString helpPageFor(const QWidget *widget) const;
    // The help window, when it is open.
    QWidget *helpWindow() const { return m_helpWindow; }

    // The pages of the shell's own windows, by window name.
    static QString shellHelpPage(const QString &window);
    static QStringList shellWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page a window names by itself; "" when it names none.
    QString ownPage(const QWidget *widget) const;
    // A window being shown that names no page takes the page of the window
    // the user is in.
    void noteOpener(QWidget *window);
    void logError(int number, const QString &description);

    AppContext &m_context;
    MainWindowHost &m_host;
    ModalCommands &m_modal;
    QWidget &m_mainWindow;
    const WindowRegistry &m_windows;
    QPointer<QWidget> m_helpWindow;
};
