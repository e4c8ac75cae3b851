#!/usr/bin/env bash
# A keystroke that moves the caret in the addressing dialog's destination
# list, on the terminal, beside the terminal drawing the dialog once (see
# keystroke_redraw.cpp), on a book of 65,034 persons (see book_csv in
# common.sh), in a workstation home of its own under a temporary folder.
# Usage: bench/phonebook/terminal.sh [QVFAX] [DRIVER] [PERSONS]
#   QVFAX   the qvfax binary (default build/release/bin/qvfax)
#   DRIVER  keystroke_redraw (default: beside QVFAX)
#   PERSONS persons of the book (default 65034)
# ROUNDS (default 15) turns of each.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
qvfax="${1:-build/release/bin/qvfax}"
driver="${2:-$(dirname "$qvfax")/keystroke_redraw}"
persons="${3:-65034}"
# shellcheck source=common.sh
source "$here/common.sh"

book_csv "$persons" "$work/book.csv"
"$qvfax" --home "$work/home" phonebook import "$work/book.csv" >/dev/null 2>&1
printf 'A page.\n' >"$work/page.txt"
echo "load before: $(load); $persons persons"
printf '| figure | processor time |\n|---|---|\n'
"$driver" "$qvfax" "$work/home" "$work/page.txt" "${ROUNDS:-15}"
echo "load after: $(load)"
