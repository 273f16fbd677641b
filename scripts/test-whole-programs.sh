#!/bin/sh
# Runs every test program of a build once as one whole process, as a developer
# runs it from the shell. ctest starts each test in a process of its own, which
# hides faults that only appear when tests share a process: a timer or a window
# left behind by one test that fires in the next, a fixture that ends the event
# loop for every later test, an object one test leaves registered.
#
#   ./scripts/test-whole-programs.sh            (build folder: build)
#   BUILD_DIR=build-debug ./scripts/test-whole-programs.sh
#
# Each program runs in an empty folder of its own, two at a time per core; the
# output of a program that fails is shown whole.
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=$(cd "${BUILD_DIR:-build}" && pwd)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export QT_QPA_PLATFORM=offscreen
ls "$BUILD_DIR"/bin/*_tests >"$logs/programs"
echo "Running $(wc -l <"$logs/programs") test programs whole"
# Each line of "results" is "program status seconds".
xargs -P "$(nproc)" -I{} sh -c '
  name=$(basename "$1"); dir="$2/$name.d"; mkdir -p "$dir"; start=$(date +%s)
  if (cd "$dir" && timeout 1800 "$1" --gtest_brief=1 >"$2/$name.log" 2>&1); then status=passed; else status=FAILED; fi
  echo "$name $status $(( $(date +%s) - start ))" >>"$2/results"
' sh {} "$logs" <"$logs/programs"
sort "$logs/results"
failed=$(awk '$2 == "FAILED" { print $1 }' "$logs/results")
for name in $failed; do
  echo "===== $name (run whole) =====" >&2
  cat "$logs/$name.log" >&2
done
[ -z "$failed" ] || { echo "Test programs that failed run whole: $(echo $failed)" >&2; exit 1; }
echo "Every test program passed run whole"
