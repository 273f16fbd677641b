/*
 * Tests that changing the expansion-board count with BoardConfiguration clears the programming of
 * removed boards only after a Yes to a warning, sets tone page groups for added boards without
 * asking, and writes nothing when the warning is declined or the choice is unchanged. The
 * BoardChange fixture copies the default database to a working file and programs every table, so
 * that anything cleared shows up in a query. The table-driven tests call SetUp again for each case
 * to start from that full copy, then run apply and check the prompter, the database, the shared
 * state and the window. The last test checks that beyondBoards lists, without writing, exactly
 * what Validate_Config later clears.
 */
#include "LifecycleFixture.h"

#include "config/BoardConfiguration.h"
#include "config/ConfigRules.h"
#include "platform/Database.h"

#include <QFile>

namespace {
// Compared word for word, CRLFs included, with the text the prompter records.
const QString kRemoval = QStringLiteral("This configuration change requires removing board(s) from the system.\r\n\r\n"
                                        "User programming for these boards will be cleared.  Continue update "
                                        "configuration?");
// Tables with PageGroup1 to PageGroup16 flag columns; SetUp fills Event by inserting rows instead
// of updating it.
const QStringList kFlagTables{QStringLiteral("PageGroup"), QStringLiteral("Event"), QStringLiteral("Bgm"),
                              QStringLiteral("EmergencyPG"), QStringLiteral("TonesPG")};

// A working copy with every board programmed: all stations named and
// numbered, every class-of-service group at service 3, every page group set
// in every table, and three events: one on page group 1 and 12, one on page
// group 5 only, one on page group 9 only.
class BoardChange : public LifecycleTest {
protected:
    // Rebuilds the working copy from scratch, so the tests can call it once per case to undo an
    // earlier case's changes.
    void SetUp() override
    {
        work = paths().TempDbPath();
        // QFile::copy does not overwrite an existing file, so a leftover copy would make the
        // assert below fail.
        QFile::remove(work);
        ASSERT_TRUE(QFile::copy(paths().DefaultDbPath(), work));
        QFile::setPermissions(work, QFile::permissions(work) | QFile::WriteOwner);
        QStringList all;
        // Builds one SET clause that turns on all 16 page group flags.
        for (int g = 1; g <= 16; ++g)
            all << QStringLiteral("PageGroup%1 = 1").arg(g);
        // Station 25 becomes caller ID "Room 25" with arch number 125, which the beyondBoards
        // lines expect; System_Config 3 matches ExpansionBoards 3.
        QStringList statements{
            QStringLiteral("UPDATE Clid SET clid_string = 'Room ' || clid_station, archnum = clid_station + 100"),
            QStringLiteral("UPDATE ClassService SET Service = 3"),
            QStringLiteral("UPDATE Config SET System_Config = 3")};
        for (const QString &table : kFlagTables)
            if (table != u"Event")
                statements << QStringLiteral("UPDATE %1 SET %2").arg(table, all.join(u','));
        statements << QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup1, PageGroup12) "
                                     "VALUES (1, '08:00', 1, 1)")
                   << QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup5) VALUES (1, '09:00', 1)")
                   << QStringLiteral("INSERT INTO Event (Schedule, StartTime, PageGroup9) VALUES (2, '10:00', 1)");
        exec(work, statements);
        // The state is set by hand to agree with the file, because the fixture writes the file
        // directly rather than opening it.
        state().ExpansionBoards = 3;
        state().TotalEvents = 3;
    }

    // The page groups set in a table, all rows together, as "table:1,2,..".
    QString setGroups(const QString &table)
    {
        // A group counts if any row has its flag set, e.g. Event after SetUp gives
        // "Event:1,5,9,12".
        QStringList groups;
        for (int g = 1; g <= 16; ++g)
            if (value(work, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PageGroup%2 <> 0").arg(table).arg(g))
                    .toInt() > 0)
                groups << QString::number(g);
        return table + u':' + groups.join(u',');
    }
    // range(1, 8) gives "1,2,3,4,5,6,7,8"; it gives an empty string when first is greater than
    // last.
    static QString range(int first, int last)
    {
        QStringList out;
        for (int g = first; g <= last; ++g)
            out << QString::number(g);
        return out.join(u',');
    }

    // Working copy that every query and apply call in these tests uses.
    QString work;
};
} // namespace

TEST_F(BoardChange, RemovingBoardsClearsExactlyTheirProgrammingAfterTheQuestion)
{
    // The events kept: 08:00 (page groups 1 and 12) always, with 12 cleared;
    // 09:00 (page group 5) with an expansion board left; 10:00 (page group 9
    // only) never, as no case keeps two.
    const struct {
        int from, to;
        QStringList events;
        QString eventGroups;
    } cases[] = {{3, 1, {"08:00", "09:00"}, "1,5"},
                 {3, 0, {"08:00"}, "1"},
                 {2, 1, {"08:00", "09:00"}, "1,5"},
                 {1, 0, {"08:00"}, "1"}};
    // Each case restarts from the full copy and then sets the starting count in both the file and
    // the state.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SetUp();
        exec(work, {QStringLiteral("UPDATE Config SET System_Config = %1").arg(c.from)});
        state().ExpansionBoards = c.from;
        // Both flags are cleared first so the checks below show that apply set them.
        state().UnsavedChanges = false;
        window.saveOn = false;
        prompter().clear();
        // One Yes is scripted for the single removal question.
        prompter().answer(Prompter::AnswerYes);

        BoardConfiguration change(app.context());
        EXPECT_TRUE(change.apply(c.to, false));

        ASSERT_EQ(prompter().texts(), QStringList{kRemoval});
        EXPECT_EQ(prompter().asked().last().title, QStringLiteral("System Configuration"));
        EXPECT_EQ(prompter().asked().last().buttons, Prompter::YesNo);
        EXPECT_EQ(prompter().asked().last().icon, Prompter::Exclamation);
        // Each board count keeps 24 stations and 4 groups per board, the base included: for to = 1
        // that is stations 1-48 and groups 1-8.
        const int lastStation = (c.to + 1) * 24;
        const int lastGroup = (c.to + 1) * 4;
        EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM Clid WHERE clid_string = 'Room ' || clid_station "
                                             "AND archnum = clid_station + 100 AND clid_station <= %1")
                                  .arg(lastStation))
                      .toInt(),
                  lastStation);
        // Stations past the kept range are blanked rather than deleted, so there are 96 -
        // lastStation such rows out of 96.
        EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM Clid WHERE clid_string = '' AND archnum = '' "
                                             "AND clid_station > %1")
                                  .arg(lastStation))
                      .toInt(),
                  96 - lastStation);
        // There is one digit per group in group order; for to = 0 the expected value is "3333"
        // followed by twelve "1"s, so groups beyond the boards go back to service 1.
        EXPECT_EQ(value(work, QStringLiteral("SELECT group_concat(Service, '') FROM "
                                             "(SELECT Service FROM ClassService ORDER BY \"Group\")"))
                      .toString(),
                  QString(lastGroup, u'3') + QString(16 - lastGroup, u'1'));
        // Group 12 is cleared from the 08:00 event even when to = 1, because the last kept group
        // is 8.
        for (const QString &table : kFlagTables)
            EXPECT_EQ(setGroups(table), table + u':' + (table == u"Event" ? c.eventGroups : range(1, lastGroup)));
        EXPECT_EQ(value(work, QStringLiteral("SELECT group_concat(StartTime, ' ') FROM "
                                             "(SELECT StartTime FROM Event ORDER BY StartTime)"))
                      .toString(),
                  c.events.join(u' '));
        EXPECT_EQ(value(work, QStringLiteral("SELECT System_Config FROM Config")).toInt(), c.to);
        EXPECT_EQ(state().ExpansionBoards, c.to);
        // TotalEvents follows the events that were deleted.
        EXPECT_EQ(state().TotalEvents, c.events.size());
        EXPECT_TRUE(state().UnsavedChanges);
        EXPECT_TRUE(window.saveOn);
    }
}

TEST_F(BoardChange, AddingBoardsSetsTheirTonePageGroupsWithoutAQuestion)
{
    const struct {
        int from, to;
    } cases[] = {{1, 3}, {0, 1}, {0, 3}, {2, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SetUp();
        // Flags of groups on boards that already exist are turned off, so the test can see that
        // apply turns on only the added boards' groups.
        exec(work, {QStringLiteral("UPDATE Config SET System_Config = %1").arg(c.from),
                    QStringLiteral("UPDATE EmergencyPG SET PageGroup5 = 0, PageGroup9 = 0, PageGroup13 = 0, "
                                   "PageGroup16 = 0"),
                    QStringLiteral("UPDATE TonesPG SET PageGroup6 = 0, PageGroup10 = 0, PageGroup14 = 0")});
        state().ExpansionBoards = c.from;
        prompter().clear();

        BoardConfiguration change(app.context());
        EXPECT_TRUE(change.apply(c.to, false));

        EXPECT_TRUE(prompter().asked().isEmpty());
        // The added boards' groups are set; those of the boards already there stay as they were.
        const int firstAdded = (c.from + 1) * 4 + 1;
        // For 1 -> 3, firstAdded is 9 and lastAdded is 16: emergency gets back 9, 13 and 16 but
        // not 5, and tones gets back 10 and 14 but not 6.
        const int lastAdded = (c.to + 1) * 4;
        QStringList emergency, tones;
        for (int g = 1; g <= 16; ++g) {
            const bool added = g >= firstAdded && g <= lastAdded;
            if (added || !QList<int>{5, 9, 13, 16}.contains(g))
                emergency << QString::number(g);
            if (added || !QList<int>{6, 10, 14}.contains(g))
                tones << QString::number(g);
        }
        EXPECT_EQ(setGroups(QStringLiteral("EmergencyPG")), QStringLiteral("EmergencyPG:") + emergency.join(u','));
        EXPECT_EQ(setGroups(QStringLiteral("TonesPG")), QStringLiteral("TonesPG:") + tones.join(u','));
        // Adding boards blanks no station and deletes no event.
        EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM Clid WHERE clid_string = ''")).toInt(), 0);
        EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM Event")).toInt(), 3);
        EXPECT_EQ(value(work, QStringLiteral("SELECT System_Config FROM Config")).toInt(), c.to);
        EXPECT_TRUE(state().UnsavedChanges);
    }
}

TEST_F(BoardChange, DecliningTheRemovalAndAnUnchangedChoiceWriteNothing)
{
    // Clock board is off, so the declined apply(1, true) can be seen not to turn it on.
    state().ClockBoard = false;
    // A whole-file snapshot proves that neither apply wrote to the file.
    const QByteArray before = bytes(work);

    BoardConfiguration declined(app.context());
    EXPECT_FALSE(declined.apply(1, true)); // no answer scripted: No
    EXPECT_EQ(prompter().texts(), QStringList{kRemoval});
    EXPECT_EQ(state().ExpansionBoards, 3);
    EXPECT_FALSE(state().ClockBoard);

    prompter().clear();
    BoardConfiguration unchanged(app.context());
    // The same count with the clock still off changes nothing, so no question is asked.
    EXPECT_TRUE(unchanged.apply(3, false));
    EXPECT_TRUE(prompter().asked().isEmpty());

    EXPECT_EQ(bytes(work), before);
    EXPECT_FALSE(state().UnsavedChanges);
    EXPECT_FALSE(window.saveOn);
    EXPECT_EQ(state().TotalEvents, 3);
}

TEST_F(BoardChange, TheClockBoardAloneIsWrittenEnablesClocksAndMarksTheConfigurationChanged)
{
    BoardConfiguration add(app.context());
    // Same board count, so only the clock board changes: ClockDef and the window's clocks follow
    // it without a question.
    EXPECT_TRUE(add.apply(3, true));
    EXPECT_EQ(value(work, QStringLiteral("SELECT ClockEnabled FROM ClockDef")).toInt(), 1);
    EXPECT_TRUE(window.clocksEnabled());
    EXPECT_TRUE(state().ClockBoard);
    EXPECT_TRUE(state().UnsavedChanges);
    EXPECT_TRUE(window.saveOn);
    EXPECT_EQ(value(work, QStringLiteral("SELECT System_Config FROM Config")).toInt(), 3);
    EXPECT_TRUE(prompter().asked().isEmpty());

    BoardConfiguration remove(app.context());
    EXPECT_TRUE(remove.apply(3, false));
    EXPECT_EQ(value(work, QStringLiteral("SELECT ClockEnabled FROM ClockDef")).toInt(), 0);
    EXPECT_FALSE(window.clocksEnabled());
}

// What the board rules would clear is listed without changing anything, line
// for line as they clear it: once they have run for a board count, nothing is
// left to list for it.
TEST_F(BoardChange, BeyondBoardsListsWhatTheRulesClearAndNothingOnceTheyRan)
{
    // An event on no page group is listed as deleted whole even at 3 boards.
    exec(work, {QStringLiteral("INSERT INTO Event (Schedule, StartTime) VALUES (3, '11:00')")});
    const QByteArray before = bytes(work);
    // Opened only for reading; the byte comparison below shows that listing wrote nothing.
    Database db(work);
    EXPECT_EQ(modProject::beyondBoards(db, 3),
              QStringList{QStringLiteral("Schedule 3, event 11:00: the whole event (no page group)")});

    const QStringList lines = modProject::beyondBoards(db, 0);
    EXPECT_EQ(bytes(work), before);
    // Stations 25-96, class-of-service groups 5-16, four custom page groups,
    // four events, background music and the two tones.
    ASSERT_EQ(lines.size(), 72 + 12 + 4 + 4 + 3);
    EXPECT_EQ(lines[0], QStringLiteral("Station 25: arch number \"125\", caller ID \"Room 25\""));
    EXPECT_EQ(lines[71], QStringLiteral("Station 96: arch number \"196\", caller ID \"Room 96\""));
    EXPECT_EQ(lines[72], QStringLiteral("Class of service, group 5: 3"));
    EXPECT_EQ(lines.mid(84), (QStringList{QStringLiteral("Custom page group 50: page groups 5-16"),
                                          QStringLiteral("Custom page group 51: page groups 5-16"),
                                          QStringLiteral("Custom page group 52: page groups 5-16"),
                                          QStringLiteral("Custom page group 53: page groups 5-16"),
                                          QStringLiteral("Schedule 1, event 08:00: page groups 12"),
                                          QStringLiteral("Schedule 1, event 09:00: the whole event (page groups 5)"),
                                          QStringLiteral("Schedule 2, event 10:00: the whole event (page groups 9)"),
                                          QStringLiteral("Schedule 3, event 11:00: the whole event (no page group)"),
                                          QStringLiteral("Background music: page groups 5-16"),
                                          QStringLiteral("Emergency tone: page groups 5-16"),
                                          QStringLiteral("Time tone: page groups 5-16")}));

    // Counts go down, so each Validate_Config runs on what the one before left; afterwards nothing
    // is listed for that count.
    for (int boards : {2, 1, 0}) {
        SCOPED_TRACE(boards);
        const qsizetype listed = modProject::beyondBoards(db, boards).size();
        EXPECT_GT(listed, 0);
        modProject::Validate_Config(db, boards, app.context().log);
        EXPECT_EQ(modProject::beyondBoards(db, boards), QStringList{});
    }
    // Singular for 1, plural for 0.
    EXPECT_EQ(modProject::boardsText(1), QStringLiteral("1 expansion board"));
    EXPECT_EQ(modProject::boardsText(0), QStringLiteral("0 expansion boards"));
}
