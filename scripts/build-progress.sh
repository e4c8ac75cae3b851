#!/usr/bin/env bash
# Filters a build's output for people: the progress lines of the build
# ("[ 42%] Building CXX object ...", "Linking ...") under one heading, which
# appears only when something is built at all; on a terminal the progress
# stays on one line that is rewritten. Compiler messages and everything
# else pass unchanged; the lines that only say a target is up to date are
# dropped.
# Usage: cmake --build ... 2>&1 | scripts/build-progress.sh HEADING
set -uo pipefail
heading="$1"
shown=false
progress_open=false
terminal=false
[ -t 2 ] && terminal=true

close_progress() {
  if $progress_open; then
    printf '\n' >&2
    progress_open=false
  fi
}

while IFS= read -r line; do
  case "$line" in
    *"Built target "* | *"Consolidate compiler generated dependencies"* | \
    *"Scanning dependencies of target"* | *"Entering directory"* | *"Leaving directory"*)
      continue ;;
  esac
  if ! $shown; then
    echo "$heading" >&2
    shown=true
  fi
  if [[ $line =~ ^\[\ *[0-9]+%\]\ (Building|Linking|Generating) ]] && $terminal; then
    printf '\r\033[K  %s' "${line:0:$(( $(tput cols 2>/dev/null || echo 100) - 3 ))}" >&2
    progress_open=true
    continue
  fi
  close_progress
  echo "  $line" >&2
done
close_progress
