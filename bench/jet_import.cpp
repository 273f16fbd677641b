// Jet import benchmark: File > Open's import of the rich site's Jet 4 file
// (96 named stations, 120 events, every table filled) into the working copy,
// as the tool and `linnet-cli import` run it: the template copied, the file
// read in a child process through libmdb, the rows written, the copy checked.
// Prints the median, and the reading alone.
//   jet_import [RUNS] [FILE.mdb]
#include "config/JetOpen.h"
#include "core/AppContext.h"
#include "platform/JetReader.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LINNET_JET_FIXTURE);
    QTemporaryDir dir;
    const AppPaths paths(dir.path(), QStringLiteral(LINNET_TEMPLATE_DIR));
    if (!paths.seedFromTemplates())
        return 1;
    ScriptedPrompter prompter;
    FixedRegistry registry(QStringLiteral("6.0"));
    AppContext context(paths, prompter, registry);

    std::vector<double> imports, reads;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = JetOpen(context).ImportJetToWorkingDatabase(file);
        imports.push_back(timer.nsecsElapsed() / 1e6);
        if (!ok) {
            std::fprintf(stderr, "jet_import: %s\n", qPrintable(prompter.texts().join(u'\n')));
            return 1;
        }
        timer.restart();
        const JetReader::Result read = JetReader::read(file);
        reads.push_back(timer.nsecsElapsed() / 1e6);
        if (!read.contents)
            return 1;
    }
    std::printf("Jet import, %s:  median %7.2f ms over %d runs (reading alone %7.2f ms)\n", qPrintable(file),
                median(imports), runs, median(reads));
    return 0;
}
