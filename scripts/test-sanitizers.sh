#!/bin/sh
# Builds the layers below the windows and their test programs with the address
# and undefined-behaviour sanitizers, and runs those tests. Any report fails the
# run: a sanitizer stops the program at its first finding, and LeakSanitizer
# looks for leaks when each test program ends.
#
#   ./scripts/test-sanitizers.sh              (build folder: build-sanitize)
#   SANITIZE_BUILD_DIR=/tmp/asan ./scripts/test-sanitizers.sh
#
# The dependencies are those of scripts/test.sh (install them first).
set -e
cd "$(dirname "$0")/.."
SOURCE_DIR=$(pwd)
BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLINNET_SANITIZE=ON "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target below_windows_tests
cd "$BUILD_DIR"
# abort_on_error gives a core-less abort (a failed test, never a hang);
# detect_stack_use_after_return finds a pointer kept to a finished frame.
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
LSAN_OPTIONS=suppressions=$SOURCE_DIR/tests/sanitizers/lsan.supp:print_suppressions=0
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
QT_QPA_PLATFORM=offscreen ctest -L below-windows --output-on-failure -j"$(nproc)" --timeout 900
