#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (bsdutils: script(1),
# which runs qvfax on a terminal; libclang-rt-dev: libFuzzer's FuzzedDataProvider.h,
# with which the fuzz targets' corpora are replayed), only those that are missing.
set -euo pipefail

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev libcli11-dev
          nlohmann-json3-dev pkg-config clang-format bsdutils libclang-rt-dev)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Updating the package lists (apt-get update)" >&2
$sudo apt-get update -qq >&2
echo "Installing the missing Debian packages: ${missing[*]}" >&2
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
