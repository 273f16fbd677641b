#pragma once

#include <QList>
#include <QString>

class QWidget;

// What assistive technology announces for the tool's controls. A control
// whose visible text says what it is (a button, a check box with a caption, a
// box in a titled frame or with a label as its buddy) is named by Qt already;
// these helpers name the others in the window's words.
namespace AccessibleNames {
// Names controls shown as a numbered row (" 1" … " 16"): pattern holds %1 for
// the number, counted from first ("Page group %1").
void numbered(const QList<QWidget *> &controls, const QString &pattern, int first = 1);

// A window that is a plain widget of its own (not a dialog or a main window)
// is announced as a window with its caption, as dialogs are, instead of as a
// bare panel.
void announceAsWindow(QWidget *window);

// The name a screen reader announces for the widget: its accessible name,
// or, where that is only its value (a drop-down list's current entry), the
// name of the label that labels it.
QString announced(QWidget *widget);
// The widget takes input from the user: a button, box, list, table, slider or
// tab bar (a control the user can reach with Tab or a mnemonic).
bool isInteractive(const QWidget *widget);
} // namespace AccessibleNames
