#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds with two jobs.
#   build.sh [BUILD_DIR [CMAKE_OPTION...]]     default ./build
# The programs only, unless the options ask for more (-DGLIMMERINE_BUILD_TESTS=ON,
# -DGLIMMERINE_BUILD_BENCH=ON); CMake keeps what a folder was configured with.
# Under CI (CI set) warnings are errors; a user's build only shows them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build}
shift || true
werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
# With ccache installed (scripts/deps.sh --test installs it), a second build folder of the same
# sources, such as the sanitizers' or the programs-only one, costs little more than its links.
launcher=()
if command -v ccache >/dev/null; then
  # Paths are taken relative to the sources, and the build folder is left out of the key, so that
  # folders side by side share objects (their debugging information names the folder that
  # compiled first, at the same depth).
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERINE_WERROR=$werror "${launcher[@]}" "$@"
cmake --build "$dir" -j2
