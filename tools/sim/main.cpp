// linnet-sim: a controller on a pseudo-terminal (or a serial device) for tests,
// benchmarks and demonstrations without hardware.
#include "AdapterHold.h"
#include "PseudoTerminal.h"
#include "SimCore.h"
#include "SimDateTime.h"
#include "SimModem.h"
#include "SimOptions.h"
#include "SimProgramming.h"
#include "SimRunner.h"
#include "SimTelnet.h"
#include "core/AppPaths.h"
#include "core/Variant.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {
// Set from the SIGINT and SIGTERM handler with an atomic store; every run and accept loop polls
// it.
std::atomic<bool> g_stop{false};
void onSignal(int)
{
    g_stop.store(true);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SimOptions options;
    QString error;
    QStringList args = app.arguments().mid(1);
    // Help and version are checked before any parsing, so they work even alongside otherwise
    // invalid arguments.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        std::fputs("Programming: --load FILE starts from a configuration file, --save FILE writes it after each\n"
                   "complete send; --fault newer-type adds a message of an unknown type to the answer to R.\n",
                   stdout);
        return 0;
    }
    if (args.contains(QLatin1String("--version"))) {
        std::fputs(qPrintable(Variant::versionText(QStringLiteral("linnet-sim"))), stdout);
        return 0;
    }
    // The programming the controller holds: --load FILE, --save FILE, and the
    // newer-type fault that adds an unknown message to its answer to R.
    QString loadFile, saveFile;
    bool newerType = false;
    // These programming options are taken out of the list so that SimOptions::parse sees only the
    // rest; other --fault values stay in place, so "--fault newer-type --fault silent" leaves
    // "--fault silent".
    for (qsizetype i = 0; i < args.size();) {
        if ((args[i] == QLatin1String("--load") || args[i] == QLatin1String("--save")) && i + 1 < args.size()) {
            (args[i] == QLatin1String("--load") ? loadFile : saveFile) = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == QLatin1String("--fault") && i + 1 < args.size() &&
                   args[i + 1] == QLatin1String("newer-type")) {
            newerType = true;
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    // Exit status 2 means bad arguments; 1 means a failure while setting up.
    if (!SimOptions::parse(args, options, &error)) {
        std::fprintf(stderr, "linnet-sim: %s\n%s", qPrintable(error), qPrintable(SimOptions::usage()));
        return 2;
    }

    // The controller starts from the DEFAULT template, which --load replaces when given.
    SimProgramming programming(AppPaths::defaultTemplatesDir() + QStringLiteral("/DEFAULT"));
    if (!loadFile.isEmpty() && !programming.load(loadFile, &error)) {
        std::fprintf(stderr, "linnet-sim: %s\n", qPrintable(error));
        return 1;
    }
    programming.setSaveFile(saveFile);
    programming.setNewerType(newerType);

    SimCore core;
    // Programming handlers are registered on core first; the clock is attached to the same core
    // below.
    programming.attach(core);
    core.setRevision(options.revision);
    core.setFaults(options.faults);
    core.setPace(options.pace);
    SimDateTime clock;
    // The noDaylight and lostClock faults go to the clock rather than to the core.
    clock.setDaylightSupported(!options.faults.noDaylight);
    clock.setClockLost(options.faults.lostClock);
    clock.attach(core);

    std::unique_ptr<PseudoTerminal> pty;
    int fd = -1;
    quint16 listenPort = 0;
    // One transport is chosen: a TCP listener, a new pseudo-terminal when no device is named, or
    // the named serial device; each prints one line on stdout saying where to connect.
    if (!options.listen.isEmpty()) {
        fd = SimRunner::listenOn(options.listen, &listenPort, &error);
        if (fd < 0) {
            std::fprintf(stderr, "linnet-sim: %s\n", qPrintable(error));
            return 1;
        }
        // Prints the host part of --listen with the port actually bound, so port 0 reports the
        // port the kernel chose.
        std::printf("LISTEN %s:%u\n", qPrintable(options.listen.left(options.listen.lastIndexOf(u':'))),
                    unsigned(listenPort));
    } else if (options.device.isEmpty()) {
        pty = std::make_unique<PseudoTerminal>();
        if (!pty->isValid()) {
            std::fprintf(stderr, "linnet-sim: %s\n", qPrintable(pty->error()));
            return 1;
        }
        fd = pty->masterFd();
        std::printf("PTY %s\n", qPrintable(pty->slavePath()));
    } else {
        fd = SimRunner::openDevice(options.device, &error);
        if (fd < 0) {
            std::fprintf(stderr, "linnet-sim: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("DEVICE %s\n", qPrintable(options.device));
    }
    // Flushed so that a process reading stdout through a pipe gets the line before the simulator
    // starts waiting.
    std::fflush(stdout);

    // The handlers are installed only after setup, so a signal before this point ends the process
    // outright.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // With --modem the tool reaches the controller through a modem it dials.
    std::unique_ptr<SimModem> modem;
    if (options.modem)
        modem = std::make_unique<SimModem>(core, options.connectDelay, options.modemAnswers);
    // Devices stack from the outside in: adapter latency, then the modem, then the core; the
    // runner talks only to the outermost layer.
    SimDevice &controller = modem ? static_cast<SimDevice &>(*modem) : core;
    // An adapter in front holds what the controller (or its modem) sends.
    std::unique_ptr<AdapterHold> adapter;
    if (options.replyLatency.count() > 0)
        adapter = std::make_unique<AdapterHold>(controller, options.replyLatency);
    SimDevice &device = adapter ? static_cast<SimDevice &>(*adapter) : controller;
    if (options.listen.isEmpty()) {
        const int status = SimRunner(device, fd).run(g_stop, options.verbose);
        // Only a descriptor opened here is closed; the pseudo-terminal's master is not closed
        // here.
        if (!pty)
            ::close(fd);
        return status;
    }
    // A serial server serves one client at a time, each from a fresh Telnet
    // state; the controller behind it keeps its programming.
    int status = 0;
    // Loops until acceptClient returns -1, which happens only once stop is set.
    for (int client; status == 0 && (client = SimRunner::acceptClient(fd, g_stop)) >= 0;) {
        std::unique_ptr<SimTelnet> telnet;
        // A fresh SimTelnet for each connection, so no negotiation or line state carries over from
        // one client to the next.
        if (options.rfc2217)
            telnet = std::make_unique<SimTelnet>(device);
        status = SimRunner(telnet ? static_cast<SimDevice &>(*telnet) : device, client).run(g_stop, options.verbose);
        if (telnet && options.verbose)
            std::fprintf(stderr, "line set to %s\n", qPrintable(telnet->lineSettings()));
        ::close(client);
        // Even a failed run is reset, so only stop ends the server.
        status = 0; // a client that went away ends its connection, not the server
    }
    ::close(fd);
    return status;
}
