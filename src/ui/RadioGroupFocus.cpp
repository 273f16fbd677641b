/*
 * Keeps only the checked option of each exclusive button group in the Tab order, and applies this
 * again each time an option of the group toggles.
 */
#include "ui/RadioGroupFocus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

namespace {
void placeInTabOrder(QButtonGroup *group)
{
    if (!group->exclusive())
        return;
    const QAbstractButton *checked = group->checkedButton();
    for (QAbstractButton *b : group->buttons()) {
        // With nothing checked every option stays reachable. Only the TabFocus bit changes, so the
        // other focus flags are kept.
        const bool reached = !checked || b == checked;
        b->setFocusPolicy(reached ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                  : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    }
}
} // namespace

namespace RadioGroupFocus {
void followChecked(QButtonGroup *group)
{
    placeInTabOrder(group);
    // The group is the connection's context, so the connection ends when the group is destroyed.
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group] { placeInTabOrder(group); });
}

void followChecked(QWidget *window)
{
    for (QButtonGroup *group : window->findChildren<QButtonGroup *>())
        followChecked(group);
}
} // namespace RadioGroupFocus
