#!/usr/bin/env bash
# Fails, naming the files, when clang-format-14 (the version Debian 12 ships,
# pinned by name) would change any C++ file of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "$formatter is not installed (scripts/install-deps.sh test installs it)" >&2; exit 1; }

unformatted=()
while IFS= read -r -d '' file; do
  "$formatter" --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then git ls-files -z -- '*.cpp' '*.h'
         else find . \( -path './build*' -o -path ./demo \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; fi)

if [ ${#unformatted[@]} -ne 0 ]; then
  echo "These files are not formatted as .clang-format says; run: $formatter -i FILE" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "every C++ file formatted as .clang-format says ($formatter)"
