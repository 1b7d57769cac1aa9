#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" --test
bash "$top/scripts/build.sh" "$top/build" -DGLIMMERINE_BUILD_TESTS=ON -DGLIMMERINE_BUILD_BENCH=ON
bash "$top/scripts/run-tests.sh" "$top/build"
