/*
 * Maps each list mode to the database, table, field names, grid titles and column widths of the
 * list it keeps; both command modes share the modem list.
 */
#include "modem/phonelist/PhoneListMode.h"

using namespace Qt::StringLiterals;

namespace {
constexpr qint16 kDescriptionTwips = 3500;
constexpr qint16 kValueTwips = 3810;
} // namespace

PhoneListDefinition phoneListDefinition(PhoneListMode mode)
{
    // Commands and RemoteCommands both take the "modem" database, so only Dialling reaches the
    // phone list below.
    if (sendsCommands(mode))
        return {.database = u"modem"_s,
                .table = u"ModemList"_s,
                .descriptionField = u"Modem"_s,
                .valueField = u"Command"_s,
                .descriptionTitle = u"Modem"_s,
                .valueTitle = u"Command"_s,
                .descriptionTwips = kDescriptionTwips,
                .valueTwips = kValueTwips};
    return {.database = u"phonelst"_s,
            .table = u"PhoneList"_s,
            .descriptionField = u"Description"_s,
            .valueField = u"PhoneNumber"_s,
            .descriptionTitle = u"Description"_s,
            .valueTitle = u"Phone Number"_s,
            .descriptionTwips = kDescriptionTwips,
            .valueTwips = kValueTwips};
}
