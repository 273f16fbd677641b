#include "config/Schema.h"

#include "platform/Windows1252.h"

#include <array>

bool Schema::isShownByController(QChar c)
{
    return Windows1252::isGraphic(c);
}

QString Schema::tableName(Table t)
{
    static const std::array<QString, TableCount> names = {
        QStringLiteral("Clid"),    QStringLiteral("PageGroup"), QStringLiteral("SchedDays"),
        QStringLiteral("Event"),   QStringLiteral("Config"),    QStringLiteral("ClockDef"),
        QStringLiteral("Bgm"),     QStringLiteral("DipSwitch"), QStringLiteral("EmergencyPG"),
        QStringLiteral("TonesPG"), QStringLiteral("Rev"),       QStringLiteral("ClassService"),
        QStringLiteral("Clocks")};
    return names[t];
}
