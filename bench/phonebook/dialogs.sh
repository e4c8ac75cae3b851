#!/usr/bin/env bash
# The library's dialogs on big phonebooks, through the script desktop,
# timed beside `phonebook list` of the same book (the twin):
#
#   dialog   print: the addressing dialog filled and shown, then Cancel
#   editor   print: the addressing dialog, Edit (the phonebook editor
#            filled and shown), Close, Cancel
#   group    print: the addressing dialog, Groups (Group Entry on the group
#            "Big" of 16,384 members: every person parted into its two
#            lists), Cancel (the addressing dialog fills its list again),
#            Cancel
#
# on books of 1,000, 20,000 and 65,034 persons (the most a phonebook of
# 500 groups holds; see book_csv in common.sh), each in a workstation home
# of its own under a temporary folder. Each figure is a whole run of qvfax,
# starting the process included; the page is printed --raw, so that the
# driver's drawing of it into PostScript (the same for every book) stays
# out of the figures.
#
# Each round runs the twin and every figure once, one after the other (the
# order turned round every other round), so that they meet the same load;
# each figure is the median of ROUNDS rounds (default 7), in milliseconds,
# with the cost per person in microseconds.
# Usage: bench/phonebook/dialogs.sh [QVFAX] [SIZES...]
#   QVFAX  the qvfax binary (default build/release/bin/qvfax)
#   SIZES  persons of each book (default 1000 20000 65034)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
qvfax="${1:-build/release/bin/qvfax}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 20000 65034)
# shellcheck source=common.sh
source "$here/common.sh"

main='expect dialog "Quovel Vudododava"'
printf '%s\n' "$main" 'click 2' >"$work/dialog.script"
printf '%s\n' "$main" 'click 208' 'expect dialog "Edit PhoneBook Information"' 'click 1' \
  "$main" 'click 2' >"$work/editor.script"
printf '%s\n' "$main" 'click 406' 'expect dialog "Group Entry"' 'expect text 406 "Big"' \
  'click 2' "$main" 'click 2' >"$work/group.script"
printf 'A page.\n' >"$work/page.txt"
figures=(list dialog editor group)

echo "load before: $(load)"
printf '| persons | figure | time ms | per person us | list ms | ratio |\n'
printf '|---|---|---|---|---|---|\n'
for persons in "${sizes[@]}"; do
  home="$work/home$persons"
  mkdir -p "$home"
  book_csv "$persons" "$work/book.csv"
  "$qvfax" --home "$home" phonebook import "$work/book.csv" >/dev/null 2>&1
  one() {
    case "$1" in
    list) run_us 0 "$qvfax" --home "$home" phonebook list ;;
    # A cancelled print ends with exit status 1.
    *) run_us 1 "$qvfax" --home "$home" --ui "script:$work/$1.script" print --raw \
      "$work/page.txt" ;;
    esac
  }
  time_rounds "${figures[@]}"
  list_us=${median_us[list]}
  for figure in "${figures[@]}"; do
    us=${median_us[$figure]}
    printf '| %s | %s | %s | %s | %s | %sx |\n' "$persons" "$figure" "$(ms "$us")" \
      "$(per_item "$us" "$persons")" "$(ms "$list_us")" "$(ratio "$us" "$list_us")"
  done
done
echo "load after: $(load)"
