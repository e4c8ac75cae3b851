#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (bsdutils: script(1),
# which runs qvfax on a terminal; libclang-rt-dev: libFuzzer's FuzzedDataProvider.h,
# with which the fuzz targets' corpora are replayed; hylafax-server, hylafax-client
# and iaxmodem: the private fax servers of the tests and the fax lab with its
# software modems; libtiff and libpng: the lab's received pages; libphonenumber-dev:
# splits the numbers of imported contacts; zsh, fish and bash-completion: the
# shells the completion scripts are tried in), only those that are missing.
# Documents become fax pages with Pango, Cairo, Poppler, GdkPixbuf, libtiff and
# libpng, in fonts that cover Latin, Greek, Cyrillic, CJK and emoji; Ghostscript
# reads PostScript, and the tests read pages back with Poppler's tools.
set -euo pipefail

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev libcli11-dev
          nlohmann-json3-dev pkg-config clang-format bsdutils libclang-rt-dev hylafax-server
          hylafax-client iaxmodem libtiff-dev libtiff-tools libpng-dev
          libpango1.0-dev libcairo2-dev libpoppler-glib-dev libgdk-pixbuf-2.0-dev
          fonts-noto-core fonts-noto-cjk fonts-symbola fonts-dejavu-core ghostscript poppler-utils
          libphonenumber-dev zsh fish bash-completion)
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
# HylaFAX's packages (and the mail server they pull in) would start the
# machine's own daemons; qvfax runs private ones, so the machine's stay off:
# while the packages install, a policy that refuses to start services
# stands in where the machine has none of its own.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  trap '$sudo rm -f "$policy"' EXIT
  printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
