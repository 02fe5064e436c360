#!/usr/bin/env bash
# Starts the program on the demo books: checks that there is a display to show
# it on, installs what building and running it need (only what is missing),
# builds the program and escp-render, makes the demo data directory demo/ from
# books/demo the first time, and starts the program in it. The printer's bytes
# go to demo/LPT1.prn unless INVOICE_DESK_PRINTER names another destination.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

# Before anything is installed or built: without a display nothing can be shown.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the program on: set DISPLAY (or run it under xvfb-run: apt-get install --no-install-recommends xvfb xauth)." >&2
  exit 1
fi

./scripts/install-deps.sh build

jobs=$(nproc 2>/dev/null || echo 2)
echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target invoice-desk escp-render invoice-desk-export

if [ ! -d demo ]; then
  echo "== making demo/ from books/demo"
  cp -R books/demo demo
fi

export INVOICE_DESK_PRINTER="${INVOICE_DESK_PRINTER:-$root/demo/LPT1.prn}"
echo "== starting Invoice Desk in demo/ (printer: $INVOICE_DESK_PRINTER)"
cd demo
exec "$root/build/src/app/invoice-desk"
