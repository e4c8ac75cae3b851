# shellcheck shell=bash
# What the phonebook benchmarks share (sourced by commands.sh, dialogs.sh
# and terminal.sh): a temporary folder `work` for their homes and files,
# removed at exit; the books they time on; one timed run, rounds of runs
# paired under one load, medians and ratios.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

#
# A book of PERSONS persons in 500 groups: each person in one of 499 small
# groups ("Group N"), the first 16,384 also in the group "Big", as the CSV
# of four columns that `phonebook import` reads.
groups=500
big=16384

# book_csv PERSONS FILE
book_csv() {
  local persons="$1"
  {
    echo "last,first,fax,groups"
    for ((i = 0; i < persons; ++i)); do
      if ((i < big)); then
        echo "Person $i,Ann,555$i,Group $((i % (groups - 1)));Big"
      else
        echo "Person $i,Ann,555$i,Group $((i % (groups - 1)))"
      fi
    done
  } >"$2"
}

# run_us STATUS CMD...: runs the command once, its output thrown away, and
# prints how long it took in microseconds; it must end with exit status
# STATUS (a cancelled print ends with 1).
run_us() {
  local status="$1"
  shift
  local start end got=0
  start=$(date +%s%N)
  "$@" >/dev/null 2>"$work/stderr" || got=$?
  end=$(date +%s%N)
  if [ "$got" -ne "$status" ]; then
    echo "failed (exit status $got): $* ($(cat "$work/stderr"))" >&2
    exit 1
  fi
  echo $(((end - start) / 1000))
}

# median N...: the middle one of the numbers (the lower of the two middle
# ones for an even count).
median() {
  printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}

# time_rounds FIGURE...: ROUNDS rounds (default 7), each running `one
# FIGURE` (the caller's function, which prints how long one run of the
# figure took in microseconds) for every figure once, one after the other,
# the order turned round every other round, so that the figures meet the
# same load; leaves each figure's median in median_us[FIGURE].
declare -A median_us
time_rounds() {
  local figures=("$@") order=() round i figure
  local -A times=()
  for ((round = 0; round < ${ROUNDS:-7}; ++round)); do
    order=("${figures[@]}")
    if ((round % 2 == 1)); then
      order=()
      for ((i = ${#figures[@]} - 1; i >= 0; --i)); do order+=("${figures[$i]}"); done
    fi
    for figure in "${order[@]}"; do
      times[$figure]+="$(one "$figure") "
    done
  done
  median_us=()
  for figure in "${figures[@]}"; do
    # Read by the scripts that source this; the times split as numbers.
    # shellcheck disable=SC2034,SC2086
    median_us[$figure]=$(median ${times[$figure]})
  done
}

# a / b to one decimal, rounded.
tenths() {
  local t=$((($1 * 10 + $2 / 2) / $2))
  printf '%d.%d' $((t / 10)) $((t % 10))
}
ms() { tenths "$1" 1000; }
per_item() { tenths "$1" "$2"; }
ratio() { tenths "$1" "$2"; }

# The system's load over the last minute, as the benchmarks report it.
load() { cut -d' ' -f1 /proc/loadavg; }
