#!/usr/bin/env bash
# Configures (first time, or when the presets changed) and builds one preset;
# only what is stale is rebuilt.
# Says on stderr what it does, one line a stage, with the build's progress
# while something is built; nothing when all is up to date.
# Usage: scripts/build.sh [default|sanitize] [cmake --build arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
scripts/install-dependencies.sh
# Configured again when the presets changed since, so that a build folder
# made before a preset's change still builds as the preset says.
if [ ! -f "build/$preset/CMakeCache.txt" ] || [ CMakePresets.json -nt "build/$preset/CMakeCache.txt" ]; then
  echo "Configuring build/$preset" >&2
  mkdir -p build
  if ! cmake --preset "$preset" >"build/$preset.configure.log" 2>&1; then
    cat "build/$preset.configure.log" >&2
    exit 1
  fi
fi
jobs=${QVFAX_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
cmake --build --preset "$preset" -j "$jobs" "$@" 2>&1 |
  scripts/build-progress.sh "Building build/$preset ($jobs jobs at a time)"
