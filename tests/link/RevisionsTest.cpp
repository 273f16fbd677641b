/*
 * Checks how revision replies become display lines and a controller revision: Revisions::fromReply
 * on bare message bodies, ControllerRevision on the flags of the request, and ModComm::GetRevs
 * against SimCore through LinkFixture's fake port with the simulator's named faults. The flags
 * decide first: no response gives no revision and a NAK limit gives 0.00, whatever the lines hold.
 * A port that cannot open, or a modem being dialled, is covered by its own test.
 */
#include "CaseNames.h"
#include "LinkFixture.h"

#include "SimCore.h"
#include "SimOptions.h"
#include "link/Revisions.h"

namespace {
const QString kTab(QChar(9));

struct ReplyCase {
    const char *body;
    QStringList lines; // the non-empty lines, in display order
    const char *revision;
};
class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, GiveDisplayLinesAndTransferRevision)
{
    const QByteArray body(GetParam().body);
    const Revisions revs = Revisions::fromReply(body.constData(), std::size_t(body.size()));
    EXPECT_EQ(revs.lines(), GetParam().lines);
    EXPECT_EQ(ControllerRevision(SendResult{true}, revs), QString::fromLatin1(GetParam().revision));
}
// In J02051003000010 the 0205 after J shows as Second CPU 2.05, the 1003 as Main CPU 10.03 and the
// 1 as First Option Card Type 1; a 3 there, in the second case, gives no option card line, and in
// the third case 0102 adds a Third CPU line and the last 1 a CLOCK card.
INSTANTIATE_TEST_SUITE_P(
    JBodies, Replies,
    ::testing::Values(
        ReplyCase{"J02051003000010",
                  {"Main CPU: " + kTab + "Rev 10.03", "Second CPU: " + kTab + "Rev 2.05",
                   "First Option Card: " + kTab + "Type 1"},
                  "2.05"},
        ReplyCase{"J02051003000030", {"Main CPU: " + kTab + "Rev 10.03", "Second CPU: " + kTab + "Rev 2.05"}, "2.05"},
        ReplyCase{"J12340200010221",
                  {"Main CPU: " + kTab + "Rev 2.00", "Second CPU: " + kTab + "Rev 12.34",
                   "Third CPU: " + kTab + "Rev 1.02", "First Option Card: " + kTab + "Type 2",
                   "Second Option Card: " + kTab + "Type CLOCK"},
                  "12.34"},
        // Any valid message is read as the reply; positions it lacks read as empty.
        ReplyCase{"X1",
                  {"Main CPU: " + kTab + "Rev .", "Second CPU: " + kTab + "Rev 1.", "Third CPU: " + kTab + "Rev ."},
                  "ev 1."}),
    [](const auto &info) { return caseName(info.param.body); });
} // namespace

// noResponse gives no revision and nakLimit gives 0.00 whatever the lines say; with neither, the
// pre-release lines give 2.00.
TEST(ControllerRevision, FollowsTheFlagsOfTheRevisionRequest)
{
    SendResult request;
    request.noResponse = true;
    EXPECT_EQ(ControllerRevision(request, Revisions::notCommunicating()), std::nullopt);
    request.noResponse = false;
    request.nakLimit = true;
    EXPECT_EQ(ControllerRevision(request, Revisions::preRelease()), QStringLiteral("0.00"));
    request.nakLimit = false;
    EXPECT_EQ(ControllerRevision(request, Revisions::preRelease()), QStringLiteral("2.00"));
}

// The model name leads the text; lines break with CR LF, and the question ends with a space and CR
// LF.
TEST(SendWarning, NamesTheModel)
{
    EXPECT_EQ(
        SendWarningText(QStringLiteral("Linnet")),
        QStringLiteral("Linnet System may not support all programmed features.\r\n\r\nUpgrade the Linnet "
                       "System Software to prevent receiving\r\nthis message in the future.\r\n\r\nContinue? \r\n"));
}

// The revision exchange against the simulator's protocol core, bridged through the fake port.
namespace {
struct ExchangeCase {
    const char *name;
    QStringList faults;
    QStringList lines;
    std::optional<QString> revision;
};
class Exchange : public LinkFixture, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(Exchange, FillsTheLinesFromWhatTheControllerDid)
{
    // The Second CPU minor is set to 5 and the Main CPU to 10.03, which the expected lines show as
    // Rev 2.05 and Rev 10.03.
    SimCore sim;
    SimCore::Revision rev;
    rev.secondMinor = 5;
    rev.mainMajor = 10;
    rev.mainMinor = 3;
    rev.optionCard = '1';
    sim.setRevision(rev);
    for (const QString &f : GetParam().faults)
        ASSERT_TRUE(SimOptions::applyFault(f, sim.faults(), nullptr)) << f.toStdString();
    // Each write reaches the simulator at once and all it has queued comes back, TimePoint::max
    // taking in even delayed bytes, so the exchange runs without real waiting.
    port.setResponder([&](const QByteArray &w) {
        sim.receive(w.constData(), std::size_t(w.size()), SimCore::TimePoint{});
        return sim.takeDue(SimCore::TimePoint::max());
    });
    comm.GetRevs();
    EXPECT_EQ(comm.revisions().lines(), GetParam().lines);
    EXPECT_EQ(comm.controllerRevision(), GetParam().revision);
    EXPECT_TRUE(port.isOpen()); // the port stays open
}

// The lines when no reply ever arrives: every CPU Unknown, then the status line.
const QStringList kUnknown{"Main CPU: " + kTab + "Unknown", "Second CPU: " + kTab + "Unknown",
                           "Third CPU: " + kTab + "Unknown", "** Not Communicating **"};
// The lines when the request was answered but no valid reply was read.
const QStringList kPre{"Main CPU: " + kTab + "Pre 2.00", "Second CPU: " + kTab + "Pre 2.00"};

// nak-h=4 stays under the NAK limit, so the fifth try succeeds; nak-h=5 reaches it and gives 0.00.
// A reply that never passes its checksum, or an unknown message before it, leaves the pre-release
// lines with 2.00.
INSTANTIATE_TEST_SUITE_P(
    Controllers, Exchange,
    ::testing::Values(ExchangeCase{"Answers",
                                   {},
                                   {"Main CPU: " + kTab + "Rev 10.03", "Second CPU: " + kTab + "Rev 2.05",
                                    "First Option Card: " + kTab + "Type 1"},
                                   QStringLiteral("2.05")},
                      ExchangeCase{"Silent", {"silent"}, kUnknown, std::nullopt},
                      ExchangeCase{"BlankAcks", {"blank-ack"}, kUnknown, std::nullopt},
                      ExchangeCase{"FiveNaksToH", {"nak-h=5"}, kPre, QStringLiteral("0.00")},
                      ExchangeCase{"NaksThenAck",
                                   {"nak-h=4"},
                                   {"Main CPU: " + kTab + "Rev 10.03", "Second CPU: " + kTab + "Rev 2.05",
                                    "First Option Card: " + kTab + "Type 1"},
                                   QStringLiteral("2.05")},
                      ExchangeCase{"ReplyNeverValid", {"bad-checksum"}, kPre, QStringLiteral("2.00")},
                      ExchangeCase{"UnknownTypeBeforeReply", {"unknown-type"}, kPre, QStringLiteral("2.00")}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace

TEST_F(LinkFixture, RevisionsOfAPortThatCannotOpenSayNotCommunicating)
{
    // The fake port fails its next open; GetRevs then reports the Not Communicating revisions and
    // no controller revision.
    port.failNextOpen(QStringLiteral("missing"));
    comm.GetRevs();
    EXPECT_EQ(comm.revisions(), Revisions::notCommunicating());
    EXPECT_EQ(comm.controllerRevision(), std::nullopt);
}

TEST_F(LinkFixture, RevisionsAreKeptWhileAModemIsDialled)
{
    const Revisions before = comm.revisions();
    // GetRevs(true) neither opens the port nor changes the lines already held.
    comm.GetRevs(true);
    EXPECT_EQ(port.openCount(), 0);
    EXPECT_EQ(comm.revisions(), before);
}
