#!/usr/bin/env bash
# What starting qvfax costs, two builds of it side by side (before and
# after a change of what it loads): qvfax --version, and phonebook list
# beside its twin, cat of the pair, on books of 1,000 and 20,000 persons
# (see book_csv in common.sh). Each round runs every figure once, the
# order turned round every other round; each figure is the median of
# ROUNDS rounds (default 21), in milliseconds.
# Usage: bench/phonebook/startup.sh BEFORE AFTER [SIZES...]
#   BEFORE, AFTER  the two qvfax binaries
#   SIZES          persons of each book (default 1000 20000)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
before="$1"
after="$2"
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 20000)
ROUNDS=${ROUNDS:-21}
# shellcheck source=common.sh
source "$here/common.sh"

figures=(cat version-before version-after list-before list-after)

echo "load before: $(load)"
printf '| persons | --version before | after | list before | after | cat | list / cat before | after |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for persons in "${sizes[@]}"; do
  home="$work/home$persons"
  book_csv "$persons" "$work/book$persons.csv"
  "$after" --home "$home" phonebook import "$work/book$persons.csv" >/dev/null 2>&1
  pair="$home/drive_c/WINDOWS/default"
  one() {
    case "$1" in
    cat) run_us 0 cat "$pair.pbf" "$pair.idx" ;;
    version-before) run_us 0 "$before" --version ;;
    version-after) run_us 0 "$after" --version ;;
    list-before) run_us 0 "$before" --home "$home" phonebook list ;;
    list-after) run_us 0 "$after" --home "$home" phonebook list ;;
    esac
  }
  time_rounds "${figures[@]}"
  printf '| %s | %s | %s | %s | %s | %s | %sx | %sx |\n' "$persons" \
    "$(ms "${median_us[version-before]}")" "$(ms "${median_us[version-after]}")" \
    "$(ms "${median_us[list-before]}")" "$(ms "${median_us[list-after]}")" \
    "$(ms "${median_us[cat]}")" "$(ratio "${median_us[list-before]}" "${median_us[cat]}")" \
    "$(ratio "${median_us[list-after]}" "${median_us[cat]}")"
done
echo "load after: $(load)"
