// linnet-cli through a serial device server (ser2net, raw TCP and RFC 2217) in
// front of the strict controller's pseudo-terminal: the framing, the
// handshake and every record over the network port are held to the same
// rules as on a local port.
#include "StrictSupport.h"

#include "NetworkServers.h"

using namespace Qt::StringLiterals;

namespace {
struct Server {
    const char *name;
    bool rfc2217;
    friend void PrintTo(const Server &s, std::ostream *os) { *os << s.name; }
};
const Server kServers[] = {{"RawTcp", false}, {"Rfc2217", true}};

CliRun cliThrough(const TempAppFolder &app, const Ser2net &server, const QStringList &args)
{
    return runCli(QStringList{u"--app-dir"_s, app.file(u"cli"_s), u"--device"_s, server.device()} + args);
}
} // namespace

class StrictNetwork : public ::testing::TestWithParam<Server> {
protected:
    TempAppFolder app;
    QString site = makeSite(app);
};

TEST_P(StrictNetwork, SendReceiveAndDateTimeThroughASerialServer)
{
    StrictPeer peer(withoutPause(holding(site)));
    Ser2net server(peer.device(), GetParam().rfc2217);
    if (!server.installed())
        GTEST_SKIP() << "ser2net is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(server.isRunning()) << server.output().toStdString();

    const CliRun send = cliThrough(app, server, {u"send"_s, u"--yes"_s, site});
    EXPECT_EQ(send.status, 0) << send.err.toStdString();
    const QString out = app.file(u"received.mdb"_s);
    const CliRun receive = cliThrough(app, server, {u"receive"_s, out});
    EXPECT_EQ(receive.status, 0) << receive.err.toStdString();
    const CliRun clock = cliThrough(app, server, {u"datetime"_s});
    EXPECT_EQ(clock.status, 0) << clock.err.toStdString();
    peer.stop();
    EXPECT_EQ(peer.controller().sendsCompleted, 1);
    EXPECT_EQ(peer.controller().receivesCompleted, 1);
    EXPECT_TRUE(sameProgramming(out, site));
    EXPECT_CLEAN(peer);
}

INSTANTIATE_TEST_SUITE_P(Servers, StrictNetwork, ::testing::ValuesIn(kServers),
                         [](const auto &info) { return std::string(info.param.name); });
