#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// How the team store's queries pass values to and from the server: times in
// UTC, a date the user typed, text that may be NULL.
namespace StoreValues {

// The server's times come as text in UTC (the session's time zone is set to
// it): "2026-03-04 05:06:07.089+00", microseconds at most.
QDateTime fromServer(const QVariant &value);
// NULL for an invalid time.
QVariant toServer(const QDateTime &time);
// A date the user typed means the start of that day where the user is.
QVariant startOf(const QDate &date);
// "" for NULL.
QString text(const QVariant &value);

} // namespace StoreValues
