#pragma once

#include "OneValueChange.h"
#include "Programs.h"
#include "StrictPeer.h"
#include "TempAppFolder.h"
#include "WireFrame.h"
#include "core/AppContext.h"
#include "link/records/RecordTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Readable failure messages for the bytes on the wire (Qt's texts have theirs
// in QtPrinters.h).
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << WireFrame::printable(bytes).toStdString() << '"';
}

// Applies statements to a configuration file; each must succeed.
inline void change(const QString &file, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("strict-change"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        for (const QString &sql : statements) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("strict-change"));
}

// A site that uses every record type with values that are not the template's:
// one expansion board (page groups 1-8, stations 1-48), events in three
// schedules, named stations, custom page groups, options, clocks, and emergency
// and time tones only on the page groups that exist.
// The tables a record is built from that hold the template's rows unchanged.
inline QStringList recordTablesAsInTheTemplate(const TempAppFolder &app, const QString &file)
{
    const QString original =
        app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("template-of-") + QFileInfo(file).fileName());
    QStringList same;
    {
        Database site(file);
        Database defaults(original);
        for (const RecordType *type : RecordTypes::sendOrder()) {
            if (!type->table)
                continue;
            const QString table = Schema::tableName(*type->table);
            const QString all = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table);
            if (site.rows(all) == defaults.rows(all))
                same << table;
        }
    }
    QFile::remove(original);
    return same;
}

inline QString makeSite(TempAppFolder &app, const QString &name = QStringLiteral("site.mdb"))
{
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), name);
    const QStringList statements{
        "UPDATE Config SET System_Config = 1",
        "UPDATE SchedDays SET Monday = 1, Tuesday = 1, Wednesday = 1, Thursday = 1, Friday = 1 WHERE Schedule = 1",
        "UPDATE SchedDays SET Saturday = 1 WHERE Schedule = 3",
        "INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1, PageGroup8) VALUES "
        "(1, '12:30', 2, 12, 1, 0), (1, '08:00', 1, 5, 1, 1), (3, '09:15', 4, 59, 0, 1), (2, '23:59', 3, 1, 1, 1)",
        "UPDATE Clid SET archnum = '123 ', clid_string = 'Gym            ' WHERE clid_station = 7",
        "UPDATE Clid SET archnum = '4567', clid_string = 'Room 4567 East ' WHERE clid_station = 48",
        "UPDATE Clid SET archnum = '9   ', clid_string = 'Office         ' WHERE clid_station = 1",
        "UPDATE PageGroup SET PageGroup1 = 1, PageGroup8 = 1 WHERE DialCode = 2",
        "UPDATE PageGroup SET PageGroup3 = 1 WHERE DialCode = 0",
        "UPDATE ClassService SET Service = 2 WHERE \"Group\" IN (1, 3)",
        "UPDATE ClassService SET Service = 0 WHERE \"Group\" = 8",
        "UPDATE DipSwitch SET LowStn22 = 1, PriorityGlobal = 1, RingPattern = 2, ExtToneSource = 1, QueueTone = 0",
        "UPDATE Bgm SET PageGroup1 = 1, PageGroup6 = 1",
        "UPDATE EmergencyPG SET PageGroup2 = 0, PageGroup9 = 0, PageGroup10 = 0, PageGroup11 = 0, PageGroup12 = 0, "
        "PageGroup13 = 0, PageGroup14 = 0, PageGroup15 = 0, PageGroup16 = 0",
        "UPDATE TonesPG SET PageGroup3 = 0, PageGroup9 = 0, PageGroup10 = 0, PageGroup11 = 0, PageGroup12 = 0, "
        "PageGroup13 = 0, PageGroup14 = 0, PageGroup15 = 0, PageGroup16 = 0",
        "UPDATE ClockDef SET ClockEnabled = 1, ClockA = 7, ClockB = 2, Direction = 1, BCD_Type = 3",
    };
    change(file, statements);
    // Every table a record is built from holds a value that is not the
    // template's, a table added after these statements were written included:
    // where they leave a table as the template has it, one value the senders
    // take is changed. The controller still works out on its own what it
    // must receive.
    const QStringList unchanged = recordTablesAsInTheTemplate(app, file);
    if (!unchanged.isEmpty()) {
        Database db(file);
        for (const QString &table : unchanged)
            EXPECT_TRUE(OneValueChange::changeOneSentValue(db, table, app.context().log))
                << table.toStdString() << ": no single value of the table changes what a Send carries";
    }
    return file;
}

// The bodies of a file, one a line, for comparing two files in a failure message.
inline QStringList bodiesOf(const QString &file)
{
    QString error;
    QStringList out;
    for (const ProgrammingBody &b : ProgrammingBodies::read(file, &error))
        out << QString::fromLatin1(b.body);
    if (!error.isEmpty())
        out << error;
    return out;
}

// Two files hold the same programming when every body a Send of them would
// carry is the same; otherwise the first body that differs is named.
inline ::testing::AssertionResult sameProgramming(const QString &actual, const QString &expected)
{
    const QStringList a = bodiesOf(actual);
    const QStringList e = bodiesOf(expected);
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i)
        if (a.value(i) != e.value(i))
            return ::testing::AssertionFailure() << "body " << i + 1 << " is \"" << a.value(i).toStdString()
                                                 << "\" where \"" << e.value(i).toStdString() << "\" was expected";
    return ::testing::AssertionSuccess();
}

// A controller holding the site, that expects a Send of it.
inline ControllerOptions holding(const QString &file)
{
    ControllerOptions options;
    QString error;
    options.programming = ProgrammingBodies::read(file, &error);
    options.expectedSend = options.programming;
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return options;
}

// For tests about what a transfer carries: the pause before it has a test of its own.
inline ControllerOptions withoutPause(ControllerOptions options)
{
    options.transferPauseMs = 0;
    return options;
}

#define EXPECT_CLEAN(peer) EXPECT_TRUE((peer).violations().isEmpty()) << (peer).report()

// linnet-cli on the peer's device, in the application folder "cli" of app.
inline CliRun cliOn(const TempAppFolder &app, const StrictPeer &peer, const QStringList &args,
                    const QString &modemNumber = {})
{
    QStringList all{QStringLiteral("--app-dir"), app.file(QStringLiteral("cli")), QStringLiteral("--device"),
                    peer.device()};
    if (!modemNumber.isEmpty())
        all << QStringLiteral("--modem") << modemNumber;
    return runCli(all + args);
}

// The tool's side of the line played by the test itself, byte by byte, to
// show that the peer notices what it should.
class ScriptedTool {
public:
    explicit ScriptedTool(const QString &device)
    {
        m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~ScriptedTool()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScriptedTool(const ScriptedTool &) = delete;
    ScriptedTool &operator=(const ScriptedTool &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void write(const QByteArray &bytes) const
    {
        EXPECT_EQ(::write(m_fd, bytes.constData(), bytes.size()), bytes.size());
    }
    // A framed request as the tool writes it: body, checksum, CR, NUL.
    void frame(const QByteArray &body) const { write(WireFrame::frame(body) + QByteArray(1, WireFrame::Nul)); }
    // What comes: waits up to firstMs for the first byte, then reads until
    // the line has been quiet for quietMs.
    QByteArray read(int firstMs = 1000, int quietMs = 100) const
    {
        QByteArray out;
        char buffer[512];
        pollfd pfd{m_fd, POLLIN, 0};
        while (::poll(&pfd, 1, out.isEmpty() ? firstMs : quietMs) > 0) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, n);
        }
        return out;
    }

private:
    int m_fd = -1;
};
