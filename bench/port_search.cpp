// How long a search over the sixteen port numbers takes when no controller
// answers and none, one or two of the devices exist (pseudo-terminals nobody
// answers on; the other numbers name paths that do not exist). Prints the
// median of several runs for each case: port_search_bench [RUNS]
#include "PseudoTerminal.h"

#include "core/AppContext.h"
#include "link/ModComm.h"
#include "modem/ports/PortSearch.h"
#include "platform/ScriptedPrompter.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/QtSerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Any argument that is not a positive number yields 1 run; for example "abc" gives 0 from
    // atoi, which max raises to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const AppPaths paths(dir.path());
    ScriptedPrompter prompter;
    FixedRegistry registry(QStringLiteral("6.0"));
    // The context supplies the state, log, paths and clock that ModComm and PortSearch share.
    AppContext ctx(paths, prompter, registry);

    for (const int devices : {0, 1, 2}) {
        std::vector<std::unique_ptr<PseudoTerminal>> terminals;
        PortMap ports;
        // Every port number is first pointed at a path in the temporary folder that is never
        // created, so opening it fails.
        for (int p = PortMap::kFirstPort; p <= PortMap::kLastPort; ++p)
            ports.setDevice(p, dir.filePath(QStringLiteral("absent") + QString::number(p)));
        // Only two entries, which is enough because devices never exceeds 2.
        const int used[] = {3, 7};
        for (int i = 0; i < devices; ++i) {
            // The terminals are kept alive in the vector until the end of this case, so their
            // slave paths stay open to the search.
            terminals.push_back(std::make_unique<PseudoTerminal>());
            if (!terminals.back()->isValid()) {
                std::fprintf(stderr, "no pseudo-terminal: %s\n", qPrintable(terminals.back()->error()));
                return 1;
            }
            ports.setDevice(used[i], terminals.back()->slavePath());
        }
        QtSerialPort port;
        ModComm comm(port, ports, LinkSettings::of(ctx.state), ctx.log, ctx.paths, ctx.clock);
        std::vector<qint64> times;
        for (int r = 0; r < runs; ++r) {
            // A fresh search for each run, over the same ModComm and port map.
            PortSearch search(comm, ctx.state.variant.ModelName, ctx.log, ctx.clock);
            QElapsedTimer t;
            t.start();
            const PortSearch::Result result = search.AutoFindComm({});
            times.push_back(t.elapsed());
            // Nothing answers on the pseudo-terminals, so a found port is reported but the run is
            // still timed.
            if (result.port != -1)
                std::fprintf(stderr, "unexpected: found port %d\n", result.port);
        }
        // Sorted so the middle element is the median: with 5 runs, index 2.
        std::sort(times.begin(), times.end());
        std::printf("16-port search, %d device(s) present, no controller: median %lld ms over %d runs "
                    "(min %lld, max %lld)\n",
                    devices, static_cast<long long>(times[times.size() / 2]), runs,
                    static_cast<long long>(times.front()), static_cast<long long>(times.back()));
    }
    return 0;
}
