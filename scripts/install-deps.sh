#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing from one of two sets:
#   scripts/install-deps.sh         what building and running the program need
#                                   (run.sh, the README's package route)
#   scripts/install-deps.sh test    those, and what the tests need besides
#                                   (test.sh: GoogleTest, clang and the
#                                   sanitizer runtimes, Xvfb, CUPS and
#                                   poppler-utils, lintian, appstream)
# As root it runs apt-get itself; as another user it uses sudo where there is
# one, and otherwise prints the line to run.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config git file dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  fonts-liberation fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev
  xvfb xauth
  cups-daemon cups-client poppler-utils
  lintian man-db appstream
  clang-format-14
  sqlite3 python3
)

case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [build|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Please run as root:  apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
