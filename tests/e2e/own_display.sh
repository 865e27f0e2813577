#!/bin/sh
# Runs a command on a virtual X display of its own and stops the display after it.
#   own_display.sh [-s "SERVER ARGS"] COMMAND [ARGS...]   (exit 77: no Xvfb)
# Xvfb picks a free display number itself (-displayfd) and says which once it is ready, so tests
# run side by side never share a display or start on one that is not up yet, as two `xvfb-run -a`
# started at the same moment can.
server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then server_args=$2; shift 2; fi
command -v Xvfb >/dev/null || { echo "own_display: needs Xvfb"; exit 77; }
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 300); do
  number=$(cat "$dir/display")
  case $number in *[0-9]*) break ;; esac
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
case $number in
  *[0-9]*) ;;
  *) echo "own_display: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1 ;;
esac
DISPLAY=:$(echo "$number" | tr -dc 0-9) "$@"
