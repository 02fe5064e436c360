#!/usr/bin/env bash
# Builds the Debian package from a configured build directory and checks that
# it holds what an installation needs.
set -euo pipefail
build=${1:-build}
(cd "$build" && rm -f invoice-desk_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/invoice-desk_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/invoice-desk ./usr/bin/escp-render ./usr/bin/invoice-desk-launch \
            ./usr/share/applications/invoice-desk.desktop \
            ./usr/share/icons/hicolor/128x128/apps/invoice-desk.png \
            ./usr/share/invoice-desk/new-books/aa1.yyy ./usr/share/invoice-desk/new-books/aa2.yyy \
            ./usr/share/invoice-desk/new-books/aa3.yyy ./usr/share/invoice-desk/new-books/aa22.yyy \
            ./usr/share/invoice-desk/new-books/aa23.yyy ./usr/share/invoice-desk/new-books/dbase.yyy; do
  grep -qx "$path" <<<"$contents" || { echo "package lacks $path" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 fonts-liberation; do
  grep -q "$package" <<<"$depends" || { echo "package does not depend on $package" >&2; exit 1; }
done
echo "package $(basename "$deb"): contents and dependencies as expected"
