#!/usr/bin/env bash
# The test command: sets up, builds and runs every test of one build variant
# (see build.sh; "sanitize" runs them with LeakSanitizer on). Leaves ctest's
# results in build/<variant>/ctest-results.xml.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VARIANT=${1:-normal}
PER_TEST_TIMEOUT=300

bash "$ROOT/scripts/build.sh" "$VARIANT"
if [[ $VARIANT == sanitize ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1"
fi
ctest --test-dir "$ROOT/build/$VARIANT" --output-on-failure --no-tests=error -j "$(nproc)" \
  --timeout "$PER_TEST_TIMEOUT" --output-junit ctest-results.xml
