#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A machine without GoogleTest configures the programs: CMake's configure step alone, with the
# options left as they come and GoogleTest out of reach, must leave tests and benchmarks off and
# both programs to build.
#   configure_test.sh SOURCE_DIR
set -euo pipefail
source=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# CMake's file API lists the targets the configure step made.
mkdir -p "$dir/.cmake/api/v1/query"
touch "$dir/.cmake/api/v1/query/codemodel-v2"
cmake -S "$source" -B "$dir" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log" >&2; echo "FAIL: the configure step failed without GoogleTest" >&2; exit 1; }
failures=0
for option in GLIMMERINE_BUILD_TESTS GLIMMERINE_BUILD_BENCH; do
  grep -qx "$option:BOOL=OFF" "$dir/CMakeCache.txt" || { echo "FAIL: $option is not off by default" >&2; failures=1; }
done
targets=$(ls "$dir/.cmake/api/v1/reply" | sed -nE 's/^target-(.*)-[^-]*-[0-9a-f]+\.json$/\1/p')
for program in glimmerine glimmerine-find; do
  grep -qxF "$program" <<<"$targets" || { echo "FAIL: no target $program" >&2; failures=1; }
done
exit $failures
