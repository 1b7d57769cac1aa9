#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file includes from a layer above its own or beside it, or handles the
# window's events in the middle of its work. Every include of another folder is rooted at src/
# ("search/match/MatchRule.h"); a plain name is the file's own folder.
#   check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# What each layer may include, itself counted. The search layer is three rooms and the run over
# them: a room is a layer of its own here, and search/MetadataLine.h, the line they all share, may be
# included by any of them.
declare -A allowed=(
  [common]="common"
  [platform]="common platform"
  [search/match]="common search/match search/MetadataLine.h"
  [search/cache]="common search/match search/cache search/MetadataLine.h"
  [search/readers]="common platform search/readers search/MetadataLine.h"
  [search]="common platform search search/match search/cache search/readers"
  [filelist]="common platform filelist"
  [results]="common platform results"
  [app]="common platform search search/match search/cache search/readers filelist results app"
)

# The layer of a path under src/ ("search/cache/MetadataCache.h" is in search/cache).
layer_of() {
  local path=$1 top=${1%%/*}
  if [[ $top == search ]]; then
    local room=${path#search/}
    room=${room%%/*}
    if [[ $path == search/*/* && -n ${allowed[search/$room]+set} ]]; then
      echo "search/$room"
      return
    fi
  fi
  echo "$top"
}

# Whether a file of `layer` may include `target` (rooted at src/).
may_include() {
  local layer=$1 target=$2 to
  to=$(layer_of "$target")
  [[ " ${allowed[$layer]} " == *" $to "* || " ${allowed[$layer]} " == *" $target "* ]]
}

status=0
checked=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  layer=$(layer_of "$rel")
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
    # A file naming a sub-folder of its own folder ("qt/Foo.h") stays inside its layer, unless
    # that sub-folder is a layer of its own.
    if [[ -e $(dirname "$file")/$target && ! -e $src/$target ]]; then
      continue
    fi
    to=$(layer_of "$target")
    if [[ -z ${allowed[$to]+set} ]]; then
      echo "$rel:$lineno: include \"$target\" names no layer" >&2
      status=1
    elif ! may_include "$layer" "$target"; then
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
