// The libFuzzer entry of every fuzz target. The target's CMake definition names
// its input function (LINNET_FUZZ_INPUT) and header (LINNET_FUZZ_HEADER); the
// function returns "" for a sound outcome, else the finding, which aborts.
#include LINNET_FUZZ_HEADER

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

// No allocation stacks. A finding's own stack says where it is; recording even
// four frames of every one of Qt's allocations took a third of each run (the
// sanitizer's stack depot). Run a crash input again with
// ASAN_OPTIONS=malloc_context_size=30 to see where its block was allocated
// and freed.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "linnet_fuzzer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (const QString finding = LINNET_FUZZ_INPUT(data, size); !finding.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(finding));
        std::abort();
    }
    return 0;
}
