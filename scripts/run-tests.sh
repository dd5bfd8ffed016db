#!/usr/bin/env bash
# Runs every test on the offscreen platform with throw-away settings and data folders.
set -euo pipefail
build=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" MELVANO_HOME="$tmp/melvano"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$MELVANO_HOME"
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
