#!/usr/bin/env bash
# Builds the Debian package from a configured build directory and checks that
# it holds what an installation needs and reads like a Debian package: its
# version, man pages, icons, documentation, AppStream metainfo and stripped,
# hardened binaries, lintian reporting no error and no hardening or
# unneeded-section tag; that a second build of the same tree in another
# folder gives the same bytes; and what the desktop entry and the launcher do.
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

# The version is the commit's (its time in UTC and its hash), as git or the
# archive's substitutions have it here, or ~local, below every build of a commit.
version=$(dpkg-deb -f "$deb" Version)
expected=$(cmake -DSOURCE_DIR="$source_dir" -P "$source_dir/cmake/print_package_version.cmake")
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
   [ "$(cd "$(git -C "$source_dir" rev-parse --show-toplevel)" && pwd -P)" = "$(cd "$source_dir" && pwd -P)" ]; then
  commit="1.0.0+git.$(TZ=UTC git -C "$source_dir" log -1 --format=%cd --date=format-local:%Y%m%d.%H%M%S)"
  commit+=".$(git -C "$source_dir" rev-parse HEAD | cut -c1-10)"
  [ "$expected" = "$commit" ] || { echo "the tree's version $expected is not its commit's $commit" >&2; exit 1; }
fi
[ "$version" = "$expected" ] || { echo "package version $version, not $expected" >&2; exit 1; }
[ "$(basename "$deb")" = "invoice-desk_${version}_amd64.deb" ] || { echo "package file $(basename "$deb")" >&2; exit 1; }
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

# Built as Debian builds its packages: hardened (bind now, PIE), no .comment.
for binary in invoice-desk escp-render invoice-desk-export; do
  readelf -d "$unpacked/usr/bin/$binary" | grep -q 'FLAGS_1.*NOW.*PIE' ||
    { echo "$binary is not linked with -z now as PIE" >&2; exit 1; }
  ! readelf -S "$unpacked/usr/bin/$binary" | grep -qE ' \.comment | \.note ' ||
    { echo "$binary keeps its .comment or .note section" >&2; exit 1; }
done

if command -v lintian >/dev/null; then
  report=$(lintian -I -E --pedantic --tag-display-limit 0 "$deb" 2>&1 || true)
  if grep -E '^E: |: hardening-|: binary-has-unneeded-section' <<<"$report" >&2; then
    echo "lintian reports errors, hardening or unneeded-section tags" >&2
    exit 1
  fi
  echo "lintian -I -E --pedantic: no error, no hardening or unneeded-section tag ($(grep -c '^[WIPX]: ' <<<"$report" || true) other tag(s))"
else
  echo "lintian is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi

# What software centres list, valid as AppStream has it, naming the desktop entry.
metainfo="$unpacked/usr/share/metainfo/org.example.invoicedesk.metainfo.xml"
[ -f "$metainfo" ] || { echo "package lacks its AppStream metainfo" >&2; exit 1; }
appstreamcli validate --no-net "$metainfo" >/dev/null || { appstreamcli validate --no-net "$metainfo" >&2; exit 1; }
grep -q '<launchable type="desktop-id">invoice-desk.desktop</launchable>' "$metainfo" &&
  grep -q "<release version=\"$version\"" "$metainfo" ||
  { echo "the metainfo names neither the desktop entry nor this version" >&2; exit 1; }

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
# Nothing to export (no books folder): the reason on standard error and, with
# a notify-send on the PATH (a stand-in that writes down its arguments), as a
# notification; no folder is opened.
stand_in="$unpacked/stand-in"
mkdir -p "$stand_in"
printf '#!/bin/sh\nprintf "%%s|" "$@" >>"%s/notified"\n' "$stand_in" >"$stand_in/notify-send"
chmod +x "$stand_in/notify-send"
no_export() {  # no_export PATH: the launcher's --export on a missing books folder
  status=0
  HOME="$unpacked/home" INVOICE_DESK_BOOKS="$unpacked/no-books" INVOICE_DESK_OPEN=echo PATH="$1" \
    "$unpacked/usr/bin/invoice-desk-launch" --export >"$unpacked/opened" 2>"$unpacked/said" || status=$?
  [ "$status" -eq 2 ] && [ ! -s "$unpacked/opened" ] && grep -q "there is no books folder" "$unpacked/said" ||
    { echo "the export action on no books: status $status, opened $(cat "$unpacked/opened"), said $(cat "$unpacked/said")" >&2; exit 1; }
}
no_export "$stand_in:$PATH"
grep -q "^--app-name=Invoice Desk|--icon=invoice-desk|Invoice Desk: nothing to export|there is no books folder $unpacked/no-books|\$" \
  "$stand_in/notified" || { echo "the notification on no books: $(cat "$stand_in/notified")" >&2; exit 1; }
if ! command -v notify-send >/dev/null; then
  rm "$stand_in/notify-send" "$stand_in/notified"
  no_export "$PATH"  # without notify-send: standard error alone
fi
# Damaged books: the rest is exported and opened, export-notes.txt says what was left out.
cp -r "$unpacked/books" "$unpacked/damaged"
chmod u+w "$unpacked/damaged"/*
printf 'QQQQ\r\nNAILS box\r\n' >"$unpacked/damaged/aa3.yyy"
rm -f "$stand_in/notified"
status=0
opened=$(HOME="$unpacked/home" INVOICE_DESK_BOOKS="$unpacked/damaged" INVOICE_DESK_OPEN=echo PATH="$stand_in:$PATH" \
  "$unpacked/usr/bin/invoice-desk-launch" --export 2>/dev/null) || status=$?
[ "$status" -eq 1 ] && [ "$opened" = "$exported" ] && [ ! -e "$stand_in/notified" ] &&
  grep -q "^aa3.yyy line 2: left out" "$exported/export-notes.txt" ||
  { echo "the export action on damaged books: status $status, opened $opened" >&2; exit 1; }

# INVOICE_DESK_NEW_BOOKS=1 reaches the program only from the start that made
# the books (the launcher's copy beside a stand-in program that shows it).
mkdir -p "$unpacked/launcher/bin"
cp "$unpacked/usr/bin/invoice-desk-launch" "$unpacked/launcher/bin/"
ln -s "$unpacked/usr/share" "$unpacked/launcher/share"
printf '#!/bin/sh\necho "${INVOICE_DESK_NEW_BOOKS-unset}"\n' >"$unpacked/launcher/bin/invoice-desk"
chmod +x "$unpacked/launcher/bin/invoice-desk"
told=""
for start in first:fresh second:fresh capitals:capitals; do
  told+="${start%%:*}: $(INVOICE_DESK_NEW_BOOKS=1 INVOICE_DESK_BOOKS="$unpacked/${start#*:}" \
    XDG_CONFIG_HOME="$unpacked/config" "$unpacked/launcher/bin/invoice-desk-launch") "
done
[ "$told" = "first: 1 second: unset capitals: unset " ] ||
  { echo "the launcher told the program of new books: $told" >&2; exit 1; }

# Reproducible: the same tree built again in another folder (the same build
# options, the build folder inside the tree as the README has it) gives a
# package of the same bytes.
again=$(mktemp -d "${TMPDIR:-/tmp}/invoice-desk-again.XXXXXXXXXXXX")
trap 'rm -rf "$unpacked" "$again"' EXIT
tar -C "$source_dir" --exclude="./$(basename "$build")" --exclude='./build*' -cf - . | tar -xf - -C "$again"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
epoch=$(sed -n 's/^INVOICEDESK_SOURCE_DATE_EPOCH:INTERNAL=//p' "$build/CMakeCache.txt")
(cd "$again" && SOURCE_DATE_EPOCH=$epoch cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
   -DINVOICEDESK_TESTS=OFF -DINVOICEDESK_BENCH=OFF >/dev/null && cmake --build build >/dev/null &&
   cd build && cpack -G DEB >/dev/null) || { echo "the second build failed" >&2; exit 1; }
if ! cmp -s "$deb" "$again"/build/invoice-desk_*.deb; then
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again"/build/invoice-desk_*.deb) >&2 || true
  echo "two builds of one tree in two folders differ: $deb and $(ls "$again"/build/invoice-desk_*.deb)" >&2
  exit 1
fi
echo "package $(basename "$deb"): version, contents, man pages, icons, metainfo, hardening, dependencies, the desktop entry's command and its export action, on new books and on books in capitals, and the new-books note as expected; a second build in another folder gives the same bytes"
