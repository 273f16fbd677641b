#include "link/transfer/TimeLeft.h"
#include "link/records/RecordTypes.h"
#include "link/transfer/TransferPace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A transfer of total bytes at a pace that changes along the way: each leg
// moves `bytes` in `ms`. The estimate is checked against the time truly left
// at every message once a tenth is done.
struct Leg {
    qint64 bytes;
    qint64 ms;
};
struct PaceCase {
    const char *name;
    std::vector<Leg> legs;
    double tolerance; // share of the time truly left
};

qint64 totalOf(const std::vector<Leg> &legs, qint64 Leg::*field)
{
    qint64 sum = 0;
    for (const Leg &leg : legs)
        sum += leg.*field;
    return sum;
}
} // namespace

TEST(TimeLeft, FollowsTheRecordedPacesWithinTheirTolerance)
{
    // Paces as measured: a straight 9600-baud wire (about 960 bytes a second
    // with each 31-byte message framed), behind a 16 ms adapter (each message
    // held 16 ms more), a controller that takes half a second over its first
    // record, and a wire that slows down by a fifth half-way (retries after NAKs).
    const PaceCase cases[] = {
        {"wire", {{10000, 10417}}, 0.02},
        {"adapter 16 ms", {{10000, 10417 + 322 * 16}}, 0.02},
        {"slow first record", {{31, 532}, {9969, 10385}}, 0.20},
        {"slower second half", {{5000, 5208}, {5000, 6250}}, 0.20},
    };
    for (const PaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 total = totalOf(c.legs, &Leg::bytes);
        const qint64 duration = totalOf(c.legs, &Leg::ms);
        TimeLeft left;
        left.setTotal(total);
        qint64 done = 0, clock = 0;
        int checked = 0;
        for (const Leg &leg : c.legs) {
            // One 31-byte message at a time.
            const qint64 messages = leg.bytes / 31;
            for (qint64 i = 1; i <= messages; ++i) {
                const qint64 bytes = done + leg.bytes * i / messages;
                const qint64 at = clock + leg.ms * i / messages;
                left.update(bytes, at);
                if (bytes < total / 10) {
                    EXPECT_FALSE(left.remainingMs()) << "at " << bytes << " bytes";
                    continue;
                }
                ASSERT_TRUE(left.remainingMs());
                const double truth = double(duration - at);
                // The last half second is within the tolerance's reach of any estimate.
                EXPECT_LE(std::abs(double(*left.remainingMs()) - truth), c.tolerance * truth + 500)
                    << "at " << at << " ms";
                ++checked;
            }
            done += leg.bytes;
            clock += leg.ms;
        }
        EXPECT_GT(checked, 100);
    }
}

TEST(TimeLeft, GivesNothingWithoutATotalOrAPace)
{
    TimeLeft left;
    left.update(500, 1000);
    EXPECT_FALSE(left.seconds()) << "no total";
    left.setTotal(1000);
    left.update(500, 0);
    EXPECT_FALSE(left.seconds()) << "no time has passed";
    left.update(0, 1000);
    EXPECT_FALSE(left.seconds()) << "nothing exchanged";
    left.update(99, 1000);
    EXPECT_FALSE(left.seconds()) << "less than a tenth";
    left.update(100, 1000);
    EXPECT_EQ(left.seconds(), 9);
    // A total withdrawn (a receive's guess proved wrong) withdraws the estimate.
    left.setTotal(0);
    left.update(200, 2000);
    EXPECT_FALSE(left.seconds());
    // Everything exchanged: nothing left, whatever the smoothing held.
    left.setTotal(1000);
    left.update(1000, 5000);
    EXPECT_EQ(left.remainingMs(), 0);
}

TEST(TimeLeft, SaysTheTimeInPlainWords)
{
    const std::pair<int, const char *> texts[] = {
        {0, "About 1 s left"},         {1, "About 1 s left"},          {12, "About 12 s left"},
        {59, "About 59 s left"},       {60, "About 1 min left"},       {64, "About 1 min left"},
        {65, "About 1 min 10 s left"}, {150, "About 2 min 30 s left"}, {599, "About 10 min left"},
        {3600, "About 60 min left"},
    };
    for (const auto &[seconds, text] : texts)
        EXPECT_EQ(TimeLeft::text(seconds), QString::fromLatin1(text)) << seconds;
}

// A receive's total: the guess, corrected by what has come.
TEST(TransferPace, ReceiveTotalIsCorrectedByWhatHasCome)
{
    const QList<const RecordType *> order = RecordTypes::controllerOrder();
    const auto bytes = [](char letter, int count) {
        return qint64(count) * (RecordTypes::find(letter)->format()->receivedLength + TransferPace::kFrameBytes);
    };
    const TransferPace::Counts guess{{'X', 1}, {'W', 7}, {'E', 10}, {'C', 96}, {'A', 1}};
    const qint64 guessed = bytes('X', 1) + bytes('W', 7) + bytes('E', 10) + bytes('C', 96) + bytes('A', 1);
    EXPECT_EQ(TransferPace::expectedBytes(order, guess, {}), guessed);
    // More events than guessed: at least as many as came.
    EXPECT_EQ(TransferPace::expectedBytes(order, guess, {{'X', 1}, {'W', 7}, {'E', 25}}), guessed + bytes('E', 15));
    // The stations have begun: the events are counted, fewer than guessed.
    EXPECT_EQ(TransferPace::expectedBytes(order, guess, {{'X', 1}, {'W', 7}, {'E', 4}, {'C', 1}}),
              guessed - bytes('E', 6));
    // A type the guess did not hold (a controller that sends its groups).
    EXPECT_EQ(TransferPace::expectedBytes(order, guess, {{'X', 1}, {'G', 4}}), guessed + bytes('G', 4));
}
