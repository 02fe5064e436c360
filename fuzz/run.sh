#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# the seed corpus in fuzz/corpus/<target>/ (left as it is: what a run finds
# goes to the build directory). Every target reads its input from memory: no
# input is written to the disk. Exits non-zero when a target crashes, reports,
# hangs or runs out of memory; its input is kept under
# <build dir>/artifacts/<target>/.
#
#   fuzz/run.sh                  the short run of CI: FUZZ_SECONDS per target
#   fuzz/run.sh --long [SECONDS] every target for SECONDS (default 600), the
#                                table giving inputs, coverage and findings
#
# Settings (environment):
#   FUZZ_SECONDS    time per target (default 20; --long sets it)
#   FUZZ_JOBS       targets run at once (default: the number of processors)
#   FUZZ_BUILD_DIR  build directory (default build-fuzz)
#   FUZZ_TARGETS    the targets to run, blank-separated (default: all)
#   FUZZ_CXX        the clang to build with (default clang++-16: clang 14 has no
#                   std::source_location with the system's C++ library)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
if [ "${1:-}" = "--long" ]; then
  seconds=${2:-600}
  [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: fuzz/run.sh [--long [SECONDS]]" >&2; exit 2; }
elif [ $# -gt 0 ]; then
  echo "usage: fuzz/run.sh [--long [SECONDS]]" >&2
  exit 2
fi
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=${FUZZ_BUILD_DIR:-build-fuzz}
# An input that takes longer than this is a hang; a process above this many MB has unbounded memory.
per_input_seconds=10
memory_mb=2048
longest_input=8192
# The ESC/P interpreter makes at most 64 pages of an input: anything near a
# second is a hang there.
per_input_seconds_of() { case $1 in escp_interpreter) echo 2 ;; *) echo "$per_input_seconds" ;; esac; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++-16}" \
  -DINVOICEDESK_FUZZ=ON -DINVOICEDESK_GUI=OFF -DINVOICEDESK_BENCH=OFF -DINVOICEDESK_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target invoicedesk_fuzzers
# Each target works in a private directory of its own, so every path it is given is absolute.
build=$(cd "$build" && pwd)
seeds_root=$(pwd)/fuzz/corpus
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

run_one() {
  local target=$1
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  "$build/fuzz/${target}_fuzzer" "$work" "$seeds_root/$target" \
    -max_total_time="$seconds" -timeout="$(per_input_seconds_of "$target")" -rss_limit_mb="$memory_mb" \
    -malloc_limit_mb="$memory_mb" -max_len="$longest_input" -artifact_prefix="$artifacts" \
    -print_final_stats=1 >"$build/$target.log" 2>&1
}

running=0
declare -A pids
for target in "${targets[@]}"; do
  [ -x "$build/fuzz/${target}_fuzzer" ] || { echo "no fuzz target $target" >&2; exit 1; }
  run_one "$target" &
  pids[$target]=$!
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done

failed=0
# inputs: run in all; per s: inputs a second; coverage: edges reached (libFuzzer's
# "cov"); corpus: inputs kept; findings: inputs kept as crash, leak, timeout or oom.
printf '%-17s %12s %8s %9s %7s %9s  %s\n' target inputs 'per s' coverage corpus findings outcome
for target in "${targets[@]}"; do
  outcome=passed
  wait "${pids[$target]}" || { outcome="FAILED (see $build/$target.log)"; failed=1; }
  log="$build/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  units=$(find "$build/corpus/$target" -type f | wc -l)
  findings=$(find "$build/artifacts/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  printf '%-17s %12s %8s %9s %7s %9s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "${coverage:-?}" "$units" \
    "$findings" "$outcome"
done
if [ "$failed" -ne 0 ]; then
  for target in "${targets[@]}"; do
    grep -q -e 'ERROR: libFuzzer' -e 'SUMMARY:' -e 'runtime error' "$build/$target.log" &&
      { echo "== $target"; grep -A 30 -e 'ERROR' -e 'runtime error' "$build/$target.log" | head -n 60; }
  done
  exit 1
fi
