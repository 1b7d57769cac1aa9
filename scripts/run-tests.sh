#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of a build folder with a throw-away home, configuration, data, cache and
# temporary folder, so no user's settings or files are touched.
#   run-tests.sh BUILD_DIR [CTEST_OPTION...]
set -euo pipefail
dir=$1
shift
scratch=$(mktemp -d)
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
export TEMP="$scratch/tmp" TMPDIR="$scratch/tmp"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TEMP"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
ctest --test-dir "$dir" --output-on-failure -j2 "$@"
