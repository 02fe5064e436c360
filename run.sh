#!/usr/bin/env bash
# Installs what is missing, builds the program, makes the demo data directory
# demo/ from the demo books in books/demo the first time, and starts the
# program in it. The printer's bytes go to demo/LPT1.prn unless
# INVOICE_DESK_PRINTER names another destination.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target invoice-desk
cmake --build build -j "$jobs" --target invoice-desk-export

if [ ! -d demo ]; then
  echo "== making demo/ from books/demo"
  cp -R books/demo demo
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the program on: set DISPLAY (or run it under xvfb-run)." >&2
  exit 1
fi

export INVOICE_DESK_PRINTER="${INVOICE_DESK_PRINTER:-$root/demo/LPT1.prn}"
echo "== starting Invoice Desk in demo/ (printer: $INVOICE_DESK_PRINTER)"
cd demo
exec "$root/build/src/app/invoice-desk"
