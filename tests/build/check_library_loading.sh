#!/usr/bin/env bash
# The host's modules are loaded only when what they do is needed: qvfax
# --version and phonebook list load neither the renderer's module with
# Pango, Cairo, Poppler, GdkPixbuf, GLib, libtiff and libpng, nor the
# phone number module with libphonenumber, protobuf and ICU. Send of a text
# loads the renderer's, the import of a contact with a number written
# internationally the phone number module (so that the loader's report is
# seen to name them).
# Usage: check_library_loading.sh QVFAX
set -euo pipefail
qvfax=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
renderer='qvfaxrender|pango|pangocairo|cairo|poppler|poppler-glib|gdk_pixbuf|glib|gobject|tiff|png16'
numbers='qvfaxphonenumbers|phonenumber|protobuf|icu[a-z]*'

# The libraries the dynamic loader started while the command ran.
loaded() {
  LD_DEBUG=libs "$qvfax" --home "$scratch/home" "$@" 2>&1 >/dev/null |
    sed -n 's|.*calling init: .*/||p'
}

# Fails naming the libraries of LIBRARIES that the command loaded.
check_not_loaded() { # WHAT LIBRARIES COMMAND...
  local what=$1 libraries=$2
  shift 2
  local found
  found=$(loaded "$@" | grep -E "^lib($libraries)-?[0-9.]*\.so" || true)
  if [ -n "$found" ]; then
    echo "qvfax $* loads the $what:"
    echo "$found"
    status=1
  fi
}

# Fails naming each of LIBRARIES... that the command did not load.
check_loaded() { # COMMAND LIBRARIES...
  local command=$1
  shift
  local found
  # Word splitting makes the command's arguments.
  # shellcheck disable=SC2086
  found=$(loaded $command)
  for library in "$@"; do
    if ! grep -q "^$library" <<<"$found"; then
      echo "qvfax $command does not load $library; it loaded:"
      echo "$found"
      status=1
    fi
  done
}

for command in "--version" "phonebook list"; do
  # shellcheck disable=SC2086
  check_not_loaded "renderer's libraries" "$renderer" $command
  # shellcheck disable=SC2086
  check_not_loaded "phone number libraries" "$numbers" $command
done

printf 'Dear ACME,\n' >"$scratch/letter.txt"
check_loaded "send --to 1 --out $scratch/job.prn $scratch/letter.txt" \
  libqvfaxrender.so libpango-1.0.so libpoppler-glib.so libtiff.so libpng16.so
check_not_loaded "phone number libraries" "$numbers" \
  send --to 1 --out "$scratch/job2.prn" "$scratch/letter.txt"

printf 'BEGIN:VCARD\nVERSION:3.0\nN:Archer;Ann\nTEL;TYPE=fax:+49 30 5551234\nEND:VCARD\n' \
  >"$scratch/contacts.vcf"
check_loaded "phonebook import $scratch/contacts.vcf" \
  libqvfaxphonenumbers.so libphonenumber.so libprotobuf.so
exit $status
