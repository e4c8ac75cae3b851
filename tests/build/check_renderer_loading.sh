#!/usr/bin/env bash
# The renderer's libraries are loaded only when something is drawn: qvfax
# --version and phonebook list load neither the renderer's module nor
# Pango, Cairo, Poppler, GdkPixbuf or GLib; send of a text loads them (so
# that the loader's report is seen to name them).
# Usage: check_renderer_loading.sh QVFAX
set -euo pipefail
qvfax=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
renderer='lib(qvfaxrender|pango|pangocairo|cairo|poppler|poppler-glib|gdk_pixbuf|glib|gobject)-?[0-9.]*\.so'

# The libraries the dynamic loader started while the command ran.
loaded() {
  LD_DEBUG=libs "$qvfax" --home "$scratch/home" "$@" 2>&1 >/dev/null |
    sed -n 's|.*calling init: .*/||p'
}

for command in "--version" "phonebook list"; do
  # Word splitting makes the command's arguments.
  # shellcheck disable=SC2086
  drawn=$(loaded $command | grep -E "^$renderer" || true)
  if [ -n "$drawn" ]; then
    echo "qvfax $command loads the renderer's libraries:"
    echo "$drawn"
    status=1
  fi
done

printf 'Dear ACME,\n' >"$scratch/letter.txt"
drawn=$(loaded send --to 1 --out "$scratch/job.prn" "$scratch/letter.txt")
for library in libqvfaxrender.so libpango-1.0.so libpoppler-glib.so; do
  if ! grep -q "^$library" <<<"$drawn"; then
    echo "qvfax send of a text does not load $library; it loaded:"
    echo "$drawn"
    status=1
  fi
done
exit $status
