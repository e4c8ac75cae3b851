#!/usr/bin/env bash
# The phonebook commands of qvfax timed beside their plain twins, on books
# of 1,000, 20,000 and 60,000 persons in 500 groups (each person in one of
# 499 small groups, the first 16,384 also in the group "Big"), each book in
# a workstation home of its own under a temporary folder:
#
#   import   the book's CSV into an empty phonebook   twin: list
#   list     phonebook list                           twin: cat of the pair
#   export   phonebook export                         twin: list
#   send     send --group Big --out JOB               twin: job decode JOB
#
# Each figure is the best of ROUNDS runs (default 3), in milliseconds,
# with the cost per person (per member for send) in microseconds.
# Usage: bench/phonebook/commands.sh [QVFAX] [SIZES...]
#   QVFAX  the qvfax binary (default build/release/bin/qvfax)
#   SIZES  persons of each book (default 1000 20000 60000)
set -euo pipefail
qvfax="${1:-build/release/bin/qvfax}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 20000 60000)
rounds="${ROUNDS:-3}"
groups=500
big=16384
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The best time of `rounds` runs of the command, in milliseconds; before
# each run `prepare` (a command, or "") runs untimed.
best_ms() {
  local prepare="$1"
  shift
  local best=""
  for ((round = 0; round < rounds; ++round)); do
    [ -z "$prepare" ] || eval "$prepare"
    local start end
    start=$(date +%s%N)
    if ! "$@" >/dev/null 2>"$work/stderr"; then
      echo "failed: $* ($(cat "$work/stderr"))" >&2
      exit 1
    fi
    end=$(date +%s%N)
    local ms=$(((end - start) / 1000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
      best=$ms
    fi
  done
  echo "$best" # microseconds, shown as milliseconds by the caller
}

# a / b to one decimal, rounded.
tenths() {
  local t=$((($1 * 10 + $2 / 2) / $2))
  printf '%d.%d' $((t / 10)) $((t % 10))
}
ms() { tenths "$1" 1000; }
per_item() { tenths "$1" "$2"; }
ratio() { tenths "$1" "$2"; }

printf '| persons | command | time ms | per item us | twin | twin ms | ratio |\n'
printf '|---|---|---|---|---|---|---|\n'
for persons in "${sizes[@]}"; do
  home="$work/home$persons"
  csv="$work/book$persons.csv"
  mkdir -p "$home"
  {
    echo "last,first,fax,groups"
    for ((i = 0; i < persons; ++i)); do
      if ((i < big)); then
        echo "Person $i,Ann,555$i,Group $((i % (groups - 1)));Big"
      else
        echo "Person $i,Ann,555$i,Group $((i % (groups - 1)))"
      fi
    done
  } >"$csv"
  q() { "$qvfax" --home "$home" "$@"; }
  pair="$home/drive_c/WINDOWS/default"
  fresh="rm -f '$pair.pbf' '$pair.idx'; q phonebook create >/dev/null 2>&1 || true"
  eval "$fresh"
  q phonebook import "$csv" >/dev/null 2>&1
  members=$((persons < big ? persons : big))
  printf 'A page.\n' >"$work/page.txt"

  cat_us=$(best_ms "" cat "$pair.pbf" "$pair.idx")
  list_us=$(best_ms "" q phonebook list)
  export_us=$(best_ms "" q phonebook export)
  send_us=$(best_ms "" q send --group Big --out "$work/job.prn" "$work/page.txt")
  decode_us=$(best_ms "" q job decode "$work/job.prn")
  import_us=$(best_ms "$fresh" q phonebook import "$csv")

  row() { printf '| %s | %s | %s | %s | %s | %s | %sx |\n' "$persons" "$1" "$(ms "$2")" \
    "$(per_item "$2" "$3")" "$4" "$(ms "$5")" "$(ratio "$2" "$5")"; }
  row list "$list_us" "$persons" cat "$cat_us"
  row export "$export_us" "$persons" list "$list_us"
  row import "$import_us" "$persons" list "$list_us"
  row "send ($members)" "$send_us" "$members" "job decode" "$decode_us"
done
