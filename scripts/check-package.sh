#!/usr/bin/env bash
# Builds the Debian package from a configured build directory and checks that
# it holds what an installation needs and reads like a Debian package: its
# version, man pages, icons, documentation and stripped binaries, and lintian
# reporting no error.
set -euo pipefail
build=${1:-build}
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
(cd "$build" && rm -f invoice-desk_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/invoice-desk_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/invoice-desk ./usr/bin/escp-render ./usr/bin/invoice-desk-launch \
            ./usr/share/applications/invoice-desk.desktop \
            ./usr/share/doc/invoice-desk/copyright ./usr/share/doc/invoice-desk/changelog.gz \
            ./usr/share/man/man1/invoice-desk.1.gz ./usr/share/man/man1/escp-render.1.gz \
            ./usr/share/man/man1/invoice-desk-launch.1.gz \
            ./usr/share/invoice-desk/new-books/aa1.yyy ./usr/share/invoice-desk/new-books/aa2.yyy \
            ./usr/share/invoice-desk/new-books/aa3.yyy ./usr/share/invoice-desk/new-books/aa22.yyy \
            ./usr/share/invoice-desk/new-books/aa23.yyy ./usr/share/invoice-desk/new-books/dbase.yyy; do
  grep -qx "$path" <<<"$contents" || { echo "package lacks $path" >&2; exit 1; }
done
for path in ./usr/bin/invoice-desk-export ./usr/share/man/man1/invoice-desk-export.1.gz; do
  grep -qx "$path" <<<"$contents" || { echo "package lacks $path" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for size in 16 22 24 32 48 64 128 256; do
  grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/invoice-desk.png" <<<"$contents" ||
    { echo "package lacks the ${size}x${size} icon" >&2; exit 1; }
done
for package in libqt6widgets6 fonts-liberation fonts-dejavu-core; do
  grep -q "$package" <<<"$depends" || { echo "package does not depend on $package" >&2; exit 1; }
done
# The desktop entry's command, from the unpacked package: it must make the
# books folder from the new books and keep the program running.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

# The version orders builds: the commit count, its day and its hash, as git has them here.
version=$(dpkg-deb -f "$deb" Version)
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
   [ "$(cd "$(git -C "$source_dir" rev-parse --show-toplevel)" && pwd -P)" = "$(cd "$source_dir" && pwd -P)" ]; then
  expected="1.0.0+git$(( $(git -C "$source_dir" rev-list --count HEAD) - 1 ))"
  expected+=".$(git -C "$source_dir" log -1 --format=%cd --date=format:%Y%m%d).$(git -C "$source_dir" rev-parse --short=7 HEAD)"
else
  expected=1.0.0+local
fi
[ "$version" = "$expected" ] || { echo "package version $version, not $expected" >&2; exit 1; }
[ "$(basename "$deb")" = "invoice-desk_${version}_amd64.deb" ] || { echo "package file $(basename "$deb")" >&2; exit 1; }
dpkg --compare-versions "$version" gt 1.0.0 || { echo "version $version is not above 1.0.0" >&2; exit 1; }
changelog_version=$(zcat "$unpacked/usr/share/doc/invoice-desk/changelog.gz" | sed -n '1s/^invoice-desk (\(.*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || { echo "changelog is of $changelog_version" >&2; exit 1; }
[ -n "$(dpkg-deb -f "$deb" Description | sed -n '2p')" ] || { echo "package has no extended description" >&2; exit 1; }

# Each man page is roff that man renders, under its program's name.
for page in invoice-desk escp-render invoice-desk-launch invoice-desk-export; do
  file="$unpacked/usr/share/man/man1/$page.1.gz"
  gzip -t "$file" || { echo "$page.1.gz is not gzip" >&2; exit 1; }
  rendered=$(zcat "$file" | MANWIDTH=80 MANPAGER=cat man -l - 2>/dev/null | sed 's/.\x08//g')
  grep -q "^NAME" <<<"$rendered" && grep -q "^ *$page - " <<<"$rendered" ||
    { echo "the man page of $page does not render with its name" >&2; exit 1; }
done

# Square icons of their stated size (PNG width and height at bytes 16 to 23).
for size in 16 22 24 32 48 64 128 256; do
  icon="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/invoice-desk.png"
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
    { echo "the ${size}x${size} icon is ${width}x${height}" >&2; exit 1; }
done

for binary in invoice-desk escp-render invoice-desk-export; do
  file "$unpacked/usr/bin/$binary" | grep -q ', stripped' || { echo "$binary is not stripped" >&2; exit 1; }
done

if command -v lintian >/dev/null; then
  report=$(lintian --no-tag-display-limit "$deb" 2>&1 || true)
  errors=$(grep -c '^E: ' <<<"$report" || true)
  if [ "$errors" -ne 0 ]; then
    grep '^E: ' <<<"$report" >&2
    echo "lintian reports $errors error(s)" >&2
    exit 1
  fi
  echo "lintian: no error ($(grep -c '^W: ' <<<"$report" || true) warning(s))"
else
  echo "lintian is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi
command=$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/invoice-desk.desktop" | head -n 1)
status=0
INVOICE_DESK_BOOKS="$unpacked/books" XDG_CONFIG_HOME="$unpacked/config" QT_QPA_PLATFORM=offscreen \
  timeout 3 "$unpacked/usr/bin/$command" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "the desktop entry's command ended with status $status" >&2; exit 1; }
[ -f "$unpacked/books/aa1.yyy" ] || { echo "the desktop entry's command made no books folder" >&2; exit 1; }
# Its first start writes the printer setting file, every example commented out.
setting="$unpacked/config/invoice-desk/printer"
[ -f "$setting" ] || { echo "the desktop entry's command wrote no printer setting file" >&2; exit 1; }
for example in '#/dev/usb/lp0' '#|lp -d epson -o raw' '#|escp-render --table 1252 --print-to QUEUE'; do
  grep -qxF -- "$example" "$setting" || { echo "the printer setting file lacks $example" >&2; exit 1; }
done
! grep -qv -e '^#' -e '^$' "$setting" || { echo "the printer setting file names a destination" >&2; exit 1; }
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
# Books copied in under capital names (AA1.YYY, ...) are opened as they are:
# no new book is copied in beside them, and the export finds them too.
capitals="$unpacked/capitals"
mkdir -p "$capitals"
for file in "$unpacked/usr/share/invoice-desk/new-books"/*; do
  name=$(basename "$file")
  cp "$file" "$capitals/${name^^}"
done
before=$(cd "$capitals" && ls -A)
status=0
INVOICE_DESK_BOOKS="$capitals" XDG_CONFIG_HOME="$unpacked/config" QT_QPA_PLATFORM=offscreen \
  timeout 3 "$unpacked/usr/bin/$command" >/dev/null 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "the desktop entry's command on books in capitals ended with status $status" >&2; exit 1; }
[ "$(cd "$capitals" && ls -A)" = "$before" ] ||
  { echo "the desktop entry's command changed the names of books in capitals: $(cd "$capitals" && ls -A | tr '\n' ' ')" >&2; exit 1; }
mkdir -p "$unpacked/home-capitals"
opened=$(HOME="$unpacked/home-capitals" INVOICE_DESK_BOOKS="$capitals" INVOICE_DESK_OPEN=echo \
  "$unpacked/usr/bin/invoice-desk-launch" --export)
[ -f "$opened/invoices.csv" ] && [ -f "$opened/accounts.csv" ] ||
  { echo "the export action made no export of books in capitals (opened: $opened)" >&2; exit 1; }
echo "package $(basename "$deb"): version, contents, man pages, icons, dependencies, the desktop entry's command and its export action, on new books and on books in capitals, as expected"
