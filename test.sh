#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs
# every test, then builds and runs the core tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

echo "== tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the export read back by sqlite3 and Python's csv module"
./scripts/check-export.sh build

echo "== Debian package"
./scripts/check-package.sh build

echo "== all tests (Qt ones included) under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DINVOICEDESK_SANITIZE=ON \
  -DINVOICEDESK_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# Leaks are looked for everywhere; only what Qt and fontconfig keep to the end is suppressed.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-qt.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzed readers (FUZZ_SECONDS=${FUZZ_SECONDS:-20} per target)"
fuzz/run.sh

echo "== all tests passed"
