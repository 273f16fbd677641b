/*
 * Holds the fixed wording of the phone-list window: one set for the modes that send modem
 * commands, one for dialling, chosen by sendsCommands. The help text is built once, as lines each
 * ended by a carriage return.
 */
#include "modemui/phonelist/PhoneListTexts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
QString joinedByCr(const QStringList &lines)
{
    // {"a", "", "b"} becomes "a\r\rb\r": every line, the empty ones included, ends with a carriage
    // return.
    return lines.join(u'\r') + u'\r';
}
} // namespace

const QString PhoneListTexts::kHelp = joinedByCr({
    u"The following parameters must be set"_s,
    u"when defining a modem command string:"_s,
    QString(),
    u"Auto-answer on 1st ring"_s,
    u"Connect rate fixed at 9600 Baud"_s,
    u"Fixed serial port baud rate"_s,
    u"Error Control disabled"_s,
    u"Compression disabled"_s,
    u"DTR override"_s,
    u"Suppress result codes"_s,
    u"Power-up profile 0"_s,
    QString(),
    u"The parameters must be saved to the modem's"_s,
    u"non-volatile memory before powering down"_s,
    u"and connecting to the 05."_s,
});

PhoneListTexts PhoneListTexts::of(PhoneListMode mode)
{
    if (sendsCommands(mode))
        return {.title = u"Remote Commands"_s,
                .instruction = u"Type modem command or select it from the list below and press 'Enter'."_s,
                .valueLabel = u"Command :"_s,
                .actionCaption = u"Enter"_s,
                .emptyValue = u"Please type a command or select it from the list below."_s,
                .help = true};
    // Every mode for which sendsCommands is false gets the dialling words, with no Help button.
    return {.title = u"Dialing Modem"_s,
            .instruction = u"Enter the number to dial or select it from the list below."_s,
            .valueLabel = u"Number to Dial :"_s,
            .actionCaption = u"Dial"_s,
            .emptyValue = u"Please enter the number to dial."_s,
            .help = false};
}
