#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a real X server (Xvfb), checks that its window appears with the
# right title and client size, takes a screenshot, and closes it.
#   smoke_test.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
shot=$2

if [[ -z "${GLIMMERINE_SMOKE_INSIDE:-}" ]]; then
  export GLIMMERINE_SMOKE_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

source "$(dirname "$0")/../../scripts/window-on-x.sh"

# A temporary folder of its own, so that its working folder can be told from any other.
TEMP=$(mktemp -d)
export TEMP
trap 'rm -rf "$TEMP"' EXIT
QT_QPA_PLATFORM=xcb "$program" &
pid=$!
id=$(window_of_glimmerine "$pid")
sleep 1 # let it paint
info=$(xwininfo -id "$id")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
echo "window $id: ${width}x${height}"
if [[ "$width" != 536 || "$height" != 678 ]]; then
  echo "expected a client area of 536x678" >&2
  kill "$pid"
  exit 1
fi
# A dock ties the window to its menu entry by the entry's StartupWMClass, which must be the class
# the window carries (WM_CLASS is "instance", "class").
desktop_entry=$(dirname "$0")/../../assets/desktop/example.tarnwick.glimmerine.desktop
wm_class=$(xprop -id "$id" WM_CLASS | sed -nE 's/^WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"$/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
if [[ -z "$wm_class" || "$wm_class" != "$entry_class" ]]; then
  echo "the window's class is '$wm_class', the desktop entry's StartupWMClass '$entry_class'" >&2
  kill "$pid"
  exit 1
fi
xwd -silent -id "$id" | xwdtopnm 2>/dev/null | pnmtopng > "$shot"
[[ -s "$shot" ]] || { echo "no screenshot" >&2; exit 1; }
kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end" >&2
  exit 1
fi
# Its private working folder goes with it.
if compgen -G "$TEMP/glimmerine-*" >/dev/null; then
  echo "the working folder was left behind" >&2
  exit 1
fi
echo "screenshot: $shot"
