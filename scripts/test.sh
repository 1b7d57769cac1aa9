#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The tests get a throw-away home,
# configuration, data and temporary folder, so no user's settings or files are touched.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" --test
bash "$top/scripts/build.sh"

scratch=$(mktemp -d)
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime" TEMP="$scratch/tmp" TMPDIR="$scratch/tmp"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$TEMP"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

ctest --test-dir "$top/build" --output-on-failure -j2
