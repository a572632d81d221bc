#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for a bounded time,
# seeded with the import fixtures and the inputs that once crashed the import:
#   scripts/fuzz.sh [SECONDS [WORKERS]]   (default 120 s a target, 1 worker)
# With FUZZ_RUNS=N set, each target runs N inputs from a fixed seed on one
# worker instead: the same inputs on every run, so CI judges the code, not luck.
# OrbGltfImportFuzz takes any input as a document; OrbGltfGlbFuzz mutates .glb
# containers chunk by chunk. With several workers, libFuzzer's fork mode runs
# them in parallel over the target's corpus. A crash, leak or sanitizer report
# stops the run with a non-zero exit; the input that caused it is left in
# build/fuzz/artifacts/. The importer's own messages are discarded
# (-close_fd_mask=2); sanitizer reports are kept. Works from any directory.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_TO_RUN=${1:-120}
WORKERS=${2:-1}
BUILD="$ROOT/build/fuzz"
TARGETS=(OrbGltfImportFuzz OrbGltfGlbFuzz)

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DORB_FUZZ=ON -DORB_BENCH=OFF
cmake --build "$BUILD" --target "${TARGETS[@]}" -j "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
PARALLEL=()
if ((WORKERS > 1)); then PARALLEL=(-fork="$WORKERS"); fi
BOUND=(-max_total_time="$SECONDS_TO_RUN")
if [[ -n "${FUZZ_RUNS:-}" ]]; then
  PARALLEL=()
  BOUND=(-runs="$FUZZ_RUNS" -seed=1)
fi
mkdir -p "$BUILD/artifacts"
for target in "${TARGETS[@]}"; do
  # Each run adds inputs to its own corpus; the fixtures stay as they are.
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  cp -n "$ROOT"/tests/fixtures/import/* "$ROOT"/tests/fixtures/import-regressions/* "$corpus/"
  echo "fuzz: $target: ${BOUND[*]}"
  "$BUILD/tests/fuzz/$target" "$corpus" -dict="$ROOT/tests/fuzz/gltf.dict" "${PARALLEL[@]}" \
    "${BOUND[@]}" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
    -artifact_prefix="$BUILD/artifacts/$target-" -print_final_stats=1 -close_fd_mask=2
done
