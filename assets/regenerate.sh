#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Redraws the sample images and the pointers into this folder (needs a build tree and
# ExifTool). The results are committed; run this only to change them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" --target make_assets -j2
"$top/build/bin/make_assets" "$here"
