// Two programmings compared as the controller would hold them: one change in
// a file makes one line in the editors' words, and a change the controller
// cannot see makes none.
#include "LargestConfiguration.h"
#include "OldFormatFile.h"
#include "TempAppFolder.h"
#include "compare/ProgrammingCompare.h"
#include "platform/Database.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// A small configuration with something in every area the cases change: two
// events, a weekday, a named station, a custom page group, the tone page
// groups of the main board only.
const QStringList kBase{
    QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1) VALUES "
                   "(3, '07:30', 2, 5, 1), (1, '12:00', 1, 10, 1)"),
    QStringLiteral("UPDATE SchedDays SET Monday = 1 WHERE Schedule = 3"),
    QStringLiteral("UPDATE Clid SET archnum = '12  ', clid_string = 'Room 12        ' WHERE clid_station = 12"),
    QStringLiteral("UPDATE PageGroup SET PageGroup1 = 1, PageGroup2 = 1 WHERE DialCode = 1"),
    QStringLiteral("UPDATE TonesPG SET PageGroup5 = 0, PageGroup6 = 0, PageGroup7 = 0, PageGroup8 = 0, "
                   "PageGroup9 = 0, PageGroup10 = 0, PageGroup11 = 0, PageGroup12 = 0, PageGroup13 = 0, "
                   "PageGroup14 = 0, PageGroup15 = 0, PageGroup16 = 0"),
    QStringLiteral("UPDATE EmergencyPG SET PageGroup5 = 0, PageGroup6 = 0, PageGroup7 = 0, PageGroup8 = 0, "
                   "PageGroup9 = 0, PageGroup10 = 0, PageGroup11 = 0, PageGroup12 = 0, PageGroup13 = 0, "
                   "PageGroup14 = 0, PageGroup15 = 0, PageGroup16 = 0"),
};

// One case of OneChange: a single statement applied after kBase to the second file, and the exact
// line the comparison must then give; name also names the test case, so each name must be unique
// and usable as a gtest name.
struct Change {
    const char *name;
    const char *sql;
    const char *line; // the one line expected
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const Change &change, std::ostream *os)
{
    *os << change.name;
}

class CompareFixture : public ::testing::Test {
protected:
    // Copies the DEFAULT template to a new file in the test's folder, then runs kBase and then the
    // given statements. Two files made this way differ only by their extra statements. A failing
    // statement is reported with its SQL and the database error, but the path is still returned.
    QString make(const QString &name, const QStringList &statements)
    {
        const QString path = app.copyTemplate(QStringLiteral("DEFAULT"), name);
        Database db(path);
        for (const QString &sql : kBase + statements)
            EXPECT_TRUE(db.exec(sql)) << sql.toStdString() << ": " << db.lastError().toStdString();
        return path;
    }
    // Reads both files as a send would and turns their differences into display lines; a file that
    // cannot be read fails the test and shows the reader's problems.
    QStringList linesBetween(const QString &first, const QString &second)
    {
        const ProgrammingCompare::Result result = ProgrammingCompare::databases(first, second, app.context().log);
        EXPECT_TRUE(result.read) << result.problems.join(u'\n').toStdString();
        return ProgrammingDiff::lines(result.differences);
    }

    // One temporary application folder per test, holding every file the test makes and the context
    // whose log the comparison uses.
    TempAppFolder app;
};

// Parameterised over kChanges, and shares make and linesBetween with the plain fixture tests
// below.
class OneChange : public CompareFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(OneChange, MakesExactlyItsLine)
{
    // Both files go through make, so they share kBase and differ only by the parameter's
    // statement. The expected list has exactly one line, so an extra line or a missing line fails
    // just as a wrong one does.
    const QString before = make(QStringLiteral("before.mdb"), {});
    const QString after = make(QStringLiteral("after.mdb"), {QString::fromUtf8(GetParam().sql)});
    EXPECT_EQ(linesBetween(before, after), QStringList{QString::fromUtf8(GetParam().line)});
}

// Each line gives an area, then its subject, then the old and new value across an arrow. Page
// groups are written as ranges: groups 1, 3 and 4 read "1, 3-4". Old values come from the template
// plus kBase; for example, EmergencyPG has 1-4 on because kBase turns off only 5-16.
const Change kChanges[] = {
    {"Boards", "UPDATE Config SET System_Config = 1", "Boards: 0 expansion boards → 1"},
    {"EventRelay", "UPDATE Event SET Tone = 3 WHERE Schedule = 3", "Schedule 3, event 07:30: relay 2 → 3"},
    {"EventDuration", "UPDATE Event SET Duration = 59 WHERE Schedule = 1",
     "Schedule 1, event 12:00: duration 10 s → 59 s"},
    {"EventPageGroups", "UPDATE Event SET PageGroup2 = 1, PageGroup3 = 1, PageGroup4 = 1 WHERE Schedule = 3",
     "Schedule 3, event 07:30: page groups 1 → 1-4"},
    {"EventAdded", "INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup2) VALUES (3, '08:00', 1, 1, 1)",
     "Schedule 3, event 08:00: added"},
    {"EventRemoved", "DELETE FROM Event WHERE Schedule = 1", "Schedule 1, event 12:00: removed"},
    {"CustomPageGroup", "UPDATE PageGroup SET PageGroup4 = 1 WHERE DialCode = 1",
     "Custom page group 51: page groups 1-2 → 1-2, 4"},
    {"Weekday", "UPDATE SchedDays SET Monday = 0 WHERE Schedule = 3", "Weekdays, Monday: schedule 3 → none"},
    {"CallerId", "UPDATE Clid SET clid_string = 'Rm 12' WHERE clid_station = 12",
     "Station 12: caller ID \"Room 12\" → \"Rm 12\""},
    {"ArchNumber", "UPDATE Clid SET archnum = '1012' WHERE clid_station = 12",
     "Station 12: arch number \"12\" → \"1012\""},
    {"OptionTone", "UPDATE DipSwitch SET DialTone = 0", "Options: Dial Tone on → off"},
    {"OptionLowStation", "UPDATE DipSwitch SET LowStn23 = 1", "Options: Low Priority Station 23 off → on"},
    {"OptionPriority", "UPDATE DipSwitch SET PriorityGlobal = 1",
     "Options: Offhook generates Local All Call → Global All Call"},
    {"OptionRingPattern", "UPDATE DipSwitch SET RingPattern = 1", "Options: Ring Pattern American → Dutch"},
    {"OptionToneSource", "UPDATE DipSwitch SET ExtToneSource = 1", "Options: Tone Source Internal → External"},
    {"BackgroundMusic", "UPDATE Bgm SET PageGroup16 = 1", "Background music: page groups none → 16"},
    {"EmergencyTone", "UPDATE EmergencyPG SET PageGroup2 = 0", "Emergency tone: page groups 1-4 → 1, 3-4"},
    {"TimeTone", "UPDATE TonesPG SET PageGroup1 = 0, PageGroup2 = 0, PageGroup3 = 0, PageGroup4 = 0",
     "Time tone: page groups 1-4 → none"},
    {"ClockBoard", "UPDATE ClockDef SET ClockEnabled = 1", "Clocks: clock board not installed → installed"},
    {"ClockLine", "UPDATE ClockDef SET ClockB = 7", "Clocks: line B type 1 → 7"},
    {"ClassOfService", "UPDATE ClassService SET Service = 0 WHERE \"Group\" = 3",
     "Class of service, group 3: Normal / Emergency → Normal Only"},
};
// The name generator names each case after Change::name, so a failing case shows as .../Boards
// rather than as an index.
INSTANTIATE_TEST_SUITE_P(Areas, OneChange, ::testing::ValuesIn(kChanges),
                         [](const auto &info) { return std::string(info.param.name); });

// Stored differences that build the same messages: padding blanks, the class
// stored as -1 that goes out as 1, the class and tone page groups of boards
// that are not there.
TEST_F(CompareFixture, ChangesTheControllerCannotSeeMakeNoLine)
{
    const QString before = make(QStringLiteral("before.mdb"), {});
    // All four changes go into one file, so one empty list checks that none of them makes a line.
    const QString after =
        make(QStringLiteral("after.mdb"),
             {QStringLiteral("UPDATE Clid SET archnum = '12', clid_string = 'Room 12' WHERE clid_station = 12"),
              QStringLiteral("UPDATE ClassService SET Service = -1 WHERE \"Group\" = 2"),
              QStringLiteral("UPDATE ClassService SET Service = 2 WHERE \"Group\" = 9"),
              QStringLiteral("UPDATE TonesPG SET PageGroup9 = 1")});
    // The base has 0 expansion boards (see the Boards case), so group 9 and page group 9 belong to
    // boards that are not there.
    EXPECT_EQ(linesBetween(before, after), QStringList());
}

TEST_F(CompareFixture, TheLargestConfigurationAgainstItselfMakesNoLineAndLinesComeInSendOrder)
{
    // The same file on both sides, at the largest size makeLargest gives, must read back with no
    // difference.
    const QString largest = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("largest.mdb"));
    ASSERT_TRUE(makeLargest(largest));
    EXPECT_EQ(linesBetween(largest, largest), QStringList());

    // Against the small one: areas in the order of a send, events by schedule then start time.
    const QStringList lines = linesBetween(make(QStringLiteral("small.mdb"), {}), largest);
    // Boards comes first: it leads the send order, and the two files differ there (0 expansion
    // boards against 3).
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("Boards: 0 expansion boards → 3"));
    // Index of the first line with the prefix, or lines.size() when no line has it, so a missing
    // area counts as coming after all the others.
    const auto firstOf = [&lines](const QString &prefix) {
        return std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(prefix); }) -
               lines.begin();
    };
    // Only first occurrences are compared, so these checks fix the order of areas and schedules,
    // not of every line within them.
    EXPECT_LT(firstOf(QStringLiteral("Schedule 1,")), firstOf(QStringLiteral("Schedule 2,")));
    EXPECT_LT(firstOf(QStringLiteral("Schedule 6,")), firstOf(QStringLiteral("Station ")));
    EXPECT_LT(firstOf(QStringLiteral("Station ")), firstOf(QStringLiteral("Class of service")));
}

// What a send refuses is not compared, and the refusal names the file by the
// name given (a scratch copy's user file); a file of an older format, whose
// columns are spelt otherwise, is read as its conversion would be.
TEST_F(CompareFixture, AFileASendWouldRefuseIsNotComparedAndAnOlderFormatIs)
{
    const QString base = make(QStringLiteral("base.mdb"), {});
    // Every event's Tone is set to 0, and the test expects the send to refuse that value.
    const QString refused = make(QStringLiteral("relay0.mdb"), {QStringLiteral("UPDATE Event SET Tone = 0")});
    const ProgrammingCompare::Result result = ProgrammingCompare::databases(
        base, refused, app.context().log, QStringLiteral("The open configuration"), QStringLiteral("SITE.MDB"));
    EXPECT_FALSE(result.read);
    EXPECT_TRUE(result.differences.isEmpty());
    ASSERT_GE(result.problems.size(), 3);
    // The first problem names the file by the name passed in, SITE.MDB, and not by relay0.mdb's
    // path; the send's refusal sentence comes next.
    EXPECT_EQ(result.problems.first(), QStringLiteral("SITE.MDB:"));
    EXPECT_EQ(result.problems.at(1), QStringLiteral("The configuration cannot be sent: these values are not allowed."));

    const QString old = app.file(QStringLiteral("old.mdb"));
    // The old-format file is written from the default template's path. Compared with itself, it
    // must read and show no difference.
    writeOldFormatFile(app.context().paths.DefaultDbPath(), old);
    const ProgrammingCompare::Result withOld = ProgrammingCompare::databases(old, old, app.context().log);
    EXPECT_TRUE(withOld.read) << withOld.problems.join(u'\n').toStdString();
    EXPECT_TRUE(withOld.differences.isEmpty());
}

// toJson sets "equal" to true only for an empty list, and gives one object per difference with its
// area and text.
TEST(ProgrammingDiffJson, CarriesEqualAndEachLineWithItsArea)
{
    const QList<ProgrammingDiff::Difference> differences{
        {QStringLiteral("Stations"), QStringLiteral("Station 1: caller ID \"A\" → \"B\"")}};
    const QJsonObject json = ProgrammingDiff::toJson(differences);
    EXPECT_FALSE(json[QStringLiteral("equal")].toBool());
    EXPECT_EQ(json[QStringLiteral("differences")][0][QStringLiteral("area")].toString(), QStringLiteral("Stations"));
    EXPECT_EQ(json[QStringLiteral("differences")][0][QStringLiteral("text")].toString(), differences[0].text);
    EXPECT_TRUE(ProgrammingDiff::toJson({})[QStringLiteral("equal")].toBool());
}
} // namespace
