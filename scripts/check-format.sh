#!/usr/bin/env bash
# Fails when a tracked C++ source does not follow .clang-format (clang-format -i fixes it).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' | xargs -0 clang-format --dry-run --Werror
