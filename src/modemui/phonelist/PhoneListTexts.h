#pragma once

#include "modem/phonelist/PhoneListMode.h"

#include <QString>

// The words of the list window in a mode: its title, the instruction above
// the value box, the box's label, the action button's caption and the
// message when the box is empty at the action. Help is offered in both modes
// of the modem-command list.
struct PhoneListTexts {
    QString title;
    QString instruction;
    QString valueLabel;
    QString actionCaption;
    QString emptyValue;
    bool help = false;

    static PhoneListTexts of(PhoneListMode mode);

    // The help of the modem-command list: the settings a remote modem needs,
    // one a line, each line ended by a carriage return.
    static const QString kHelp;
};
