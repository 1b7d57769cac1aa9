#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes from a layer above its own or beside it, or handles the
# window's events in the middle of its work. Every include of another folder is rooted at src/
# ("search/MatchRule.h"); a plain name is the file's own folder.
#   check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# What each layer may include, itself counted.
declare -A allowed=(
  [common]="common"
  [platform]="common platform"
  [search]="common platform search"
  [filelist]="common platform filelist"
  [results]="common platform results"
  [app]="common platform search filelist results app"
)

status=0
checked=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  layer=${rel%%/*}
  if [[ -z ${allowed[$layer]+set} ]]; then
    [[ $rel == */* ]] || continue # main.cpp-like files at the top, if any
    echo "$rel: folder '$layer' is no known layer" >&2
    status=1
    continue
  fi
  checked=$((checked + 1))
  while IFS= read -r line; do
    lineno=${line%%:*}
    [[ $line =~ ^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    if [[ $target == ../* || $target == */../* || $target == ./* ]]; then
      echo "$rel:$lineno: include \"$target\" climbs folders; root it at src/" >&2
      status=1
      continue
    fi
    [[ $target == */* ]] || continue
    to=${target%%/*}
    # A file of the same layer naming a sub-folder of its own folder ("qt/Foo.h") stays inside.
    if [[ -e $(dirname "$file")/$target ]]; then
      continue
    fi
    if [[ -z ${allowed[$to]+set} ]]; then
      echo "$rel:$lineno: include \"$target\" names no layer" >&2
      status=1
    elif [[ " ${allowed[$layer]} " != *" $to "* ]]; then
      echo "$rel:$lineno: layer '$layer' includes \"$target\" from layer '$to'" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

# Nothing handles the window's events in the middle of its work: long work runs off the window's
# thread and reports through signals, so no handler is entered again while another runs.
if pumps=$(grep -rnE 'processEvents|sendPostedEvents' "$src" --include='*.h' --include='*.cpp'); then
  echo "$pumps" | sed "s|^$src/||; s|\$| : handles events in the middle of work|" >&2
  status=1
fi

if [[ $checked -eq 0 ]]; then
  echo "no source files found under $src" >&2
  exit 1
fi
[[ $status -eq 0 ]] && echo "layers: $checked files include only from their own layer and those below, and none pumps events"
exit $status
