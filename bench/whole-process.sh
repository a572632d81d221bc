#!/usr/bin/env bash
# The whole-process benchmark: each round trip of a glTF file runs as a fresh
# process, as a user runs it, so that page faults on fresh memory and the
# loading of the libraries count (the in-process benchmarks reuse the heap's
# pages). For each case and output form it runs the module (`orbgltf convert`),
# tinygltf's own load and write and assimp's import and export
# (OrbGltfPeerConvert), interleaved run by run, and prints the median wall time
# and peak resident memory of each, with the module's ratios to each peer.
#
#   bench/whole-process.sh [--quick] [RUNS]
#
# Cases: DamagedHelmet and CesiumMilkTruck of ../shared/samples (left out when
# absent), the textured benchmark scene, the assemblies of about one and four
# million distinct triangles, and documents of 200 000 materials and of
# 1 000 000 nodes (written by OrbGltfBenchScenes). Forms: `.glb` with embedded
# images (--glb --embed-images) and the default `.gltf` with a `.bin` and image
# files. RUNS defaults to 7; --quick runs small generated scenes once
# (continuous integration), to check that it all works. A tool that fails or
# takes longer than TIME_LIMIT seconds (default 60) in a case and form is not
# run again there, and shows "-". Uses the tools of build/normal (BUILD_DIR
# overrides); builds nothing.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build/normal}
SAMPLES=${ORB_SHARED_DIR:-$ROOT/../shared}/samples/models

QUICK=0
if [[ ${1:-} == --quick ]]; then
  QUICK=1
  shift
fi
RUNS=${1:-7}
((QUICK)) && RUNS=1
TIME_LIMIT=${TIME_LIMIT:-60}

ORBGLTF=$BUILD_DIR/tools/orbgltf
PEER=$BUILD_DIR/bench/OrbGltfPeerConvert
SCENES=$BUILD_DIR/bench/OrbGltfBenchScenes
for tool in "$ORBGLTF" "$PEER" "$SCENES"; do
  [[ -x $tool ]] || { echo "whole-process: $tool is missing (build first: scripts/build.sh)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orb-whole-process.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/out"

SCENE_FLAGS=()
((QUICK)) && SCENE_FLAGS=(--quick)
"$SCENES" "$WORK/in" "${SCENE_FLAGS[@]}"
CASES=()
if ((!QUICK)); then
  for sample in DamagedHelmet CesiumMilkTruck; do
    file=$SAMPLES/$sample/glTF-Binary/$sample.glb
    if [[ -f $file ]]; then CASES+=("$file"); else echo "whole-process: $file is absent; left out"; fi
  done
fi
CASES+=("$WORK/in/textured.glb" "$WORK/in/assembly-1m.glb" "$WORK/in/assembly-4m.glb"
  "$WORK/in/materials-200k.gltf" "$WORK/in/nodes-1m.gltf")
FORMS=(glb gltf)
TOOLS=(module tinygltf assimp)

# The command of one tool for one case and form, into the array COMMAND.
command_of() {
  local tool=$1 input=$2 form=$3 output=$WORK/out/$1.$3
  local flags=()
  [[ $form == glb ]] && flags=(--glb --embed-images)
  case $tool in
    module) COMMAND=("$ORBGLTF" convert "$input" "$output" "${flags[@]}") ;;
    *) COMMAND=("$PEER" "$tool" "$input" "$output" "${flags[@]}") ;;
  esac
}

# One run: appends "case form tool seconds KiB" to the results. A run that
# fails or times out records nothing and marks the tool given up for the case
# and form.
RESULTS=$WORK/results
declare -A GIVEN_UP
run_once() {
  local name=$1 input=$2 form=$3 tool=$4
  [[ -n ${GIVEN_UP[$name $form $tool]:-} ]] && return
  command_of "$tool" "$input" "$form"
  rm -rf "$WORK/out" && mkdir "$WORK/out"
  local start=$EPOCHREALTIME
  if /usr/bin/time -f %M -o "$WORK/rss" timeout "$TIME_LIMIT" "${COMMAND[@]}" >/dev/null 2>"$WORK/stderr"; then
    local end=$EPOCHREALTIME
    echo "$name $form $tool $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(tail -1 "$WORK/rss")" >>"$RESULTS"
  else
    echo "whole-process: $tool failed or took over $TIME_LIMIT s on $name ($form): $(head -c 300 "$WORK/stderr")" >&2
    GIVEN_UP[$name $form $tool]=1
  fi
}

: >"$RESULTS"
for input in "${CASES[@]}"; do
  name=$(basename "${input%.*}")
  for form in "${FORMS[@]}"; do
    for ((run = 0; run < RUNS; ++run)); do
      for tool in "${TOOLS[@]}"; do run_once "$name" "$input" "$form" "$tool"; done
    done
  done
done

# Medians of time and of peak memory per case, form and tool, then the table.
awk -v runs="$RUNS" '
  function median(list, n,    values, i, j, t) {
    n = split(list, values, " ")
    if (n == 0) return -1
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; --j) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  function ratio(a, b) { return a > 0 && b > 0 ? sprintf("%.2f", a / b) : "-" }
  function shown(v, format) { return v >= 0 ? sprintf(format, v) : "-" }
  {
    key = $1 " | " $2
    if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
    secs[key, $3] = secs[key, $3] " " $4
    kib[key, $3] = kib[key, $3] " " $5
  }
  END {
    printf "\nWhole processes, medians of %d runs\n\n", runs
    print "| case | form | module s | tinygltf s | assimp s | module / tinygltf | module / assimp | peak MiB module | tinygltf | assimp | memory module / tinygltf |"
    print "|---|---|---|---|---|---|---|---|---|---|---|"
    for (k = 1; k <= keys; ++k) {
      key = order[k]
      m = median(secs[key, "module"]); t = median(secs[key, "tinygltf"]); a = median(secs[key, "assimp"])
      mm = median(kib[key, "module"]) / 1024; tm = median(kib[key, "tinygltf"]) / 1024; am = median(kib[key, "assimp"]) / 1024
      printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", key, shown(m, "%.3f"), shown(t, "%.3f"),
        shown(a, "%.3f"), ratio(m, t), ratio(m, a), shown(mm, "%.0f"), shown(tm, "%.0f"), shown(am, "%.0f"), ratio(mm, tm)
    }
  }' "$RESULTS"
