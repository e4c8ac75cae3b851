# What the phonebook benchmarks share (sourced by commands.sh and
# dialogs.sh): the books they time on, one timed run, medians and ratios.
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
