#!/usr/bin/env bash
# Checks that every file under src/ includes only from its own folder and the
# layers below it (docs/architecture.md draws them). The linker checks the
# libraries' dependencies, but every library sees every header, so an include
# of a header-only file from a higher layer would pass it unseen. A folder
# that is not listed here fails too: a new folder needs its place in the stack.
# An include of the project's own header counts whether it is written with
# quotes or with angle brackets, indented or not; one by a relative path
# ("../app/...") fails, as it would pass the folder test unseen.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
  [system]="system"
  [data]="system data"
  [ui]="system data ui"
  [ui/qt]="system data ui ui/qt"
  [resources]="ui resources"
  [invoice]="system data ui invoice"
  [report]="system data ui report"
  [master]="system data ui resources invoice report master"
  [printing]="system data ui invoice printing"
  [lookup]="system data ui invoice printing lookup"
  [export]="system data report export"
  [escp]="escp"
  [app]="system data ui ui/qt resources invoice report master printing lookup app"
)
# Single headers a folder may include from outside its layers: escp-render
# draws the books' text from the one Windows-1252 table the export uses too.
declare -A allowed_headers=(
  [escp]="data/windows1252.h"
)

status=0
while IFS= read -r folder; do
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "src/$folder has no place in the layers of scripts/check-layering.sh" >&2
    status=1
    continue
  fi
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    while IFS= read -r included; do
      if [[ $included == *..* ]]; then
        echo "src/$file includes $included: name a header from src/, not by a relative path" >&2
        status=1
        continue
      fi
      from=${included%/*}
      [[ -n ${allowed[${from%%/*}]+set} ]] || continue  # a system or library header
      [[ " ${allowed_headers[$folder]:-} " == *" $included "* ]] && continue
      if [[ " ${allowed[$folder]} " != *" $from "* ]]; then
        echo "src/$file includes $included, from a layer above or beside its own" >&2
        status=1
      fi
    done < <(sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' \
                    -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\/[^>]*\)>.*/\1/p' "$file")
  done
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||; s|/[^/]*$||' | sort -u)
exit $status
