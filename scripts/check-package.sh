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
for path in ./usr/bin/invoice-desk-export ./usr/share/man/man1/invoice-desk-export.1; do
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
command=$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/invoice-desk.desktop" | head -n 1)
status=0
INVOICE_DESK_BOOKS="$unpacked/books" QT_QPA_PLATFORM=offscreen \
  timeout 3 "$unpacked/usr/bin/$command" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "the desktop entry's command ended with status $status" >&2; exit 1; }
[ -f "$unpacked/books/aa1.yyy" ] || { echo "the desktop entry's command made no books folder" >&2; exit 1; }
# The desktop entry's action "Export to a spreadsheet": the books just made,
# exported to ~/InvoiceDesk-export/YYYY-MM-DD/, which is then opened.
action=$(sed -n '/^\[Desktop Action export\]/,/^\[/s/^Exec=//p' "$unpacked/usr/share/applications/invoice-desk.desktop")
[ "$action" = "invoice-desk-launch --export" ] || { echo "the desktop entry has no export action ($action)" >&2; exit 1; }
mkdir -p "$unpacked/home"
opened=$(HOME="$unpacked/home" INVOICE_DESK_BOOKS="$unpacked/books" INVOICE_DESK_OPEN=echo \
  "$unpacked/usr/bin/invoice-desk-launch" --export)
exported="$unpacked/home/InvoiceDesk-export/$(date +%Y-%m-%d)"
[ "$opened" = "$exported" ] && [ -f "$exported/invoices.csv" ] && [ -f "$exported/products.csv" ] ||
  { echo "the export action made no export in $exported (opened: $opened)" >&2; exit 1; }
echo "package $(basename "$deb"): contents, dependencies and the desktop entry's command as expected"
