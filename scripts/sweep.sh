#!/usr/bin/env bash
# The conformance sweep: sets up and builds one variant (see build.sh), runs
# the sweep's test shards side by side and prints the whole table, then the
# count of each verdict. Exits non-zero when a shard failed; its failures are
# in build/<variant>/sweep/ctest.log. Works from any directory.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VARIANT=${1:-normal}
BUILD_DIR=$ROOT/build/$VARIANT
TABLE_DIR=$BUILD_DIR/sweep

bash "$ROOT/scripts/build.sh" "$VARIANT" >/dev/null
if [[ $VARIANT == sanitize ]]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
fi
rm -rf "$TABLE_DIR"
mkdir -p "$TABLE_DIR"
status=0
ORB_SWEEP_TABLE_DIR=$TABLE_DIR ctest --test-dir "$BUILD_DIR" -R '^Shards/ConformanceSweep\.' -j "$(nproc)" \
  --output-on-failure >"$TABLE_DIR/ctest.log" || status=$?

shards=("$TABLE_DIR"/shard-*.tsv)
if [[ ! -f ${shards[0]} ]]; then
  echo "sweep: no table written (neither corpus present?); see $TABLE_DIR/ctest.log" >&2
  exit $((status == 0 ? 1 : status))
fi
{
  head -n 1 "${shards[0]}"
  tail -q -n +2 "${shards[@]}" | LC_ALL=C sort
} >"$TABLE_DIR/table.tsv"

# Pads every column to its widest cell.
awk -F'\t' '
  { for (c = 1; c <= NF; ++c) { cell[NR, c] = $c; if (length($c) > width[c]) width[c] = length($c) } columns[NR] = NF }
  END {
    for (r = 1; r <= NR; ++r) {
      line = ""
      for (c = 1; c <= columns[r]; ++c) line = line (c < columns[r] ? sprintf("%-" width[c] + 2 "s", cell[r, c]) : cell[r, c])
      print line
    }
  }' "$TABLE_DIR/table.tsv"
echo
awk -F'\t' 'NR == 1 { for (c = 1; c <= NF; ++c) if ($c == "verdict") v = c; next } { count[$v]++ }
  END { for (k in count) printf "sweep: %d %s\n", count[k], k }' "$TABLE_DIR/table.tsv" | sort
if [[ $status -ne 0 ]]; then
  echo "sweep: FAILED; see $TABLE_DIR/ctest.log"
fi
exit "$status"
