#!/usr/bin/env bash
# Applies the checked-in .clang-format to every C++ file of the tree; with --check it changes
# nothing and fails when a file is not formatted (the clang-format test runs it so).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
if [ "${1:-}" = --check ]; then
  exec clang-format --dry-run -Werror "${files[@]}"
fi
exec clang-format -i "${files[@]}"
