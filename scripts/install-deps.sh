#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need,
# only those that are missing. As root it runs apt-get itself; as another user
# it uses sudo where there is one, and otherwise prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git file dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
  fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev
  xvfb xauth
  sqlite3 python3
)
if [ "${INVOICEDESK_DEPS:-}" = "minimal" ]; then
  packages=(build-essential cmake ninja-build pkg-config git file libgtest-dev libgmock-dev qt6-base-dev libgl1-mesa-dev fonts-liberation)
fi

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
  echo "Please run as root:  apt-get install ${missing[*]}" >&2
  exit 1
fi
