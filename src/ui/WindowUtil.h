#pragma once

#include <QAbstractItemView>
#include <QStringList>

class QPushButton;
class QString;
class QTreeWidget;
class QWidget;

// Window sizes in the tool's layouts are given in twips; the screen has 15
// twips to a pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int twips(int t)
{
    return t / kTwipsPerPixel;
}

class QSize;

// Centres a window on its screen; a negative left or top becomes 0.
void CenterScreen(QWidget *window);

// Gives the window size, but never more than nine tenths of its screen's free
// area, whatever the scale factor, so that its buttons stay on the screen.
void resizeWithinScreen(QWidget *window, const QSize &size);

// A command button, named for the tests. Enter and Space press it while it
// has the focus. No button of ours is a default button (Enter in a box
// presses nothing) unless a window makes one so itself.
QPushButton *commandButton(const QString &caption, const QString &name, QWidget *parent);

// A list of rows in columns, named for the tests and for a screen reader: no
// tree decoration, columns that stay in place, the given selection.
QTreeWidget *listView(const QString &name, const QString &accessibleName, const QStringList &headers,
                      QAbstractItemView::SelectionMode selection, QWidget *parent);
