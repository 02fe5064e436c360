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
# The desktop entry's command, from the unpacked package: it must make the
# books folder from the new books and keep the program running.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
command=$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/invoice-desk.desktop")
status=0
INVOICE_DESK_BOOKS="$unpacked/books" XDG_CONFIG_HOME="$unpacked/config" QT_QPA_PLATFORM=offscreen \
  timeout 3 "$unpacked/usr/bin/$command" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "the desktop entry's command ended with status $status" >&2; exit 1; }
[ -f "$unpacked/books/aa1.yyy" ] || { echo "the desktop entry's command made no books folder" >&2; exit 1; }
# Its first start writes the printer setting file, every example commented out.
setting="$unpacked/config/invoice-desk/printer"
[ -f "$setting" ] || { echo "the desktop entry's command wrote no printer setting file" >&2; exit 1; }
for example in '#/dev/usb/lp0' '#|lp -d epson -o raw' '#|escp-render --table 1252 --pdf - | lp -d QUEUE'; do
  grep -qxF -- "$example" "$setting" || { echo "the printer setting file lacks $example" >&2; exit 1; }
done
! grep -qv -e '^#' -e '^$' "$setting" || { echo "the printer setting file names a destination" >&2; exit 1; }
echo "package $(basename "$deb"): contents, dependencies and the desktop entry's command as expected"
