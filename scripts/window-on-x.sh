# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that drive the real program on an X server (the window's smoke test,
# the README's screenshot).

# Prints the X id of the program's window once it is shown (within 20 s); fails, ending the
# program started as PID, when none appears.
#   id=$(window_of_glimmerine PID)
window_of_glimmerine() {
  local pid=$1 w
  for _ in $(seq 1 100); do
    # Qt also makes a hidden 1x1 leader window with the program's name; take the mapped one.
    for w in $(xwininfo -root -tree 2>/dev/null | awk '/"Glimmerine"/ {print $1}'); do
      if xwininfo -id "$w" | grep -q "Map State: IsViewable"; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.2
  done
  echo "no window titled Glimmerine appeared" >&2
  kill "$pid" 2>/dev/null || true
  return 1
}
