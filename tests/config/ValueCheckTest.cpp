/*
 * Tests of ValueCheck, which reads a configuration database and returns the values it would
 * refuse, each as a Problem whose text() is one line, and of ValueCheck::message, which puts those
 * lines into the refusal shown to the user. Most tests copy the DEFAULT template into a
 * TempAppFolder, change it with SQL through Database, run check and compare the whole list of
 * lines in order, so the order in which check reports is tested too. The cases cover the damaged
 * files from DamagedFiles.h, values at the limits of each range, missing tables and columns, the
 * limit of ten lines in a message, clock types and duplicate start times.
 */
#include "config/ValueCheck.h"

#include "DamagedFiles.h"
#include "TempAppFolder.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

namespace {
// Turns the problems into their text in the order check returned them, so that a whole result is
// compared with one EXPECT_EQ against a list of strings.
QStringList lines(const QList<ValueCheck::Problem> &problems)
{
    QStringList out;
    for (const ValueCheck::Problem &p : problems)
        out << p.text();
    return out;
}
} // namespace

class ValueCheckOfDamagedFiles : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(ValueCheckOfDamagedFiles, NamesTheCellAndWhatIsAllowed)
{
    TempAppFolder app;
    // The template is copied first, so the damage below changes only this test's file.
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    damage(file, GetParam());
    Database db(file, Database::Mode::ReadOnly);
    // Exactly one line is expected, equal to the case's refusal, so a damage that also set off any
    // other problem fails the case.
    EXPECT_EQ(lines(ValueCheck::check(db)), QStringList{GetParam().refusal});
}

// The case's name becomes the test name, so every name in damagedFiles() has to be unique and made
// only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Files, ValueCheckOfDamagedFiles, ::testing::ValuesIn(damagedFiles()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ValueCheck, TheDefaultAndTheEdgesOfEveryRangePass)
{
    TempAppFolder app;
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    // The statements below write to this file, so it is opened without the read-only mode.
    Database db(file);
    // Each statement sets a value at a limit the check must accept: an empty, NULL, non-ASCII or
    // space-padded Clid text, the lowest and highest Service, the last minute of a day. A
    // statement that fails stops the test and prints itself with the database error.
    for (const QString &sql :
         withoutConstraints(QStringLiteral("Clid")) +
             QStringList{
                 QStringLiteral("INSERT INTO Event VALUES (6, '23:59', 4, 59, -1,1,0,1, 0,0,0,0, 0,0,0,0, 0,0,0,1)"),
                 QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup2) "
                                "VALUES (1, '00:00', 1, 1, 1)"),
                 QStringLiteral("UPDATE Clid SET archnum = NULL, clid_string = NULL WHERE clid_station = 1"),
                 QStringLiteral("UPDATE Clid SET archnum = '', clid_string = '' WHERE clid_station = 2"),
                 QStringLiteral(
                     "UPDATE Clid SET archnum = '9876', clid_string = '“Café” – 5 € Œ' WHERE clid_station = 3"),
                 QStringLiteral("UPDATE Clid SET archnum = '12  ' WHERE clid_station = 4"),
                 QStringLiteral("UPDATE ClassService SET Service = -1 WHERE \"Group\" = 1"),
                 QStringLiteral("UPDATE ClassService SET Service = 2 WHERE \"Group\" = 16"),
                 QStringLiteral("UPDATE DipSwitch SET RingPattern = 2, LowStn21 = -1"),
                 QStringLiteral("UPDATE ClockDef SET ClockA = 8, ClockB = 1, Direction = 1, BCD_Type = 3"),
                 QStringLiteral("UPDATE Config SET System_Config = 3"),
                 QStringLiteral("UPDATE PageGroup SET DialCode = 9 WHERE DialCode = 0"),
             })
        ASSERT_TRUE(db.exec(sql)) << sql.toStdString() << db.lastError().toStdString();
    // An empty list means no limit in the template or in the statements above was refused.
    EXPECT_EQ(lines(ValueCheck::check(db)), QStringList());
}

TEST(ValueCheck, AMissingTableOrColumnIsAProblemNotACrash)
{
    TempAppFolder app;
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    Database db(file);
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE TonesPG")));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE ClockDef DROP COLUMN BCD_Type")));
    // Bgm is rebuilt holding only two of its columns, so the check meets a table too narrow to
    // read rather than one with a column missing.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Narrow AS SELECT PageGroup1, PageGroup2 FROM Bgm")));
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Bgm")));
    ASSERT_TRUE(db.exec(QStringLiteral("ALTER TABLE Narrow RENAME TO Bgm")));
    // Bgm is listed before TonesPG and ClockDef, and the comparison keeps that order.
    EXPECT_EQ(lines(ValueCheck::check(db)),
              (QStringList{QStringLiteral("Bgm: the table has 2 columns - allowed: at least 3 columns"),
                           QStringLiteral("TonesPG: the table is missing"),
                           QStringLiteral("ClockDef, BCD_Type: the column is missing")}));

    // A file that does not exist yields a single problem about reading the configuration, not one
    // line for each table.
    Database missing(app.file(QStringLiteral("none.mdb")), Database::Mode::ReadOnly);
    ASSERT_EQ(ValueCheck::check(missing).size(), 1);
    EXPECT_TRUE(
        ValueCheck::check(missing).first().text().startsWith(QStringLiteral("The configuration cannot be read")));
}

TEST(ValueCheck, TheMessageListsTenProblemsThenCountsTheRest)
{
    // Thirteen problems, one more than ten by three, so that the count in the last line can be
    // read: 13 - 10 = 3.
    QList<ValueCheck::Problem> problems;
    for (int row = 1; row <= 13; ++row)
        problems.append({QStringLiteral("Event"),
                         row,
                         QStringLiteral("Tone"),
                         QStringLiteral("0"),
                         {},
                         QStringLiteral("a whole number from 1 to 4")});
    const QStringList message = ValueCheck::message(problems).split(QStringLiteral("\r\n"));
    ASSERT_EQ(message.size(), 13);
    EXPECT_EQ(message.first(), QStringLiteral("The configuration cannot be sent: these values are not allowed."));
    EXPECT_EQ(message[2], QStringLiteral("Event, row 1, Tone: 0 - allowed: a whole number from 1 to 4"));
    EXPECT_EQ(message[11], QStringLiteral("Event, row 10, Tone: 0 - allowed: a whole number from 1 to 4"));
    EXPECT_EQ(message.last(), QStringLiteral("... and 3 more."));
    // With no problems, the message is an empty string.
    EXPECT_EQ(ValueCheck::message({}), QString());
}

// The I record carries each clock type as two digits, and the controller's list
// of types may be longer than this tool's catalogue: every position the two
// digits can carry passes, 0 (no type) included. What they cannot carry is
// listed, and so is a text: the record's positions are digits only and a
// receive stores only numbers there, so a text is a damaged cell.
TEST(ValueCheck, ClockTypesAreWhatTwoDigitsCarry)
{
    const struct {
        const char *value;
        QString listed; // "" when the value passes
    } cases[] = {
        {"0", {}},
        {"7", {}},
        {"12", {}},
        {"99", {}},
        {"'07'", {}}, // a text of digits is stored as the number
        {"100", QStringLiteral("ClockDef, row 1, ClockA: 100 - allowed: a whole number from 0 to 99")},
        {"-1", QStringLiteral("ClockDef, row 1, ClockA: -1 - allowed: a whole number from 0 to 99")},
        {"'1A'", QStringLiteral("ClockDef, row 1, ClockA: \"1A\" - allowed: a whole number from 0 to 99")},
        {"1.5", QStringLiteral("ClockDef, row 1, ClockA: 1.5 - allowed: a whole number from 0 to 99")},
    };
    TempAppFolder app;
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    Database db(file);
    // Every case updates the same file, so each update replaces the ClockA of the case before and
    // each check sees only the current value.
    for (const auto &c : cases) {
        const QString sql = QStringLiteral("UPDATE ClockDef SET ClockA = %1").arg(QLatin1String(c.value));
        ASSERT_TRUE(db.exec(sql)) << sql.toStdString() << db.lastError().toStdString();
        // A passing value is expected to give no line at all. A text that is not all digits is
        // shown in quotes, and a number is shown bare.
        EXPECT_EQ(lines(ValueCheck::check(db)), c.listed.isEmpty() ? QStringList() : QStringList{c.listed}) << c.value;
    }
}

// A schedule holds one event per start time. Each later event at a time its
// schedule already has is listed with the row of the first; the same time in
// another schedule is not a duplicate, and a start time that is no time of day
// is listed as such, not compared.
TEST(ValueCheck, OneEventPerStartTimeInASchedule)
{
    // The arguments fill %1 to %4 in order, and the time fills both of its %3 markers:
    // duplicate(3, 1, "07:45", 1) gives "Event, row 3, StartTime: \"07:45\" (schedule 1 has
    // another event at 07:45, in row 1) - ...".
    const auto duplicate = [](int row, int schedule, const char *time, int first) {
        return QStringLiteral("Event, row %1, StartTime: \"%3\" (schedule %2 has another event at %3, in row %4) - "
                              "allowed: one event per start time in a schedule")
            .arg(row)
            .arg(schedule)
            .arg(QLatin1String(time))
            .arg(first);
    };
    const QString badTime = QStringLiteral(" - allowed: a time of day hh:mm from 00:00 to 23:59");
    const struct {
        const char *name;
        const char *events; // schedule and start time of each row
        QStringList listed;
    } cases[] = {
        {"OtherSchedules", "(1, '07:45'), (2, '07:45'), (6, '07:45'), (1, '07:46')", {}},
        {"Twice", "(1, '07:45'), (1, '08:00'), (1, '07:45')", {duplicate(3, 1, "07:45", 1)}},
        {"ThreeTimes",
         "(4, '23:59'), (4, '23:59'), (3, '23:59'), (4, '23:59')",
         {duplicate(2, 4, "23:59", 1), duplicate(4, 4, "23:59", 1)}},
        {"TwoPairs",
         "(1, '00:00'), (2, '12:00'), (2, '12:00'), (1, '00:00')",
         {duplicate(3, 2, "12:00", 2), duplicate(4, 1, "00:00", 1)}},
        {"NoTimeOfDay",
         "(1, '24:00'), (1, '24:00')",
         {QStringLiteral("Event, row 1, StartTime: \"24:00\"") + badTime,
          QStringLiteral("Event, row 2, StartTime: \"24:00\"") + badTime}},
    };
    // Each case starts from a fresh copy of the template, so the events of one case cannot collide
    // with those of another. The rows in the expected lines count from the first event inserted
    // here.
    for (const auto &c : cases) {
        TempAppFolder app;
        const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
        Database db(file);
        const QString sql =
            QStringLiteral("INSERT INTO Event (Schedule, StartTime) VALUES %1").arg(QLatin1String(c.events));
        ASSERT_TRUE(db.exec(sql)) << sql.toStdString() << db.lastError().toStdString();
        // Every event is given a page group, so that the only lines expected are about start
        // times.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Event SET PageGroup1 = 1")));
        // In ThreeTimes, rows 2 and 4 each point back to row 1, the first event at that time, and
        // row 3 is in another schedule. In NoTimeOfDay, 24:00 is listed twice as no time of day
        // and never as a duplicate.
        EXPECT_EQ(lines(ValueCheck::check(db)), c.listed) << c.name;
    }
}
