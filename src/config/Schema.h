#pragma once

#include "core/Capacities.h"

#include <QString>

// Facts about the configuration database that several subsystems share.
namespace Schema {
// PRAGMA application_id of the tool's own files ("LNET").
constexpr int kApplicationId = 1280197972;
// PRAGMA user_version of the current format ("3.0"); 1 and 2 are older formats.
constexpr int kCurrentFormat = 3;

constexpr int kStations = Capacities::kStations;
constexpr int kCustomPageGroups = 4;
constexpr int kSchedules = Capacities::kSchedules;
constexpr int kPageGroups = Capacities::kPageGroups;
constexpr int kClassServiceGroups = Capacities::kClassServiceGroups;
constexpr int kMaxExpansionBoards = 3;
constexpr int kArchNumWidth = 4;
constexpr int kClidWidth = 15;

// Column of page group n (1-16) in Event rows (0-based).
constexpr int eventPageGroupColumn(int n)
{
    return n + 3;
}

// The tables of a configuration the tool reads, in the order the validity
// check looks at them, written once: the list gives both Schema::Table and the
// stored names. The validity check checks every one, a receive writes through
// the ones its records name, and the upgrade of an older file adds any the
// template has and the file lacks. A table added to the template is added here
// as well (a test compares the two).
#define LINNET_SCHEMA_TABLES(TABLE)                                                                                    \
    TABLE(Clid)                                                                                                        \
    TABLE(PageGroup)                                                                                                   \
    TABLE(SchedDays)                                                                                                   \
    TABLE(Event)                                                                                                       \
    TABLE(Config)                                                                                                      \
    TABLE(ClockDef)                                                                                                    \
    TABLE(Bgm)                                                                                                         \
    TABLE(DipSwitch)                                                                                                   \
    TABLE(EmergencyPG)                                                                                                 \
    TABLE(TonesPG)                                                                                                     \
    TABLE(Rev)                                                                                                         \
    TABLE(ClassService)                                                                                                \
    TABLE(Clocks)

#define LINNET_SCHEMA_TABLE_ENUM(name) name,
enum Table : int { LINNET_SCHEMA_TABLES(LINNET_SCHEMA_TABLE_ENUM) TableCount };
#undef LINNET_SCHEMA_TABLE_ENUM

// The stored name of a table.
QString tableName(Table t);

// A character the controller can show in a text it is sent (a station's
// caller-identification text): a graphic character of the line's code page.
bool isShownByController(QChar c);
} // namespace Schema
