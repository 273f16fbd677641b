/*
 * Turns the table list macro into stored names indexed by Schema::Table, and leaves the
 * controller's character test to the Windows-1252 code page.
 */
#include "config/Schema.h"

#include "platform/Windows1252.h"

#include <array>

bool Schema::isShownByController(QChar c)
{
    return Windows1252::isGraphic(c);
}

QString Schema::tableName(Table t)
{
#define LINNET_SCHEMA_TABLE_NAME(name) QStringLiteral(#name),
    static const std::array<QString, TableCount> names = {LINNET_SCHEMA_TABLES(LINNET_SCHEMA_TABLE_NAME)};
#undef LINNET_SCHEMA_TABLE_NAME
    return names[t];
}
