/*
 * Registers the date and time dialog with the window registry under frmDate; its factory ignores
 * the int argument.
 */
#include "editors/datetime/DateTimeWindows.h"

#include "editors/datetime/frmDate.h"
#include "ui/WindowRegistry.h"

void registerDateTimeWindows(WindowRegistry &registry)
{
    registry.add(
        QStringLiteral("frmDate"),
        [](AppContext &context, QWidget *parent, int) { return new frmDate(context, parent); },
        QStringLiteral("date-time"));
}
