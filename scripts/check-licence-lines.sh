#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file of ours does not name its licence in its first comment: an SPDX line
# in its first three lines.
#   check-licence-lines.sh [TOP_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
status=0
checked=0
while IFS= read -r -d '' file; do
  checked=$((checked + 1))
  if ! head -n 3 -- "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "no licence line: $file" >&2
    status=1
  fi
done < <(find src tests bench cmake scripts assets packaging docs translations .ci -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name 'CMakeLists.txt' -o -name '*.cmake' \
     -o -name '*.scd' -o -name 'run' \) -print0 2>/dev/null; printf '%s\0' CMakeLists.txt)
echo "$checked files checked"
exit $status
