#pragma once

#include "TempAppFolder.h"

#include "config/stations/ClidTable.h"
#include "config/stations/StationsCsv.h"
#include "platform/Database.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// A temporary application folder whose working database is a copy of DEFAULT
// with an open configuration of the given number of expansion boards, and
// helpers that write CSV files beside it and read the station table back.
class StationsCsvFixture : public ::testing::Test {
protected:
    void freshWorkingCopy(int expansionBoards)
    {
        const AppPaths &paths = ctx().paths;
        QFile::remove(paths.TempDbPath());
        ASSERT_TRUE(QFile::copy(paths.DefaultDbPath(), paths.TempDbPath()));
        QFile::setPermissions(paths.TempDbPath(), QFile::permissions(paths.TempDbPath()) | QFile::WriteOwner);
        Database db(paths.TempDbPath());
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = ?"), {expansionBoards}));
        ctx().state.ExpansionBoards = expansionBoards;
        ctx().state.CurrentFileName = folder.file(QStringLiteral("site.mdb"));
        ctx().state.UnsavedChanges = false;
    }

    AppContext &ctx() { return folder.context(); }

    // The stations as stored: "station|archnum|clid", padding included.
    QStringList table()
    {
        Database db(ctx().paths.TempDbPath(), Database::Mode::ReadOnly);
        QStringList rows;
        for (const StationEntry &row : ClidTable(db).load().value_or(QList<StationEntry>{}))
            rows << QString::number(row.station) + u'|' + row.archnum + u'|' + row.clid;
        return rows;
    }

    // The file's import planned and applied, flagged changes accepted.
    StationsCsv::Result importAll(const QString &path)
    {
        StationsCsv csv(ctx());
        return csv.apply(csv.planImport(path), true);
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A CSV of all 96 stations: stations 1-72 numbered 1000 + station and
    // described "Room N", stations 73-96 empty; line i + 1 holds station i.
    // replaced swaps whole lines (by line number) for others.
    static QByteArray stationsCsv(const QMap<int, QByteArray> &replaced = {})
    {
        QByteArray text = "Station,Board,ArchNumber,CallerID\r\n";
        for (int s = 1; s <= 96; ++s) {
            const int line = s + 1;
            if (replaced.contains(line))
                text += replaced.value(line);
            else if (s <= 72)
                text += QByteArray::number(s) + ',' + QByteArray::number((s - 1) / 24) + ",\"" +
                        QByteArray::number(1000 + s) + "\",\"Room " + QByteArray::number(s) + '"';
            else
                text += QByteArray::number(s) + ",3,\"\",\"\"";
            text += "\r\n";
        }
        return text;
    }

    TempAppFolder folder;
};
