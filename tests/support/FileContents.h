#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// What a file holds, read for an assertion: its bytes ("" when it cannot be
// read), and the arch number of station 1 of a configuration file.
inline QByteArray bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString archNum(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    return db.scalar(QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = 1")).value_or(QVariant()).toString();
}
