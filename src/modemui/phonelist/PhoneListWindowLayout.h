#pragma once

class PhoneListModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// The controls of the list window, created with their names and captions and
// laid out in the window given; the window wires them. Help starts hidden.
// The grid shows whole rows, one selected at a time, reads only, and its
// title row selects nothing.
struct PhoneListWindowLayout {
    explicit PhoneListWindowLayout(QWidget &window);

    // Shows the model in the grid with the model's column widths, and makes
    // the grid wide enough for the three columns and the scroll bar and tall
    // enough for a screenful of entries.
    void showInGrid(PhoneListModel &model);

    QLabel *label11 = nullptr; // the instruction
    QLabel *label10 = nullptr; // the value box's label
    QLineEdit *txtNumber = nullptr;
    QPushButton *cmdDial = nullptr; // the action
    QTableView *grid1 = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdClose = nullptr;
};
