#include "config/Schema.h"

#include "platform/Windows1252.h"

bool Schema::isShownByController(QChar c)
{
    return Windows1252::isGraphic(c);
}
