#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when an option that a program's --help lists is missing from its manual page, so that a
# new option cannot ship undocumented.
#   man_options_test.sh BIN_DIR DOCS_DIR
set -euo pipefail
bin=$1 docs=$2
status=0
for program in glimmerine glimmerine-find; do
  page=$docs/$program.1.scd
  # The option lines of the help: indented, starting with a dash; every "-x" or "--name" on them
  # up to the description.
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/$program" --help)
  options=$(printf '%s\n' "$help" | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' | grep -oE '(^|[ ,])--?[A-Za-z0-9-]*' |
    sed -E 's/^[ ,]//' | sort -u)
  if [[ -z $options ]]; then
    echo "$program --help lists no options" >&2
    status=1
  fi
  # The page's option entries: lines that start with a bold option, "*-c*, *--match-case*"; a
  # mention in another entry's text does not count.
  entries=$(grep -E '^\*-' "$page" || true)
  missing=0
  for option in $options; do
    if ! grep -qF -- "*$option*" <<<"$entries"; then
      echo "$program: $option is in --help but has no entry in $(basename "$page")" >&2
      missing=1
    fi
  done
  if ((missing)); then
    status=1
  else
    echo "$program: $(wc -w <<<"$options") options, each with its entry in the page"
  fi
done
exit $status
