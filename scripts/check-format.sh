#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format makes of
# it (the style is .clang-format); lists the files to run clang-format -i on.
set -e
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
bad=$(git ls-files '*.cpp' '*.h' | while read -r f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"
done)
if [ -n "$bad" ]; then
  echo "These files are not formatted (clang-format -i FILE):" >&2
  echo "$bad" >&2
  exit 1
fi
