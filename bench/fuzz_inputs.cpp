// How many inputs a second the two database fuzz targets' input functions
// check, without the fuzzer's instrumentation: every file of the committed
// corpora run ROUNDS times. Prints each round's rate and the median per target.
// (The fuzzer's own figure, with coverage and the sanitizers, is what
// libFuzzer prints as exec/s; this one shows where the time goes.)
//   fuzz_inputs_bench [ROUNDS]
#include "ConfigFuzzInput.h"
#include "ReceiveFuzzInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
QList<QByteArray> corpus(const QString &folder)
{
    QList<QByteArray> inputs;
    const QDir dir(QStringLiteral(LINNET_FUZZ_DIR "/") + folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            inputs << f.readAll();
    }
    return inputs;
}

template <typename Input> double medianRate(const char *name, const QList<QByteArray> &inputs, int rounds, Input input)
{
    std::vector<double> rates;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &bytes : inputs)
            input(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
        const double rate = inputs.size() / (timer.nsecsElapsed() / 1e9);
        rates.push_back(rate);
        std::printf("%s round %d: %.0f inputs/s\n", name, round + 1, rate);
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QList<QByteArray> receive = corpus(QStringLiteral("corpus-receive"));
    const QList<QByteArray> config = corpus(QStringLiteral("corpus-config"));
    if (receive.isEmpty() || config.isEmpty()) {
        std::fprintf(stderr, "fuzz_inputs_bench: no corpus under %s\n", LINNET_FUZZ_DIR);
        return 1;
    }
    const double r = medianRate("receive", receive, rounds, fuzzReceiveInput);
    const double c = medianRate("config", config, rounds, fuzzConfigInput);
    std::printf("median: receive %.0f inputs/s (%lld inputs), config %.0f inputs/s (%lld inputs)\n", r,
                static_cast<long long>(receive.size()), c, static_cast<long long>(config.size()));
    return 0;
}
