#!/bin/sh
# Runs tests of an e2e program on a virtual X display under openbox, for what only a window manager
# does (frames, title bars). Usage: under_openbox.sh PROGRAM GTEST-FILTER. Exit 77: skipped.
command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xprop >/dev/null ||
  { echo "under_openbox: needs Xvfb, openbox and xprop"; exit 77; }
# openbox keeps a log and session files in the home folder: a temporary one of its own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config "$(dirname "$0")/own_display.sh" -s "-screen 0 1024x768x24" sh -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb "$0" --gtest_filter="$1"
  status=$?
  kill $wm
  exit $status' "$1" "$2"
