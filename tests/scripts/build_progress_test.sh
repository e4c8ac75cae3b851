#!/usr/bin/env bash
# scripts/build-progress.sh: a heading only when something is built, the
# up-to-date lines dropped, compiler messages kept (output not a terminal).
set -euo pipefail
filter="$1"
fail() { echo "FAILED: $*" >&2; exit 1; }

quiet=$(printf '[ 50%%] Built target qvwin\n[100%%] Built target qvfax\n' | "$filter" "Building" 2>&1)
[ -z "$quiet" ] || fail "nothing built, yet it printed: $quiet"

built=$(printf '%s\n' "[ 50%] Built target qvwin" \
  "[ 75%] Building CXX object apps/qvfax/main.cpp.o" \
  "main.cpp:3:1: error: expected ';'" \
  "[100%] Linking CXX executable qvfax" | "$filter" "Building build/default" 2>&1)
expected=$(printf '%s\n' "Building build/default" \
  "  [ 75%] Building CXX object apps/qvfax/main.cpp.o" \
  "  main.cpp:3:1: error: expected ';'" \
  "  [100%] Linking CXX executable qvfax")
[ "$built" = "$expected" ] || fail "got:
$built"
echo "1 passed, 0 failed"
