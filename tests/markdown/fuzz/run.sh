#!/usr/bin/env bash
# Builds the Markdown fuzz targets with clang (ASan + UBSan) and runs each for the given number of
# seconds (default 60). Usage: tests/markdown/fuzz/run.sh [seconds]. Exits non-zero on a finding.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
build=${ORVANE_FUZZ_BUILD_DIR:-$here/../../../build-fuzz}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in fuzz_blockparser fuzz_inlinerenderer fuzz_highlighter; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  if ! "$build/$target" "$corpus" -dict="$here/markdown.dict" -max_total_time="$seconds" -max_len=4096 \
      -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$build/$target-" -print_final_stats=1 2>"$build/$target.log"; then
    echo "$target found a problem; see $build/$target.log"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|ERROR|SUMMARY" "$build/$target.log" || true
done
exit $status
