#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the README's screenshot: the real program on a real X server (Xvfb), started on a copy of
# the sample images in a folder of a neutral name, after a search for 864 with the results sorted
# by their value.
#   screenshot.sh PROGRAM PICTURES_FOLDER SCREENSHOT.png
# PICTURES_FOLDER is made and filled with the samples; its path shows in the picture, so pick one
# that names no real machine or person ("/home/ann/Pictures/Holiday").
set -euo pipefail
program=$(realpath "$1")
folder=$2
shot=$(realpath -m "$3")

if [[ -z "${GLIMMERINE_SHOT_INSIDE:-}" ]]; then
  export GLIMMERINE_SHOT_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

source "$(dirname "$0")/window-on-x.sh"

mkdir -p "$folder"
cp "$(dirname "$program")"/Samples/* "$folder"/
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_DATA_HOME="$scratch/data" TEMP="$scratch/tmp"
mkdir -p "$HOME" "$TEMP"
QT_QPA_PLATFORM=xcb "$program" "$folder" &
pid=$!
id=$(window_of_glimmerine "$pid")
sleep 1
# Window coordinates of the controls, in pixels of the 536 x 678 client area.
click() { xdotool mousemove --window "$id" "$1" "$2" click 1; sleep 0.3; }
click 260 315 # the phrase box
xdotool type --delay 50 "864"
xdotool key Return
sleep 4 # the search, then its "Done." box
xdotool key Return
sleep 0.5
click 420 389 # the Value header: sorted from A to Z
click 19 420  # tick two rows and select one
click 19 448
click 120 434
xdotool mousemove 268 760 # the pointer out of the window
sleep 1
xwd -silent -id "$id" | xwdtopnm 2>/dev/null | pnmtopng > "$shot"
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
echo "screenshot: $shot"
