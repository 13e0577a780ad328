#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test, then the optimised build with
# every test again and the soft-lock explorer, then each fuzz target briefly. A compiler warning fails
# every build here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
strict=(-DVELMORA_WARNINGS_AS_ERRORS=ON)
cmake --preset dev "${strict[@]}" >/dev/null
cmake --build --preset dev
ctest --preset dev
# The soft-lock explorer builds thousands of rooms: an optimised build of its own keeps it within budget.
# The whole suite runs there too, since a fault may show only with optimisation (or only without).
# Rows marked "explore manual" are explored only when asked (ctest --preset explore -L explore-Room5).
cmake --preset explore "${strict[@]}" >/dev/null
cmake --build --preset explore
ctest --preset explore-suite
ctest --preset explore -LE explore-manual
if compgen -G "fuzz/*.cpp" >/dev/null; then
  cmake --preset fuzz "${strict[@]}" >/dev/null
  cmake --build --preset fuzz
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    corpus="fuzz/corpus/$name"
    args=(-max_total_time="${FUZZ_SECONDS:-5}" -rss_limit_mb=2048)
    if [ -d "$corpus" ]; then
      work=$(mktemp -d); cp -r "$corpus"/. "$work"/
      build/fuzz/"$name" "${args[@]}" "$work"
      rm -rf "$work"
    else
      build/fuzz/"$name" "${args[@]}"
    fi
  done
fi
