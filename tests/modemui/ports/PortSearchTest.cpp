/*
 * Tests PortSearch on the fixture's in-memory port. AutoFindComm and AutoFindModem walk the port
 * numbers in order, report progress through a callback, and stop at the first port that answers;
 * CheckDate is the probe that asks one port for a controller's date. Each test builds its
 * PortSearch with search(), which checks whether a device is present against the fixture's
 * existing set. Each progress call is recorded as a Step, so the whole sequence of port, percent
 * and text can be compared at once.
 */
#include "PortFixture.h"

#include "modem/ports/PortSearch.h"

#include <QFile>

namespace {
struct Step {
    int port;
    int percent;
    QString text;
    bool operator==(const Step &) const = default;
};

class PortSearchTest : public PortFixture {
protected:
    // A fresh search each call, on the fixture's comm, log and clock; the model name supplies the
    // found text.
    PortSearch search()
    {
        PortSearch s(comm, app.context().state.variant.ModelName, app.context().log, clock);
        s.setDeviceExists([this](const QString &path) { return exists(path); });
        return s;
    }
    PortSearch::Progress recorder()
    {
        // Appends one Step per progress call, in the order the search reports them.
        return [this](int p, int percent, const QString &text) { steps.append({p, percent, text}); };
    }
    QList<int> percents() const
    {
        QList<int> out;
        for (const Step &s : steps)
            out.append(s.percent);
        return out;
    }

    QList<Step> steps;
};
} // namespace

TEST_F(PortSearchTest, ControllerOnThirdPortStopsTheSearchThere)
{
    existing = {1, 2, 3, 4};
    controllerOn(3);
    // The selected port is set away from the controller, to show the search leaves it alone.
    app.context().state.settings.CommPort = 7;

    const PortSearch::Result r = search().AutoFindComm(recorder());

    EXPECT_EQ(r.port, 3);
    EXPECT_EQ(r.text, QStringLiteral("LN-96 System found on Com3:"));
    // Port 0 opens and closes the sequence, and each port tried adds 6: port 3 gives 3 × 6 = 18 %.
    EXPECT_EQ(steps, (QList<Step>{{0, 0, "0 %"}, {1, 6, "6 %"}, {2, 12, "12 %"}, {3, 18, "18 %"}, {0, 100, "100 %"}}));
    // The search never changes the selected port, and leaves the port closed.
    EXPECT_EQ(app.context().state.settings.CommPort, 7);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.device(), device(3));
    // The controller search opens without handshaking, unlike the modem search, which uses 2.
    EXPECT_EQ(port.lastHandshaking(), 0);
    // The communications log was made anew for the search and is closed.
    EXPECT_FALSE(comm.files().commLogOpen());
    QFile log(app.context().paths.CommLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Valid_DateTime msg_str:  T235959123105"));
}

TEST_F(PortSearchTest, NothingAnsweringRunsThroughAllSixteenPorts)
{
    for (int p = 1; p <= 16; ++p)
        existing.insert(p);
    app.context().state.settings.CommPort = 2;

    const PortSearch::Result r = search().AutoFindComm(recorder());

    EXPECT_EQ(r.port, -1);
    EXPECT_EQ(r.text, QStringLiteral("Can't communcate with system on any port"));
    // Percent runs 0, then 6 × p for p = 1..16, up to 96 at port 16, then 100 at the end.
    QList<int> expected{0};
    for (int p = 1; p <= 16; ++p)
        expected.append(6 * p);
    expected.append(100);
    EXPECT_EQ(percents(), expected);
    EXPECT_EQ(steps.value(16).text, QStringLiteral("96 %"));
    EXPECT_EQ(steps.last().text, QStringLiteral("100 %"));
    // Each of the sixteen existing ports is opened once and none answers.
    EXPECT_EQ(port.openCount(), 16);
    EXPECT_EQ(app.context().state.settings.CommPort, 2);
}

TEST_F(PortSearchTest, MissingDevicesArePassedOverWithoutAProbeButStillCounted)
{
    existing = {5, 9};
    // COM5 is the only existing port before the controller, so its failed open is the single error
    // row checked below.
    port.failNextOpen(QStringLiteral("Permission denied: /fake/COM5")); // there, but not ours to open
    controllerOn(9);

    const PortSearch::Result r = search().AutoFindComm(recorder());

    EXPECT_EQ(r.port, 9);
    // Ports 1 to 9 each add 6 % whether or not the device exists; the search then jumps to 100.
    EXPECT_EQ(percents(), (QList<int>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 100}));
    EXPECT_EQ(port.openCount(), 1); // only the controller's; COM5 failed, the rest were never tried
    const QList<QVariantList> rows = errorRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][4], QStringLiteral("CheckDate"));  // the procedure
    EXPECT_EQ(rows[0][3], QStringLiteral("frmComport")); // the form
}

TEST_F(PortSearchTest, ControllerProbeGivesUpAfterThreeImpossibleDates)
{
    // An impossible date counts as no answer, and the probe asks again, up to three requests.
    const QByteArray bad = "T120000130106"; // month 13
    const QByteArray good = "T235959123105";
    struct Case {
        const char *name;
        QList<QByteArray> replies;
        bool found;
        int requests;
    };
    const Case cases[] = {
        {"valid at once", {good}, true, 1},
        {"valid at the third request", {bad, bad, good}, true, 3},
        {"never valid", {bad}, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        existing = {1};
        dateRequests = 0;
        controllerOn(1, c.replies);
        app.context().state.settings.CommPort = 1;
        // Exit_Comm runs before each case, so each probe starts with the link shut down.
        comm.Exit_Comm();
        EXPECT_EQ(search().CheckDate(), c.found);
        EXPECT_EQ(dateRequests, c.requests);
    }
}

TEST_F(PortSearchTest, ControllerProbeFailsWhenTheRequestIsNotAcknowledged)
{
    // Every write is answered with a NAK.
    port.setResponder([](const QByteArray &) { return QByteArray(1, LinkFrame::kNak); });
    EXPECT_FALSE(search().CheckDate());
    // Five writes of the first request, and the probe gives up before the date request.
    EXPECT_EQ(port.writes().size(), 5); // five attempts, then no second request
}

TEST_F(PortSearchTest, ModemSearchOpensWithHandshakingAndAsksTheModemCheck)
{
    existing = {2, 4, 6};
    QStringList asked;
    // Records which devices the modem check was asked on; it answers yes only on COM4 opened with
    // handshaking 2.
    const auto modemOnFour = [this, &asked] {
        asked << port.device();
        return port.lastHandshaking() == 2 && port.device() == device(4);
    };
    PortSearch::Result r = search().AutoFindModem(modemOnFour, recorder());
    EXPECT_EQ(r.port, 4);
    EXPECT_EQ(r.text, QStringLiteral("Modem found on Com4:"));
    // COM6 is never asked, because the search stops at COM4.
    EXPECT_EQ(asked, (QStringList{device(2), device(4)}));

    existing = {2};
    // An empty progress callback is accepted.
    r = search().AutoFindModem([] { return false; }, {});
    EXPECT_EQ(r.port, -1);
    EXPECT_EQ(r.text, QStringLiteral("Modem not found."));
}

TEST_F(PortSearchTest, StopFlagEndsTheSearchAfterThePortBeingTried)
{
    for (int p = 1; p <= 16; ++p)
        existing.insert(p);
    std::atomic_bool stop{false};
    PortSearch s = search();
    s.setStopFlag(&stop);
    const PortSearch::Result r = s.AutoFindComm([&](int p, int percent, const QString &text) {
        steps.append({p, percent, text});
        // The flag is raised during port 2's report, so port 3 is never tried and the search ends
        // at 100.
        if (p == 2)
            stop = true;
    });
    EXPECT_EQ(r.port, -1);
    EXPECT_EQ(percents(), (QList<int>{0, 6, 12, 100}));
    EXPECT_EQ(port.openCount(), 2);
}
