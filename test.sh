#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs
# every test, prints through a private CUPS, runs the build commands that
# README.md and bench/README.md show exactly as they stand there (in a copy of
# the tree) and checks the Debian package they make, then builds and runs the
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes
# the readers. Exits non-zero on any failure. JOBS sets the build's parallelism
# (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh test

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

echo "== layering"
./scripts/check-layering.sh

echo "== format"
./scripts/check-format.sh

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINVOICEDESK_WERROR=ON -DINVOICEDESK_TESTS=ON >/dev/null
cmake --build build -j "$jobs"

echo "== tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the export read back by sqlite3 and Python's csv module"
./scripts/check-export.sh build

echo "== printing through CUPS"
./scripts/check-cups.sh build

echo "== the build commands of README.md and bench/README.md, as written, in a copy of the tree"
copy=$(mktemp -d /tmp/invoice-desk-docs.XXXXXX)
trap 'rm -rf "$copy"' EXIT
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # .git too, so that the package's version is this commit's.
  { printf '.git\0'; git ls-files -z --cached --others --exclude-standard; } |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$copy"
else
  tar --exclude='./build*' --exclude=./demo -cf - . | tar -xf - -C "$copy"
fi
# Runs a command only if the document shows it on a line of its own, as is.
run_as_documented() {  # run_as_documented DOCUMENT COMMAND
  grep -qxF -e "$2" -e "    $2" "$1" || { echo "$1 no longer shows: $2" >&2; exit 1; }
  echo "\$ $2"
  (cd "$copy" && bash -euo pipefail -c "$2") >"$copy.log" 2>&1 || { tail -n 30 "$copy.log" >&2; exit 1; }
}
run_as_documented README.md 'cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build'
run_as_documented README.md '(cd build && rm -f invoice-desk_*.deb && cpack -G DEB)'
run_as_documented bench/README.md 'cmake -S . -B build-bench -G Ninja -DINVOICEDESK_GUI=OFF -DCMAKE_BUILD_TYPE=Release'
run_as_documented bench/README.md 'cmake --build build-bench --target report_bench'
run_as_documented bench/README.md 'cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DINVOICEDESK_GUI=ON'
run_as_documented bench/README.md 'cmake --build build-bench --target make-books books_bench startup_bench'
# GCC gives false warnings at -O3 that RelWithDebInfo does not: the Release
# build with warnings as errors, the tests and benchmarks included, passes too.
echo "\$ Release build of everything with warnings as errors"
(cd "$copy" && cmake -S . -B build-werror -G Ninja -DCMAKE_BUILD_TYPE=Release -DINVOICEDESK_WERROR=ON \
  -DINVOICEDESK_TESTS=ON >/dev/null && cmake --build build-werror) >"$copy.log" 2>&1 ||
  { tail -n 30 "$copy.log" >&2; exit 1; }
rm -rf "$copy/build-werror" "$copy.log"

echo "== Debian package"
./scripts/check-package.sh "$copy/build"

echo "== all tests (Qt ones included) under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DINVOICEDESK_SANITIZE=ON \
  -DINVOICEDESK_BENCH=OFF -DINVOICEDESK_WERROR=ON -DINVOICEDESK_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
# Leaks are looked for everywhere; only what Qt and fontconfig keep to the end is suppressed.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-qt.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzed readers (FUZZ_SECONDS=${FUZZ_SECONDS:-20} per target)"
fuzz/run.sh

echo "== all tests passed"
