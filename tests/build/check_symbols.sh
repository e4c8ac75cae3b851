#!/usr/bin/env bash
# The build's structure as the symbol tables show it:
# - qvfax holds no copy of the library's state: the library lives only in
#   the loaded module, the phonebook store only in libqvphonebook.so;
# - the module's dynamic symbol table holds its entry points and its module
#   definition, nothing more; the host's modules (renderer, phone numbers)
#   their entry tables;
# - the platform's libraries export their API and their host-side interface
#   (namespaces platform and nwshell), none of their inner parts.
# Usage: check_symbols.sh BIN_DIR
set -euo pipefail
bin=$1
status=0

report() { # TITLE LINES
  if [ -n "$2" ]; then
    echo "$1"
    echo "$2"
    status=1
  fi
}

report "qvfax holds its own copy of the library's state:" \
  "$(nm -C "$bin/qvfax" | grep -E ' [BbDd] (Shared|PhoneBookTable)$' || true)"

# Entry points are upper-case C names; the sanitizers add __odr_asan names.
report "libqvredir.so exports more than its entry points and module definition:" \
  "$(nm -D --defined-only "$bin/libqvredir.so" | awk '{ print $3 }' |
    grep -vE '^([A-Z_][A-Z0-9_]*|QvModuleDefinition|__odr_asan\..*)$' || true)"

# The outermost namespace of each exported name that has one (mangled
# _ZN..., also in typeinfo, vtables and guard variables); the standard
# library's own instances (St..., __gnu_cxx) may appear anywhere.
namespaces() {
  nm -D --defined-only "$1" | awk '{ print $3 }' | awk '{
    s = $0
    if (sub(/^_Z(T[IVS]|GV)?N[KVr]*/, "", s) && match(s, /^[0-9]+/)) {
      print substr(s, RLENGTH + 1, substr(s, 1, RLENGTH) + 0)
    }
  }' | sort -u
}
# C names other than the table, and names of namespaces of its own.
for module in libqvfaxrender.so:QvRenderEntries libqvfaxphonenumbers.so:QvNumberingPlanEntries; do
  file=${module%%:*}
  report "$file exports more than its entry table:" \
    "$(nm -D --defined-only "$bin/$file" | awk '{ print $3 }' |
      grep -vE "^(_Z.*|${module#*:}|__odr_asan\..*)$" || true)$(
      namespaces "$bin/$file" | grep -vx __gnu_cxx || true)"
done

for lib in libqvwin.so libqvnwshell.so; do
  report "$lib exports names of its inner parts (namespaces):" \
    "$(namespaces "$bin/$lib" | grep -vxE 'platform|nwshell|__gnu_cxx' || true)"
done
exit $status
