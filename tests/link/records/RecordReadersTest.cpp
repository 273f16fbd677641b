/*
 * Feeds hand-built message bodies to each RecordReaders method and checks, with plain SQL on the
 * working copy, the rows written, the Received state and the fake link's log. Bodies that can't be
 * applied should change nothing, add one log line each and set the link's exceptions flag.
 */
#include "link/records/RecordReaders.h"

#include "RecordsFixture.h"
#include "link/records/ReceiveTables.h"

class Readers : public RecordsFixture {
protected:
    // Members are built before this body, so tables exists to be opened; zero boards limits stored
    // page groups to the first four.
    Readers()
    {
        EXPECT_TRUE(tables.Open_Tables(path));
        state.ExpansionBoards = 0;
    }
    QVariantList row(const QString &table, const QString &where = QStringLiteral("1"))
    {
        const auto result = rows(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
        return result.value(0);
    }
    static QVariantList ints(const char *bits)
    {
        QVariantList values;
        for (const char *b = bits; *b; ++b)
            values << (*b - '0');
        return values;
    }

    // What the readers keep of the configuration (the fixture's application
    // state is not theirs to write).
    RecordReaders::Received state;
    ReceiveTables tables{log};
    // Declared after state and tables so both exist when the readers take references to them.
    RecordReaders read{tables, state, link, log};
};

TEST_F(Readers, WeekdaysSetTheDayOfTheNamedScheduleOnly)
{
    // W is a day digit then a schedule digit: W25 sets Monday, the second day, of schedule 5.
    read.ReadSched(s("W25"));
    read.ReadSched(s("W30")); // no schedule 0: nothing written, nothing logged
    EXPECT_EQ(row(s("SchedDays"), s("Schedule = 5")), QVariantList{5} + ints("0100000"));
    // Exactly one row has any day set, so W30 wrote nothing.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM SchedDays WHERE Sunday + Monday + Tuesday + Wednesday + Thursday + "
                     "Friday + Saturday > 0"))[0][0]
                  .toInt(),
              1);
    EXPECT_TRUE(link.log.isEmpty());

    read.ReadSched(s("W92"));
    read.ReadSched(s("W2x"));
    EXPECT_EQ(link.log, (QStringList{s("ERROR 9 RECEIVING Schedules:  W92"), s("ERROR 13 RECEIVING Schedules:  W2x")}));
    EXPECT_TRUE(link.exceptions);
}

TEST_F(Readers, EventsKeepAllSixteenPageGroupsButTonesOnlyTheConfiguredOnes)
{
    state.ExpansionBoards = 1;
    // Schedule 3, time 07:45, tone 2, two-digit duration 05, then sixteen page-group characters.
    read.ReadEvent(s("E307:45205") + QString(16, u'1'));
    read.ReadCT(s("K") + QString(16, u'1'));
    EXPECT_EQ(row(s("Event")), (QVariantList{3, s("07:45"), 2, 5} + ints("1111111111111111")));
    // The board count decides how many groups are kept: zero boards keep four, one keeps eight,
    // three keep all sixteen.
    EXPECT_EQ(row(s("TonesPG")), ints("1111111100000000"));
}

TEST_F(Readers, ConfigurationBeforeThePageGroupsWidensThem)
{
    const QString emergency = s("N") + QString(16, u'1');
    read.ReadEmer(emergency); // before any X: groups 1-4 only
    EXPECT_EQ(row(s("EmergencyPG")), ints("1111000000000000"));
    read.ReadConfig(s("X3"));
    read.ReadEmer(emergency);
    EXPECT_EQ(state.ExpansionBoards, 3);
    EXPECT_EQ(row(s("Config")), QVariantList{3});
    EXPECT_EQ(row(s("EmergencyPG")), ints("1111111111111111"));

    // An out-of-range count is logged and the earlier 3 stays.
    read.ReadConfig(s("X7"));
    EXPECT_EQ(state.ExpansionBoards, 3);
    EXPECT_EQ(link.log, QStringList{s("ERROR 5 RECEIVING CONFIG: X7")});
}

TEST_F(Readers, ClockMessageSetsTheBoardFlag)
{
    state.ClockBoard = true;
    exec(s("UPDATE ClockDef SET ClockEnabled = 1"));
    // Reopened after the direct UPDATE so the readers start from the row with the clock enabled.
    tables.Open_Tables(path);
    // The final 0 lands in the first ClockDef column and clears ClockBoard.
    read.REadClock(s("I1307120"));
    EXPECT_EQ(row(s("ClockDef")), (QVariantList{0, 7, 12, 1, 3}));
    EXPECT_FALSE(state.ClockBoard);

    read.REadClock(s("I13x7121"));
    EXPECT_EQ(link.log, QStringList{s("ERROR Type mismatch Reading MESSAGE (SendClock): I13x7121")});
    EXPECT_FALSE(state.ClockBoard);
}

TEST_F(Readers, StationsAndCustomGroupsWithoutAMatchingRowAreReported)
{
    const QString station = s("C07123 ") + s("Front desk     ");
    read.ReadClid(station);
    EXPECT_EQ(row(s("Clid"), s("clid_station = 7")), (QVariantList{7, s("123 "), s("Front desk     ")}));
    // Station 97 has no row, so it is logged, and the count below shows no number was written.
    read.ReadClid(s("C97123 ") + QString(15, u' '));
    read.ReadGroup(s("G2") + s("1000000000000001"));
    read.ReadGroup(s("G9") + QString(16, u'1'));
    EXPECT_EQ(row(s("PageGroup"), s("DialCode = 2")), QVariantList{2} + ints("1000000000000001"));
    EXPECT_EQ(link.log, (QStringList{s("ERROR CLID STATION DOES NOT MATCH: C97123 ") + QString(15, u' '),
                                     s("CustomPageGroup - Dialing Code does not match:  G9") + QString(16, u'1')}));
    EXPECT_TRUE(link.exceptions);
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM Clid WHERE archnum <> '    '"))[0][0].toInt(), 1);
}

TEST_F(Readers, OptionsWithAnUnknownRingPatternKeepThePatternAndSaveTheRest)
{
    exec(s("UPDATE DipSwitch SET RingPattern = 2"));
    tables.Open_Tables(path);
    // Every character after D is stored inverted: options 0111111111110 become 1000000000001, ring
    // field 00 becomes pattern 11, and the final 0 becomes 1.
    const QString body = s("D0111111111110") + s("00") + s("0");
    read.ReadDip(body);
    // Pattern 11 doesn't exist, so RingPattern keeps 2 while the rest is saved.
    EXPECT_EQ(row(s("DipSwitch")), ints("1000000000001") + QVariantList({2, 1}));
    EXPECT_EQ(link.log, QStringList{s("Ring pattern 11 do not exist: ") + body});

    read.ReadDip(s("D") + QString(13, u'1') + s("10") + s("1"));
    EXPECT_EQ(row(s("DipSwitch")), ints("0000000000000") + QVariantList({1, 0}));
}

TEST_F(Readers, AudioAndClassOfService)
{
    read.ReadBGM(s("M0") + QString(15, u'1'));
    EXPECT_EQ(row(s("Bgm")), ints("1000000000000000"));
    read.ReadClassService(s("P0120120120120120"));
    QVariantList services;
    for (const QVariantList &r : rows(s("SELECT Service FROM ClassService ORDER BY rowid")))
        services << r[0];
    EXPECT_EQ(services, ints("0120120120120120"));
}
