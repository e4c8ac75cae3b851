#!/usr/bin/env bash
# The phonebook commands of qvfax timed beside their plain twins, on books
# of 1,000, 20,000 and 60,000 persons (see book_csv in common.sh), each
# book in a workstation home of its own under a temporary folder:
#
#   list      phonebook list                                  twin: cat of the pair
#   export    phonebook export                                twin: list
#   import    the book's CSV of four columns into an empty    twin: list
#             phonebook
#   import-id the book's export (with its id column) into an  twin: list
#             empty phonebook
#   update    import --update of the export onto the book     twin: list
#   send      send --group Big --out JOB                      twin: job decode JOB
#
# Each round runs every command and twin once, one after the other (the
# order turned round every other round), so that a command and its twin
# meet the same load; each figure is the median of ROUNDS rounds (default
# 7), in milliseconds, with the cost per person (per member for send) in
# microseconds.
# Usage: bench/phonebook/commands.sh [QVFAX] [SIZES...]
#   QVFAX  the qvfax binary (default build/release/bin/qvfax)
#   SIZES  persons of each book (default 1000 20000 60000)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
qvfax="${1:-build/release/bin/qvfax}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 20000 60000)
# shellcheck source=common.sh
source "$here/common.sh"

figures=(cat list export import import-id update send decode)

echo "load before: $(load)"
printf '| persons | command | time ms | per item us | twin | twin ms | ratio |\n'
printf '|---|---|---|---|---|---|---|\n'
for persons in "${sizes[@]}"; do
  home="$work/home$persons"   # the book the commands read, and update
  empty="$work/empty$persons" # where the imports go, emptied before each
  csv="$work/book$persons.csv"
  mkdir -p "$home" "$empty"
  book_csv "$persons" "$csv"
  "$qvfax" --home "$home" phonebook import "$csv" >/dev/null 2>&1
  "$qvfax" --home "$home" phonebook export "$work/export$persons.csv"
  pair="$home/drive_c/WINDOWS/default"
  members=$((persons < big ? persons : big))
  printf 'A page.\n' >"$work/page.txt"
  "$qvfax" --home "$home" send --group Big --out "$work/job.prn" "$work/page.txt" >/dev/null 2>&1

  q() { "$qvfax" --home "$home" "$@"; }
  into_empty() {
    rm -f "$empty/drive_c/WINDOWS/default.pbf" "$empty/drive_c/WINDOWS/default.idx"
    "$qvfax" --home "$empty" phonebook create >/dev/null 2>&1 || true
    run_us 0 "$qvfax" --home "$empty" phonebook import "$1"
  }
  one() {
    case "$1" in
    cat) run_us 0 cat "$pair.pbf" "$pair.idx" ;;
    list) run_us 0 q phonebook list ;;
    export) run_us 0 q phonebook export ;;
    import) into_empty "$csv" ;;
    import-id) into_empty "$work/export$persons.csv" ;;
    update) run_us 0 q phonebook import --update "$work/export$persons.csv" ;;
    send) run_us 0 q send --group Big --out "$work/job.prn" "$work/page.txt" ;;
    decode) run_us 0 q job decode "$work/job.prn" ;;
    esac
  }
  time_rounds "${figures[@]}"

  row() { printf '| %s | %s | %s | %s | %s | %s | %sx |\n' "$persons" "$1" "$(ms "$2")" \
    "$(per_item "$2" "$3")" "$4" "$(ms "$5")" "$(ratio "$2" "$5")"; }
  row list "${median_us[list]}" "$persons" cat "${median_us[cat]}"
  row export "${median_us[export]}" "$persons" list "${median_us[list]}"
  row import "${median_us[import]}" "$persons" list "${median_us[list]}"
  row import-id "${median_us[import-id]}" "$persons" list "${median_us[list]}"
  row update "${median_us[update]}" "$persons" list "${median_us[list]}"
  row "send ($members)" "${median_us[send]}" "$members" "job decode" "${median_us[decode]}"
done
echo "load after: $(load)"
