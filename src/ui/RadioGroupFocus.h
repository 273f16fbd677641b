#pragma once

class QButtonGroup;
class QWidget;

// Tab enters a group of option buttons on its checked option, as the arrow
// keys keep it: while one option of an exclusive group is checked, the others
// are out of the Tab order, so that Space on the option Tab lands on never
// changes the setting. (Qt takes the unchecked options out of the Tab order
// only once an option of the group has had the focus, and Tab first lands on
// the group's first option.) A group with no option checked is entered on its
// first.
namespace RadioGroupFocus {
// Every exclusive button group of the window, now and whenever its checked
// option changes.
void followChecked(QWidget *window);
void followChecked(QButtonGroup *group);
} // namespace RadioGroupFocus
