// The simulator's modem: command mode, dialling, data mode and the escape back.
#include "SimModem.h"
#include "SimCore.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class SimModemTest : public ::testing::Test {
protected:
    // Sends text and returns what is due after the given time.
    QByteArray say(const QByteArray &text, std::chrono::milliseconds wait = 0ms)
    {
        modem.receive(text.constData(), std::size_t(text.size()), now);
        now += wait;
        return modem.takeDue(now);
    }

    SimCore core;
    SimModem modem{
        core,
        500ms,
        {{QStringLiteral("200"), QStringLiteral("BUSY")}, {QStringLiteral("300"), QStringLiteral("SILENT")}}};
    SimCore::TimePoint now = SimCore::Clock::now();
};
} // namespace

TEST_F(SimModemTest, DialsConnectsPassesDataAndEscapesBackToCommandMode)
{
    EXPECT_EQ(say("AT&F\r"), QByteArray("\r\nOK\r\n"));
    EXPECT_EQ(say("ATDT100\r"), QByteArray()); // not before the connect delay
    EXPECT_EQ(modem.nextDue(), now + 500ms);
    EXPECT_EQ(say("", 500ms), QByteArray("\r\nCONNECT 9600\r\n"));
    ASSERT_TRUE(modem.online());

    // On line, AT is data for the controller, which refuses the frame.
    EXPECT_EQ(say("AT\r"), QByteArray(1, SimCore::kNak));
    EXPECT_EQ(core.naksSent(), 1);
    // "+" inside data stays data; "+++" alone escapes.
    say("+++H\r");
    EXPECT_TRUE(modem.online());
    EXPECT_EQ(say("+++"), QByteArray("\r\nOK\r\n"));
    EXPECT_FALSE(modem.online());
    EXPECT_EQ(say("ATO\r"), QByteArray("\r\nCONNECT 9600\r\n"));
    say("+++");
    EXPECT_EQ(say("ATH\r"), QByteArray("\r\nOK\r\n"));
    // Hung up: nothing to go back on line to.
    EXPECT_EQ(say("ATO\r"), QByteArray("\r\nOK\r\n"));
    EXPECT_FALSE(modem.online());
}

TEST_F(SimModemTest, ConfiguredNumbersGetTheirResult)
{
    EXPECT_EQ(say("ATDT200\r", 500ms), QByteArray("\r\nBUSY\r\n"));
    EXPECT_FALSE(modem.online());
    EXPECT_EQ(say("ATDT300\r", 5000ms), QByteArray());
    EXPECT_FALSE(modem.online());
    EXPECT_EQ(say("ATX1D\r", 500ms), QByteArray("\r\nCONNECT 9600\r\n"));
    EXPECT_TRUE(modem.online());

    for (const char *valid : {"BUSY", "NO DIAL TONE", "NO CARRIER", "CONNECT 2400", "CARRIER 9600", "SILENT"})
        EXPECT_TRUE(SimModem::validAnswer(QString::fromLatin1(valid))) << valid;
    for (const char *invalid : {"", "CONNECT", "OK", "busy"})
        EXPECT_FALSE(SimModem::validAnswer(QString::fromLatin1(invalid))) << invalid;
}
