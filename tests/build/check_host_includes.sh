#!/usr/bin/env bash
# The host sees the library only through its public include root: with the
# include folders that the host's sources are compiled with, every header of
# the library's include/ is found, and no inner header of the library, named
# as the library's own sources name it (handoff/shared_state.h), is.
# Usage: check_host_includes.sh COMPILER LIBRARY_DIR HOST_INCLUDE_DIR...
set -euo pipefail
compiler=$1
library=$2
shift 2
flags=()
for dir in "$@"; do
  flags+=("-I$dir")
done
status=0

public=$(cd "$library/include" && find . -name '*.h' | sed 's|^\./||' | sort)
inner=$(cd "$library" && find . -path ./include -prune -o -name '*.h' -print | sed 's|^\./||' | sort)
if [ -z "$public" ] || [ -z "$inner" ]; then
  echo "no headers found under $library/include or beside it"
  exit 1
fi

# The probe source stands in a folder of its own, since a quoted include is
# looked for beside the source first.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
# Preprocesses a source that includes HEADER, printing what the compiler said.
include() {
  printf '#include "%s"\n' "$1" >"$probe/probe.cpp"
  "$compiler" -std=c++20 -E -o /dev/null "${flags[@]}" "$probe/probe.cpp" 2>&1
}

for header in $public; do
  if ! said=$(include "$header"); then
    echo "the host cannot include the library's public header $header:"
    echo "$said"
    status=1
  fi
done
for header in $inner; do
  if said=$(include "$header"); then
    echo "the host can include the library's inner header $header"
    status=1
  elif ! grep -qE "$header('|:)? (file not found|No such file or directory)" <<<"$said"; then
    echo "the host's include of $header failed for another reason than not finding it:"
    echo "$said"
    status=1
  fi
done
exit $status
