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
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERINE_WERROR=$werror "$@"
cmake --build "$dir" -j2
