#!/usr/bin/env bash
# Builds the import fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for a bounded time,
# seeded with the import fixtures and the inputs that once crashed it:
#   scripts/fuzz.sh [SECONDS]      (default 120)
# A crash, leak or sanitizer report stops the run with a non-zero exit; the
# input that caused it is left in build/fuzz/artifacts/. The importer's own
# messages are discarded (-close_fd_mask=2); sanitizer reports are kept. Works
# from any directory.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_TO_RUN=${1:-120}
BUILD="$ROOT/build/fuzz"

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DORB_FUZZ=ON -DORB_BENCH=OFF
cmake --build "$BUILD" --target OrbGltfImportFuzz -j "$(nproc)"

# The run adds inputs to its own corpus; the fixtures stay as they are.
mkdir -p "$BUILD/corpus" "$BUILD/artifacts"
cp -n "$ROOT"/tests/fixtures/import/* "$ROOT"/tests/fixtures/import-regressions/* "$BUILD/corpus/"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
"$BUILD/tests/fuzz/OrbGltfImportFuzz" "$BUILD/corpus" -dict="$ROOT/tests/fuzz/gltf.dict" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
  -artifact_prefix="$BUILD/artifacts/" -print_final_stats=1 -close_fd_mask=2
