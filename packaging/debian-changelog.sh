#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the package's Debian-format changelog, compressed, from CHANGELOG.md: one Debian entry per
# released version (an "Unreleased" section is left out), each line of a section becoming an item
# "Added: ..." and so on, signed by the maintainer on the release's date.
#   debian-changelog.sh CHANGELOG.md PACKAGE MAINTAINER OUTPUT.gz
set -euo pipefail
changelog=$1 package=$2 maintainer=$3 output=$4

entries=$(awk -v package="$package" -v maintainer="$maintainer" '
  function flush() {
    if (item != "") { items[n++] = item; item = "" }
  }
  function finish(   i, cmd, date) {
    flush()
    if (version == "") return
    # A release without items still gets one line: Debian entries may not be empty.
    if (n == 0) items[n++] = "Release."
    printf "%s (%s) unstable; urgency=medium\n\n", package, version
    for (i = 0; i < n; i++) print wrap(items[i])
    cmd = "date -u -R -d " day " 2>/dev/null"
    date = ""; cmd | getline date; close(cmd)
    if (date == "") { print "debian-changelog.sh: bad date " day " for " version > "/dev/stderr"; exit 2 }
    printf "\n -- %s  %s\n\n", maintainer, date
    version = ""; n = 0; delete items
  }
  # Lines of at most 79 columns: "  * " first, "    " after.
  function wrap(text,   out, line, words, count, i) {
    count = split(text, words, / +/)
    line = "  *"
    out = ""
    for (i = 1; i <= count; i++) {
      if (length(line) + 1 + length(words[i]) > 79 && line != "  *" && line != "   ") {
        out = out line "\n"
        line = "   "
      }
      line = line " " words[i]
    }
    return out line
  }
  /^## \[/ {
    finish()
    if ($0 ~ /^## \[[Uu]nreleased\]/) { skipping = 1; next }
    skipping = 0
    version = $2; gsub(/[][]/, "", version)
    day = $4
    heading = ""
    next
  }
  skipping { next }
  /^### / { flush(); heading = substr($0, 5); next }
  version != "" && /^- / { flush(); item = (heading != "" ? heading ": " : "") substr($0, 3); next }
  version != "" && /^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
  /^[[:space:]]*$/ { flush(); next }
  END { finish() }
' "$changelog")
if [[ -z $entries ]]; then
  echo "debian-changelog.sh: no released version in $changelog" >&2
  exit 1
fi
# No name or time stamp in the gzip header, so that the same CHANGELOG.md gives the same bytes.
printf '%s\n' "$entries" | sed -e '$ { /^$/ d }' | gzip -9n >"$output"
