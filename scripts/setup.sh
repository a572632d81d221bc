#!/usr/bin/env bash
# Installs what the project needs to build and test on Debian 12: the Debian
# packages, then the glTF validator into the project-local folder .tools/.
# Safe to run again: it installs only what is missing, so a second run takes a
# moment. Works from any directory; runs apt-get as root (or through sudo).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TOOLS_DIR="$ROOT/.tools"
VALIDATOR_MANIFEST="$ROOT/scripts/validator"

DEBIAN_PACKAGES=(
  build-essential cmake ninja-build pkg-config git binutils ca-certificates
  clang libclang-rt-14-dev
  libgtest-dev googletest libgmock-dev libbenchmark-dev libassimp-dev
  libtinygltf-dev nlohmann-json3-dev libstb-dev libpng-dev
  assimp-testmodels
  gltfpack
)

log() { printf 'setup: %s\n' "$*"; }

is_installed() {
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed ]]
}

missing_packages() {
  local package
  for package in "${DEBIAN_PACKAGES[@]}"; do
    is_installed "$package" || printf '%s\n' "$package"
  done
  # A Node.js from another source ships its own npm and conflicts with
  # Debian's npm package, so any working node and npm will do.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    printf '%s\n' nodejs npm
  fi
}

as_root() {
  if [[ $EUID -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    log "need root to run: $*" >&2
    return 1
  fi
}

install_debian_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  if [[ ${#missing[@]} -eq 0 ]]; then
    log "Debian packages present"
    return
  fi
  log "installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The lock file pins the validator's version; a copy of it under another name
# marks a finished install of exactly that version.
install_validator() {
  local marker="$TOOLS_DIR/installed-lock.json"
  if cmp -s "$VALIDATOR_MANIFEST/package-lock.json" "$marker" &&
    [[ -f $TOOLS_DIR/node_modules/gltf-validator/package.json ]]; then
    log "glTF validator present"
    return
  fi
  log "installing the glTF validator into $TOOLS_DIR"
  mkdir -p "$TOOLS_DIR"
  rm -f "$marker"
  cp "$VALIDATOR_MANIFEST/package.json" "$VALIDATOR_MANIFEST/package-lock.json" "$TOOLS_DIR/"
  (cd "$TOOLS_DIR" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$VALIDATOR_MANIFEST/package-lock.json" "$marker"
}

install_debian_packages
install_validator
