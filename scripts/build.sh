#!/usr/bin/env bash
# Sets up and builds every target of one build variant with Ninja on all cores:
#   normal    RelWithDebInfo, in build/normal (the default)
#   sanitize  Debug with AddressSanitizer and UndefinedBehaviorSanitizer, in build/sanitize
# Works from any directory.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VARIANT=${1:-normal}

case $VARIANT in
  normal) CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=Debug -DORB_SANITIZE=ON) ;;
  *)
    echo "usage: build.sh [normal|sanitize]" >&2
    exit 2
    ;;
esac

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build/$VARIANT" -G Ninja "${CMAKE_ARGS[@]}"
cmake --build "$ROOT/build/$VARIANT" -j "$(nproc)"
