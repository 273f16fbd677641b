#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QMdiArea;
class QWidget;

// The mnemonics of a window: the underlined letters of its buttons, check
// boxes, labels with a buddy, group boxes and tabs, as Alt+letter.
struct Mnemonic {
    QKeySequence key{};
    QString caption{};
    QPointer<QWidget> control{};
    int tab = -1; // the tab of a tab bar, -1 for any other control
};

namespace Mnemonics {
// The mnemonics of the controls of window that are shown with it (controls of
// a hidden tab page, hidden controls and the controls of windows it owns,
// such as its dialogs, are not), in the order of the widget tree.
QList<Mnemonic> of(const QWidget *window);
// Does what Alt+letter does for the window's control with that mnemonic: a
// button is pressed, a label's buddy or a group box's first control gets the
// focus, a tab is shown. When several enabled controls share it, the focus
// moves to the next of them and nothing is pressed. False when no enabled
// control of the window has it.
bool activate(QWidget *window, const QKeySequence &key);
} // namespace Mnemonics

// While the focus is in a child window of the workspace, Alt+letter goes to
// that window's own control with the letter before the menu bar: "&Delete"
// of a child window is pressed, and the menu bar's "&Date/Time" is not run.
// A letter the child window does not use still opens the menu bar's item.
// Watches the application's key events while it lives.
class ChildWindowMnemonics : public QObject {
    Q_OBJECT
public:
    explicit ChildWindowMnemonics(QMdiArea *workspace);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The child window holding the focus, if it has a control with key.
    QWidget *childWith(const QKeySequence &key) const;

    QPointer<QMdiArea> m_workspace;
};
