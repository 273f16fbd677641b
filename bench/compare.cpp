// Compares two largest configurations (three boards, 256 events, every
// station described) as the controller would hold them: the bodies of both
// sends built from their databases, decoded and compared. Prints each run's
// time and the median (target: under 50 ms).
//   compare_bench [RUNS]
#include "LargestConfiguration.h"
#include "compare/ProgrammingCompare.h"
#include "core/AppPaths.h"
#include "core/ErrorLog.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
bool largest(const AppPaths &paths, const QString &file)
{
    return QFile::copy(paths.DefaultDbPath(), file) &&
           QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner) && makeLargest(file);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    QTemporaryDir dir;
    const AppPaths paths(dir.path(), QStringLiteral(LINNET_TEMPLATE_DIR));
    const QString first = dir.filePath(QStringLiteral("first.mdb"));
    const QString second = dir.filePath(QStringLiteral("second.mdb"));
    if (!paths.seedFromTemplates() || !largest(paths, first) || !largest(paths, second)) {
        std::fprintf(stderr, "compare_bench: cannot make the configurations\n");
        return 1;
    }
    {
        // A few differences, so that the lines are built too.
        Database db(second);
        db.exec(QStringLiteral("UPDATE Clid SET clid_string = 'Changed' WHERE clid_station > 90"));
        db.exec(QStringLiteral("UPDATE Event SET Tone = 1 WHERE Schedule = 6"));
    }
    ErrorLog log(paths.ErrorsDbPath());

    std::vector<double> ms;
    int lines = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const ProgrammingCompare::Result result = ProgrammingCompare::databases(first, second, log);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!result.read) {
            std::fprintf(stderr, "compare_bench: %s\n", qPrintable(result.problems.join(u"; ")));
            return 1;
        }
        lines = int(result.differences.size());
        ms.push_back(elapsed);
        std::printf("run %d: %.2f ms, %d difference lines\n", run + 1, elapsed, lines);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("median of %d runs: %.2f ms (target: under 50 ms)\n", runs, ms[ms.size() / 2]);
    return 0;
}
