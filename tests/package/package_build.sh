#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs as the package and `./scripts/run.sh` do, in a folder of their own: neither
# tests nor benchmarks, and GoogleTest out of reach, so that the programs are seen to build on a
# machine that has only what `scripts/deps.sh` installs. Then makes the Debian package there.
#   package_build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1 dir=$2
# The package's programs are stripped: the folder their debugging information names does not
# matter, so ccache may hand back what the test build compiled from the same sources.
export CCACHE_NOHASHDIR=1
bash "$source/scripts/build.sh" "$dir" -DGLIMMERINE_BUILD_TESTS=OFF -DGLIMMERINE_BUILD_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
cd "$dir"
cpack -G DEB
