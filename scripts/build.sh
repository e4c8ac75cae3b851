#!/usr/bin/env bash
# Configures (first time, or when the presets changed) and builds one preset;
# only what is stale is rebuilt.
# Usage: scripts/build.sh [default|sanitize] [cmake --build arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
scripts/install-dependencies.sh
# Configured again when the presets changed since, so that a build folder
# made before a preset's change still builds as the preset says.
if [ ! -f "build/$preset/CMakeCache.txt" ] || [ CMakePresets.json -nt "build/$preset/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
jobs=${QVFAX_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
cmake --build --preset "$preset" -j "$jobs" "$@"
