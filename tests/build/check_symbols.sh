#!/usr/bin/env bash
# The build's structure as the symbol tables show it: qvfax holds no copy
# of the library's state (the library lives only in the loaded module, the
# phonebook store only in libqvphonebook.so), and the module's dynamic
# symbol table holds its entry points and its module definition, nothing
# more. Usage: check_symbols.sh BIN_DIR
set -euo pipefail
bin=$1
status=0

copies=$(nm -C "$bin/qvfax" | grep -E ' [BbDd] (Shared|PhoneBookTable)$' || true)
if [ -n "$copies" ]; then
  echo "qvfax holds its own copy of the library's state:"
  echo "$copies"
  status=1
fi

# Entry points are upper-case C names; the sanitizers add __odr_asan names.
extra=$(nm -D --defined-only "$bin/libqvredir.so" | awk '{ print $3 }' |
  grep -vE '^([A-Z_][A-Z0-9_]*|QvModuleDefinition|__odr_asan\..*)$' || true)
if [ -n "$extra" ]; then
  echo "libqvredir.so exports more than its entry points and module definition:"
  echo "$extra"
  status=1
fi
exit $status
